// Round trips per second through the socket service (thread interval 10 ms as
// shipped, and 0) against a plain blocking-socket echo loop in the same run, both
// talking to the same loopback echo peer; prints the ratios.
#include <benchmark/benchmark.h>

#include "RatioReporter.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <map>
#include <thread>

#include "FrameworkTestEnv.h"
#include "IVxNetwork.h"

namespace {

const size_t kFrame = 16;

// A loopback peer that sends back every byte it receives, one connection at a time.
class EchoPeer {
public:
    EchoPeer() {
        m_listen = socket(AF_INET, SOCK_STREAM, 0);
        // The zeroed address leaves port 0, so bind takes any free loopback port, which
        // getsockname then reads back.
        struct sockaddr_in sa = {};
        sa.sin_family = AF_INET;
        sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(m_listen, (struct sockaddr*)&sa, sizeof(sa));
        listen(m_listen, 4);
        socklen_t len = sizeof(sa);
        getsockname(m_listen, (struct sockaddr*)&sa, &len);
        m_port = ntohs(sa.sin_port);
        // The thread starts only after the socket is listening, so a client connecting right after
        // construction is queued.
        m_thread = std::thread([this] { Serve(); });
    }
    ~EchoPeer() {
        // On Linux, shutting down the listening socket makes the blocked accept fail, so Serve
        // returns and join can finish.
        shutdown(m_listen, SHUT_RDWR);
        close(m_listen);
        m_thread.join();
    }
    unsigned short Port() const { return m_port; }

private:
    void Serve() {
        for (;;) {
            int fd = accept(m_listen, nullptr, nullptr);
            if (fd < 0) return;
            int one = 1;
            // Turns off Nagle's delay, so each small echo goes out at once.
            setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
            char buf[4096];
            for (ssize_t n; (n = recv(fd, buf, sizeof(buf), 0)) > 0;) {
                // Echoes until the client closes or a send comes up short; MSG_NOSIGNAL turns a
                // send to a closed client into an error rather than a SIGPIPE.
                if (send(fd, buf, (size_t)n, MSG_NOSIGNAL) != n) break;
            }
            close(fd);
        }
    }
    int m_listen;
    unsigned short m_port;
    std::thread m_thread;
};

// Reports every frame as kFrame bytes, whatever the buffer holds.
int FrameSize(const std::vector<char>& buf) { return (int)kFrame; }

class CountingListener : public IVxNetwork::Listener {
public:
    // m_nConnect is 0 while connecting, 1 once connected, and -1 after a failed connect or a
    // close; the benchmark's wait loops read it.
    void OnNetworkConnect(int, bool ok) override { m_nConnect = ok ? 1 : -1; }
    void OnNetworkRead(int, const std::vector<char>&) override { ++m_nPackets; }
    void OnNetworkClosed(int) override { m_nConnect = -1; }
    int m_nConnect = 0;
    long m_nPackets = 0;
};

void RoundTrip_Reference_Blocking(benchmark::State& state) {
    EchoPeer peer;
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    struct sockaddr_in sa = {};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(peer.Port());
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, (struct sockaddr*)&sa, sizeof(sa)) != 0) return state.SkipWithError("connect failed");
    int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
    char frame[kFrame] = {0};
    for (auto _ : state) {
        send(fd, frame, kFrame, MSG_NOSIGNAL);
        size_t got = 0;
        // recv may return fewer than 16 bytes, so reading goes on until the whole frame has come
        // back.
        while (got < kFrame) {
            ssize_t n = recv(fd, frame + got, kFrame - got, 0);
            if (n <= 0) return state.SkipWithError("echo ended");
            got += (size_t)n;
        }
    }
    close(fd);
    // One item per round trip, so items per second is round trips per second.
    state.SetItemsProcessed(state.iterations());
}

// Arg: the socket thread's interval in milliseconds.
void RoundTrip_VxNetwork(benchmark::State& state) {
    rztest::EnsureFramework();
    EchoPeer peer;
    IVxNetwork::CreateInstance();
    IVxNetwork* pNet = IVxNetwork::GetInstance();
    IVxNetwork::Options opt;
    opt.nThreadIntervalMs = (int)state.range(0);
    pNet->SetOptions(opt);
    CountingListener listener;
    pNet->Init(&listener, nullptr);
    pNet->Connect(1, "127.0.0.1", peer.Port(), &FrameSize);
    while (listener.m_nConnect == 0) pNet->Process();
    if (listener.m_nConnect < 0) {
        IVxNetwork::ReleaseInstance();
        return state.SkipWithError("connect failed");
    }
    std::vector<char> frame(kFrame, 'r');
    for (auto _ : state) {
        long before = listener.m_nPackets;
        // The count is taken before sending; the loop below pumps Process until a new packet is
        // counted or the connection drops.
        pNet->Send(1, frame);
        while (listener.m_nPackets == before && listener.m_nConnect > 0) pNet->Process();
    }
    IVxNetwork::ReleaseInstance();
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(RoundTrip_Reference_Blocking)->UseRealTime()->MinTime(0.5);
// Runs once with a 10 ms socket-thread interval and once with 0; real time is used because the
// waiting happens in other threads and in the kernel.
BENCHMARK(RoundTrip_VxNetwork)->Arg(10)->Arg(0)->UseRealTime()->MinTime(0.5);

// Round trips per second through the socket service against the blocking loop.
void PrintSummary(const rzbench::CRatioReporter& r) {
    // Google Benchmark names each run with its argument and its min_time and real_time settings,
    // so the summary must use these full names.
    const char* szRef = "RoundTrip_Reference_Blocking/min_time:0.500/real_time";
    r.SpeedRatio("RoundTrip_VxNetwork/10/min_time:0.500/real_time", szRef);
    r.SpeedRatio("RoundTrip_VxNetwork/0/min_time:0.500/real_time", szRef);
}

}  // namespace

int main(int argc, char** argv) { return rzbench::RunWithRatios(argc, argv, PrintSummary); }
