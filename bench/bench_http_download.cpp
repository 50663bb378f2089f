// Download throughput of a 200 MB file from a loopback nginx: the HTTP client (with
// its default options, and with a fixed 64 KiB receive buffer) against curl fetching
// the same file in the same run; and the release of the client with 200 requests
// waiting for their responses against stopping 200 bare threads blocked in poll.
// Prints the ratios.
#include <benchmark/benchmark.h>

#include "RatioReporter.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <thread>
#include <vector>

#include <poll.h>
#include <sys/eventfd.h>

#include "FrameworkTestEnv.h"
#include "IVxHttp.h"
#include "LoopbackServer.h"
#include "NginxServer.h"

namespace {

// 200 << 20 bytes is 200 MiB, 209,715,200 bytes, written below as 200 blocks of 1 MiB.
const size_t kFileBytes = 200u << 20;
rztest::NginxServer* g_pNginx = nullptr;
std::string g_strTarget;

bool SetUpServer() {
    // Setup runs once. Later calls return at once, so every download benchmark shares one server
    // and one file.
    if (g_pNginx) return true;
    if (!rztest::NginxServer::Available()) return false;
    g_pNginx = new rztest::NginxServer;
    if (!g_pNginx->Ready()) return false;
    std::string block(1u << 20, '\0');
    // The 1 MiB block is filled with a fixed pattern computed from each byte's index, and the same
    // block is written repeatedly.
    for (size_t i = 0; i < block.size(); ++i) block[i] = (char)(i * 2654435761u >> 13);
    // Publish gives the file's path under the server root, and the file is then written there
    // block by block.
    std::string path = g_pNginx->Publish("big.bin", "");
    FILE* f = fopen(path.c_str(), "wb");
    for (size_t done = 0; f && done < kFileBytes; done += block.size()) fwrite(block.data(), 1, block.size(), f);
    if (f) fclose(f);
    // The download target lies one level above the served root.
    g_strTarget = g_pNginx->Root() + "/../download.bin";
    return true;
}

void Download_Curl(benchmark::State& state) {
    if (!SetUpServer()) return state.SkipWithError("nginx is not available");
    std::string url = "http://127.0.0.1:" + std::to_string(g_pNginx->Port()) + "/big.bin";
    for (auto _ : state) {
        // The previous download is removed, so every run writes the file from scratch.
        unlink(g_strTarget.c_str());
        const char* argv[] = {"curl", "-s", "-o", g_strTarget.c_str(), url.c_str(), nullptr};
        pid_t pid = -1;
        if (posix_spawnp(&pid, "curl", nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
            return state.SkipWithError("curl did not start");
        int status = 0;
        waitpid(pid, &status, 0);
        // Any nonzero wait status, whether a nonzero exit or a signal, skips the benchmark.
        if (status != 0) return state.SkipWithError("curl failed");
    }
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)kFileBytes);
}

// Arg 0: the client's default options; 1: a fixed 64 KiB receive buffer.
void Download_VxHttp(benchmark::State& state) {
    if (!SetUpServer()) return state.SkipWithError("nginx is not available");
    rztest::EnsureFramework();
    IVxHttp::CreateInstance();
    IVxHttp* pHttp = IVxHttp::GetInstance();
    IVxHttp::Options opt;
    // Arg 0 keeps the default options. Arg 1 fixes the receive buffer at 65,536 bytes.
    if (state.range(0) == 1) opt.nRecvBufBytes = 65536;
    pHttp->SetOptions(opt);
    for (auto _ : state) {
        unlink(g_strTarget.c_str());
        IVxHttp::Request* r = VX_NEW(IVxHttp::Request);
        r->strMethod = "GET";
        r->strHost = "127.0.0.1";
        r->usPort = g_pNginx->Port();
        r->strAction = "/big.bin";
        r->SetDownloadFile(g_strTarget);
        // The request is handed to the client, and PopRequest later hands it back. The caller
        // deletes it.
        pHttp->PushRequest(r);
        IVxHttp::Request* done = nullptr;
        while (!(done = pHttp->PopRequest())) std::this_thread::sleep_for(std::chrono::microseconds(200));
        // A download counts only if the request succeeded and the server answered with status 200.
        bool ok = done->IsSucc() && done->objResponse.nStatus == 200;
        VX_DELETE(done);
        if (!ok) {
            // The client is released before skipping, so the instance is not left alive.
            IVxHttp::ReleaseInstance();
            return state.SkipWithError("download failed");
        }
    }
    IVxHttp::ReleaseInstance();
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)kFileBytes);
}

const int kInFlight = 200;

// Release of the client while kInFlight requests wait for responses that never come.
void Release_VxHttp(benchmark::State& state) {
    rztest::EnsureFramework();
    for (auto _ : state) {
        state.PauseTiming();
        IVxHttp::CreateInstance();
        IVxHttp* pHttp = IVxHttp::GetInstance();
        IVxHttp::Options opt;
        // The receive timeout is an hour, 3,600,000 ms, so no request times out while it waits
        // during the measurement.
        opt.uRecvTimeoutMs = 3600u * 1000u;
        pHttp->SetOptions(opt);
        rztest::MuteListener server;
        for (int i = 0; i < kInFlight; ++i) {
            IVxHttp::Request* r = VX_NEW(IVxHttp::Request);
            r->strMethod = "GET";
            r->strHost = "127.0.0.1";
            r->usPort = server.Port();
            pHttp->PushRequest(r);
        }
        // Timing resumes only after the listener has taken all 200 requests, so every one is
        // really in flight when the release is timed.
        if (!server.TakeRequests(kInFlight)) {
            IVxHttp::ReleaseInstance();
            return state.SkipWithError("requests did not arrive");
        }
        state.ResumeTiming();
        // ReleaseInstance is the only client call timed. The listener is destroyed at the end of
        // the iteration, after timing has resumed.
        IVxHttp::ReleaseInstance();
    }
}

// The floor: kInFlight threads blocked in poll on an eventfd each, signalled and joined.
void Release_BareThreads(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<int> fds(kInFlight);
        std::vector<std::thread> threads;
        std::atomic<int> waiting{0};
        for (int i = 0; i < kInFlight; ++i) {
            fds[i] = eventfd(0, 0);
            threads.emplace_back([&waiting, fd = fds[i]] {
                struct pollfd p = {fd, POLLIN, 0};
                // The counter is raised just before poll, so the wait loop below can start the
                // clock once every thread has at least reached that point.
                ++waiting;
                poll(&p, 1, -1);
            });
        }
        while (waiting.load() < kInFlight) std::this_thread::yield();
        state.ResumeTiming();
        uint64_t one = 1;
        // Writing 1 makes each eventfd readable, which ends that thread's poll. The (void)!
        // discards the write result.
        for (int fd : fds) (void)!write(fd, &one, sizeof(one));
        for (std::thread& t : threads) t.join();
        state.PauseTiming();
        // Closing the descriptors is kept out of the timed part, as are the thread creation and
        // the setup.
        for (int fd : fds) close(fd);
        state.ResumeTiming();
    }
}

BENCHMARK(Release_VxHttp)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(Release_BareThreads)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(Download_Curl)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
// The two args register as Download_VxHttp/0 and Download_VxHttp/1, the names the summary looks
// up.
BENCHMARK(Download_VxHttp)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void PrintSummary(const rzbench::CRatioReporter& r) {
    r.SpeedRatio("Download_VxHttp/0/iterations:5/real_time", "Download_Curl/iterations:5/real_time", "(aim >= 0.8)");
    r.SpeedRatio("Download_VxHttp/1/iterations:5/real_time", "Download_Curl/iterations:5/real_time", "(aim >= 0.8)");
    r.TimeRatio("Release_VxHttp/iterations:5/real_time", "Release_BareThreads/iterations:5/real_time",
                "(200 requests in flight; aim: within 200 ms)");
}

}  // namespace

int main(int argc, char** argv) {
    const int rc = rzbench::RunWithRatios(argc, argv, PrintSummary);
    // The server object lives until every benchmark that uses it has run.
    delete g_pNginx;
    return rc;
}
