// BlockLZ level 1 against zlib level 1 and memcpy, side by side on 4 MB of text-like
// data (argument 0) and of random data (argument 1). Prints MB/s per path and, after
// the table, how many times faster BlockLZ runs than zlib and how it compares to memcpy.
#include <benchmark/benchmark.h>

#include <zlib.h>
#include "RatioReporter.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "TestBytes.h"
#include "VxBlockLZ.h"

using namespace Vx::BlockLZ;

namespace {

// 4 << 20 = 4,194,304 bytes, the length of both inputs and the byte count credited per iteration.
const size_t DATA_SIZE = size_t(4) << 20;

// Log-like text: words, numbers and punctuation from a fixed-seed generator.
std::string MakeText() {
    // Plain words mixed with JSON-like fragments and identifiers give the text repeats of several
    // lengths.
    static const char* const s_words[] = {
        "player",   "gold",      "sword",      "castle", "quest",       "level",   "reward", "hero", "dragon", "shop",
        "item",     "guild",     "battle",     "map",    "skill",       "the",     "of",     "and",  "to",     "in",
        "{\"id\":", "\"name\":", "\"count\":", "},",     "OnProcess()", "CNetMgr", "error",  "ok",
    };
    std::string s;
    s.reserve(DATA_SIZE + 64);
    // A fixed seed makes every run build the same text; the shift by 8 drops the generator's
    // lowest bits, which repeat with short periods.
    uint32_t x = 12345;
    while (s.size() < DATA_SIZE) {
        x = x * 1103515245u + 12345u;
        const uint32_t r = x >> 8;
        // About one token in seven is a number below 100000, and about one separator in thirteen
        // is a newline.
        if (r % 7 == 0) {
            s += std::to_string(r % 100000);
        } else {
            s += s_words[r % (sizeof(s_words) / sizeof(s_words[0]))];
        }
        s += (r % 13 == 0) ? "\n" : " ";
    }
    // The loop overshoots by at most one token and its separator, which the extra 64 reserved
    // bytes cover; resize cuts the text to exactly DATA_SIZE.
    s.resize(DATA_SIZE);
    return s;
}

std::string MakeRandom() { return rztest::RandomBytes(DATA_SIZE, 2463534242u); }

// Both statics are built on the first call, whichever kind is asked for; 0 selects the text and
// any other value the random bytes.
const std::string& Input(int64_t kind) {
    static const std::string s_text = MakeText();
    static const std::string s_random = MakeRandom();
    return kind == 0 ? s_text : s_random;
}

// Block stream of the input, cut into pieces as the string codec does.
size_t CompressAll(const std::string& in, std::vector<uint8_t>& out, COMPRESS_STATE* state) {
    size_t used = 0;
    // Each piece is at most BLOCK_PIECE_SIZE bytes, and its block is appended at out + used; out
    // must already hold the input plus BLOCK_OUT_MARGIN per piece, as both callers size it.
    for (size_t off = 0; off < in.size(); off += BLOCK_PIECE_SIZE) {
        const uint32_t piece = (uint32_t)std::min<size_t>(BLOCK_PIECE_SIZE, in.size() - off);
        used += CompressBlock(in.data() + off, piece, out.data() + used, state);
    }
    return used;
}

size_t DecompressAll(const std::vector<uint8_t>& in, size_t size, std::vector<uint8_t>& out, DECOMPRESS_STATE* state) {
    size_t pos = 0, made = 0;
    // Each block's header gives its compressed length, which moves pos to the next block; the
    // decompressed lengths add up to the total returned.
    while (pos < size) {
        const uint32_t n = BlockDecompressedSize(in.data() + pos);
        made += DecompressBlock(in.data() + pos, size - pos, out.data() + made, out.size() - made, state);
        pos += BlockCompressedSize(in.data() + pos);
        (void)n;
    }
    return made;
}

std::vector<uint8_t> ZlibLevel1(const std::string& in) {
    // compressBound is zlib's worst case, so compress2 has room; it then overwrites size with the
    // real length, and the vector is shrunk to it.
    uLongf size = compressBound(in.size());
    std::vector<uint8_t> out(size);
    compress2(out.data(), &size, (const Bytef*)in.data(), in.size(), 1);
    out.resize(size);
    return out;
}

void Copy_Reference_memcpy(benchmark::State& state) {
    const std::string& in = Input(state.range(0));
    std::vector<uint8_t> out(in.size());
    for (auto _ : state) {
        memcpy(out.data(), in.data(), in.size());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * in.size());
}

void Compress_Reference_zlib1(benchmark::State& state) {
    const std::string& in = Input(state.range(0));
    std::vector<uint8_t> out(compressBound(in.size()));
    uLongf size = 0;
    for (auto _ : state) {
        // Reset each iteration, because compress2 leaves the compressed length in size; the ratio
        // uses the last iteration's length, so 1 MB out of 4 MB prints 25.
        size = out.size();
        compress2(out.data(), &size, (const Bytef*)in.data(), in.size(), 1);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * in.size());
    state.counters["ratio%"] = 100.0 * size / in.size();
}

void Compress_BlockLZ(benchmark::State& state) {
    const std::string& in = Input(state.range(0));
    // One margin for each full piece plus one for a partial last piece.
    std::vector<uint8_t> out(in.size() + (in.size() / BLOCK_PIECE_SIZE + 1) * BLOCK_OUT_MARGIN);
    // Static, so the state is built once and reused by both arguments' runs.
    static COMPRESS_STATE s_state;
    size_t size = 0;
    for (auto _ : state) {
        size = CompressAll(in, out, &s_state);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * in.size());
    state.counters["ratio%"] = 100.0 * size / in.size();
}

void Decompress_Reference_inflate(benchmark::State& state) {
    const std::string& in = Input(state.range(0));
    // Packed once before the loop, so only uncompress is timed.
    const std::vector<uint8_t> packed = ZlibLevel1(in);
    std::vector<uint8_t> out(in.size());
    for (auto _ : state) {
        uLongf size = out.size();
        uncompress(out.data(), &size, packed.data(), packed.size());
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * in.size());
}

void Decompress_BlockLZ(benchmark::State& state) {
    const std::string& in = Input(state.range(0));
    static COMPRESS_STATE s_cstate;
    static DECOMPRESS_STATE s_dstate;
    std::vector<uint8_t> packed(in.size() + (in.size() / BLOCK_PIECE_SIZE + 1) * BLOCK_OUT_MARGIN);
    // Packed outside the timed loop, so only decompression is timed.
    const size_t size = CompressAll(in, packed, &s_cstate);
    std::vector<uint8_t> out(in.size());
    for (auto _ : state) {
        const size_t made = DecompressAll(packed, size, out, &s_dstate);
        benchmark::DoNotOptimize(made);
        benchmark::DoNotOptimize(out.data());
    }
    // After timing, one more round trip is checked byte for byte against the input; a mismatch
    // marks the benchmark with an error.
    if (DecompressAll(packed, size, out, &s_dstate) != in.size() || memcmp(out.data(), in.data(), in.size())) {
        state.SkipWithError("round trip failed");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * in.size());
}

// Argument 0 is the text input and argument 1 the random input.
BENCHMARK(Copy_Reference_memcpy)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(Compress_Reference_zlib1)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(Compress_BlockLZ)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(Decompress_Reference_inflate)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(Decompress_BlockLZ)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// After the table: MB/s of each path and its speed against its references.
void PrintSummary(const rzbench::CRatioReporter& r) {
    static const char* const s_kinds[] = {"text", "random"};
    for (int k = 0; k < 2; ++k) {
        const std::string a = "/" + std::to_string(k);
        printf("%s data:\n", s_kinds[k]);
        for (const char* name : {"Copy_Reference_memcpy", "Compress_Reference_zlib1", "Compress_BlockLZ",
                                 "Decompress_Reference_inflate", "Decompress_BlockLZ"}) {
            double t;  // CPU microseconds per DATA_SIZE bytes
            // t is microseconds for DATA_SIZE bytes, so DATA_SIZE / t is bytes per microsecond, or
            // MB/s of 10^6 bytes: t = 1000 gives 4194.3.
            if (r.Time(name + a, &t)) printf("  %-32s %9.1f MB/s\n", (name + a).c_str(), DATA_SIZE / t);
        }
        // Each speed is set against both zlib and memcpy, on the same data kind.
        r.SpeedRatio("Compress_BlockLZ" + a, "Compress_Reference_zlib1" + a, "(aim >= 3)");
        r.SpeedRatio("Decompress_BlockLZ" + a, "Decompress_Reference_inflate" + a, "(aim >= 2)");
        r.SpeedRatio("Compress_BlockLZ" + a, "Copy_Reference_memcpy" + a);
        r.SpeedRatio("Decompress_BlockLZ" + a, "Copy_Reference_memcpy" + a);
    }
}

}  // namespace

int main(int argc, char** argv) { return rzbench::RunWithRatios(argc, argv, PrintSummary); }
