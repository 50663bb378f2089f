// Game-server frames of 1 KB payloads: encoding and checking (BPHash included), in
// MB/s against memcpy of the same bytes.
#include <benchmark/benchmark.h>

#include <string.h>

#include <vector>

#include "RatioReporter.h"
#include "net/NetFrame.h"

namespace {

const size_t kPayload = 1024;

std::vector<char> Payload() {
    std::vector<char> v(kPayload);
    // Fixed bytes that vary along the payload: byte 1 is 1 * 131 + 7 = 138 before the conversion
    // to char.
    for (size_t i = 0; i < kPayload; ++i) v[i] = (char)(i * 131 + 7);
    return v;
}

void Frame_Reference_Memcpy(benchmark::State& state) {
    std::vector<char> src = Payload(), dst(kPayload);
    for (auto _ : state) {
        memcpy(dst.data(), src.data(), kPayload);
        // Makes the copied bytes count as observed, so the memcpy can't be dropped.
        benchmark::ClobberMemory();
    }
    // Bytes processed turns the report into a throughput, the figure SpeedRatio compares; only
    // payload bytes are counted, not frame overhead.
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)kPayload);
}

void Frame_Encode(benchmark::State& state) {
    std::vector<char> src = Payload(), frame;
    for (auto _ : state) {
        NetFrame::Encode(src.data(), src.size(), frame);
        benchmark::DoNotOptimize(frame.data());
    }
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)kPayload);
}

void Frame_Decode(benchmark::State& state) {
    std::vector<char> src = Payload(), frame;
    // Encoded once, outside the loop, so only decoding is timed, into the same payload object on
    // every pass.
    NetFrame::Encode(src.data(), src.size(), frame);
    StringT<char> payload;
    for (auto _ : state) {
        bool bOk = NetFrame::Decode(frame, payload);
        benchmark::DoNotOptimize(bOk);
    }
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)kPayload);
}

BENCHMARK(Frame_Reference_Memcpy);
BENCHMARK(Frame_Encode);
BENCHMARK(Frame_Decode);

void PrintSummary(const rzbench::CRatioReporter& r) {
    r.SpeedRatio("Frame_Encode", "Frame_Reference_Memcpy");
    r.SpeedRatio("Frame_Decode", "Frame_Reference_Memcpy");
}

}  // namespace

int main(int argc, char** argv) { return rzbench::RunWithRatios(argc, argv, PrintSummary); }
