// Fuzz target: extract and list arbitrary bytes as a zip archive in a scratch
// directory holding planted links, and check that nothing was written outside the
// destination.
#include <dirent.h>
#include <unistd.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include "IVxMemery.h"
#include "VxZipExtract.h"

namespace fs = std::filesystem;

namespace {

std::string s_strRoot, s_strZip, s_strOut;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    IVxMemery::CreateInstance("fuzz");
    std::freopen("/dev/null", "w", stdout);  // the extractor's messages
    const char* szBase = fs::exists("/dev/shm") ? "/dev/shm" : "/tmp";
    s_strRoot = std::string(szBase) + "/rz-fuzz-zip-" + std::to_string(getpid());
    s_strZip = s_strRoot + "/in.zip";
    s_strOut = s_strRoot + "/out";
    fs::create_directories(s_strOut);
    std::atexit([] {
        std::error_code ec;
        fs::remove_all(s_strRoot, ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FILE* fp = std::fopen(s_strZip.c_str(), "wb");
    if (!fp) abort();
    std::fwrite(data, 1, size, fp);
    std::fclose(fp);
    // Links out of the destination: entries under "up/" or "root/" must not pass them.
    fs::create_directory_symlink("..", s_strOut + "/up");
    fs::create_directory_symlink(s_strRoot, s_strOut + "/root");

    const char* argvExtract[] = {"", "-o", s_strZip.c_str(), "-d", s_strOut.c_str()};
    VxZipExtract(5, argvExtract);
    const char* argvList[] = {"", "-l", s_strZip.c_str()};
    VxZipExtract(3, argvList);

    // Only the archive and the destination may exist beside each other.
    for (const auto& e : fs::directory_iterator(s_strRoot)) {
        const std::string strName = e.path().filename().string();
        if (strName != "in.zip" && strName != "out") {
            std::fprintf(stderr, "written outside the destination: %s\n", strName.c_str());
            abort();
        }
    }
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(s_strOut)) fs::remove_all(e.path(), ec);
    return 0;
}
