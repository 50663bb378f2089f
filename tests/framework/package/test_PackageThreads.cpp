// Concurrent reads through the package API: the texture loader thread and the main
// thread read the same packages at once.
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "PackTestUtil.h"

// Four threads each read all 64 files 20 times, choosing the method by (thread + round + index) %
// 3. So each file is read all three ways across threads and rounds, and img5 must come from the
// patch layer every time.
TEST(PackageThreads, ConcurrentReadsSeeTheirOwnBytes) {
    rztest::ResourceTree tree;
    std::vector<std::pair<std::string, std::string>> files;
    for (int i = 0; i < 64; ++i)
        files.push_back({"tex/img" + std::to_string(i) + ".png", std::string(100 + i * 37, (char)('A' + i % 26))});
    tree.Package("tex.pak", files);
    tree.Loose("patch/tex/img5.png", "patched five");
    tree.List("tex.pak\n");
    ASSERT_EQ((unsigned)VXR_OK, tree.Mount());

    std::atomic<int> nErrors(0);
    auto reader = [&](int nThread) {
        for (int round = 0; round < 20; ++round) {
            for (size_t i = 0; i < files.size(); ++i) {
                const std::string& strPath = files[i].first;
                const std::string strExpect = (i == 5) ? "patched five" : files[i].second;
                std::string strGot;
                switch ((nThread + round + (int)i) % 3) {
                    case 0: strGot = rztest::ReadWhole(strPath.c_str()); break;
                    case 1: strGot = rztest::ReadByHandle(strPath.c_str(), 64); break;
                    default: strGot = CVxFilePack::Open(strPath); break;
                }
                // Mismatches go to an atomic counter that is checked once after the join, instead
                // of asserting on worker threads.
                if (strGot != strExpect) ++nErrors;
            }
        }
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) threads.emplace_back(reader, t);
    for (std::thread& th : threads) th.join();
    EXPECT_EQ(0, nErrors.load());
}
