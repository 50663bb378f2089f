// Image decoding: a 1024 x 1024 RGBA PNG through CCImage (signature check,
// decode, premultiplication) against libpng alone decoding the same bytes to
// RGBA in the same run.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <png.h>

#include "RatioReporter.h"
#include "support/CCImage.h"
#include "support/CCImageCodecs.h"

namespace {

const unsigned kSide = 1024;

// A sprite-like picture: smooth colour, soft-edged shapes over transparency.
const std::string& pngBytes() {
    // Built once, on the first call, and both benchmarks call pngBytes() before their timing
    // loops, so only decoding is timed and never the encoding.
    static std::string s_bytes = [] {
        std::vector<unsigned char> px(kSide * kSide * 4);
        for (unsigned y = 0; y < kSide; ++y) {
            for (unsigned x = 0; x < kSide; ++x) {
                unsigned char* p = &px[(y * kSide + x) * 4];
                // Unsigned wrap-around leaves dx * dx equal to the signed square, so d is the
                // squared distance from the centre of each 128 x 128 tile, from 0 to 8192; for x =
                // 0, y = 64, dx * dx is 4096 and dy is 0.
                unsigned dx = (x % 128) - 64u, dy = (y % 128) - 64u;
                int d = static_cast<int>(dx * dx + dy * dy);
                p[0] = static_cast<unsigned char>(x / 4);
                p[1] = static_cast<unsigned char>(y / 4);
                p[2] = static_cast<unsigned char>((x ^ y) & 0xFF);
                // Opaque inside radius 50 (d < 2500), fading from (4096 - 2500) / 7 = 228 down to
                // 0 at d = 4095, and fully transparent from d = 4096, as at x = 0, y = 64.
                p[3] = static_cast<unsigned char>(d < 2500 ? 255 : d < 4096 ? (4096 - d) / 7 : 0);
            }
        }
        std::string out;
        e2d::imagecodec::encodePng(px.data(), kSide, kSide, true, out);
        return out;
    }();
    return s_bytes;
}

void Decode_CCImage(benchmark::State& state) {
    // Copied once, before the loop, so the copy is not part of the timed decode.
    std::string bytes = pngBytes();
    for (auto _ : state) {
        e2d::CCImage image;
        bool ok = image.initWithImageData(&bytes[0], static_cast<int>(bytes.size()));
        if (!ok) state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(image.getData());
    }
}

void Decode_Reference_libpng(benchmark::State& state) {
    const std::string& bytes = pngBytes();
    for (auto _ : state) {
        // A fresh buffer per image, as any decoder hands one out.
        std::unique_ptr<unsigned char[]> out(new unsigned char[kSide * kSide * 4]);
        png_image image;
        // png_image must be zeroed and given its version before begin_read fills in the width,
        // height and the file's own format.
        std::memset(&image, 0, sizeof(image));
        image.version = PNG_IMAGE_VERSION;
        png_image_begin_read_from_memory(&image, bytes.data(), bytes.size());
        // Set after begin_read, which writes the file's format into this field; asking for RGBA
        // makes libpng convert to the 4-byte layout the buffer is sized for.
        image.format = PNG_FORMAT_RGBA;
        // A row stride of 0 lets libpng derive it from width and format, 4096 bytes here; no
        // colour-map buffer is needed for RGBA output.
        png_image_finish_read(&image, nullptr, out.get(), 0, nullptr);
        benchmark::DoNotOptimize(out.get());
    }
}

BENCHMARK(Decode_CCImage)->Unit(benchmark::kMillisecond);
BENCHMARK(Decode_Reference_libpng)->Unit(benchmark::kMillisecond);

void PrintSummary(const rzbench::CRatioReporter& r) {
    r.TimeRatio("Decode_CCImage", "Decode_Reference_libpng", "(aim: within 1.15)");
}

}  // namespace

int main(int argc, char** argv) { return rzbench::RunWithRatios(argc, argv, PrintSummary); }
