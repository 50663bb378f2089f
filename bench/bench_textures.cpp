// Textures: addImage of 200 distinct 256 x 256 PNGs, synchronously and through
// the loader thread (the main thread's busy time only), against libpng alone
// decoding the same files and glTexImage2D uploading them on the same offscreen
// context; and the CPU ETC1 decoder against memcpy of the decoded size.
#include <benchmark/benchmark.h>

#include <png.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "RatioReporter.h"
#include "TempDir.h"
#include "base/CCAutoreleasePool.h"
#include "director/CCDirector.h"
#include "gl/CCConfiguration.h"
#include "platform/CCGLSurfaceView.h"
#include "support/CCImageCodecs.h"
#include "textures/CCTextureCache.h"
#include "textures/TextureETC.h"

using namespace e2d;

namespace {

constexpr unsigned kSide = 256;
constexpr int kFiles = 200;

// The offscreen view, the configuration and 200 PNG files, made once.
struct Fixture {
    Fixture() {
        CCGLViewOptions options;
        options.width = 64;
        options.height = 64;
        view.reset(CCGLSurfaceView::create(options));
        if (!view) return;
        CCConfiguration::sharedConfiguration()->readGLCapabilities();
        std::vector<unsigned char> px(kSide * kSide * 4);
        for (int f = 0; f < kFiles; ++f) {
            for (unsigned y = 0; y < kSide; ++y) {
                for (unsigned x = 0; x < kSide; ++x) {
                    unsigned char* p = &px[(y * kSide + x) * 4];
                    p[0] = static_cast<unsigned char>(x + f);
                    p[1] = static_cast<unsigned char>(y * 3 + f);
                    p[2] = static_cast<unsigned char>((x ^ y) + f * 7);
                    p[3] = static_cast<unsigned char>(((x / 16 + y / 16 + f) & 1) ? 255 : 128);
                }
            }
            std::string bytes;
            imagecodec::encodePng(px.data(), kSide, kSide, true, bytes);
            paths.push_back(dir.write("img" + std::to_string(f) + ".png", bytes));
        }
    }
    rztest::TempDir dir;
    std::unique_ptr<CCGLSurfaceView> view;
    std::vector<std::string> paths;
};

Fixture& Shared() {
    static Fixture s_fixture;
    return s_fixture;
}

class Receiver : public CCObject {
public:
    void loaded(CCObject*) { ++count; }
    int count = 0;
};

void AddImage_Sync(benchmark::State& state) {
    Fixture& fx = Shared();
    if (!fx.view) return state.SkipWithError("no EGL context");
    CCTextureCache* cache = CCTextureCache::sharedTextureCache();
    for (auto _ : state) {
        for (const std::string& path : fx.paths) benchmark::DoNotOptimize(cache->addImage(path.c_str()));
        glFinish();
        state.PauseTiming();
        cache->removeAllTextures();
        glFinish();
        state.ResumeTiming();
    }
}

// The main thread's CPU time: queuing the loads and completing them (decoding is
// the loader thread's); the waits between frames cost it nothing.
void AddImage_AsyncMainThread(benchmark::State& state) {
    Fixture& fx = Shared();
    if (!fx.view) return state.SkipWithError("no EGL context");
    CCTextureCache* cache = CCTextureCache::sharedTextureCache();
    Receiver receiver;
    for (auto _ : state) {
        receiver.count = 0;
        for (const std::string& path : fx.paths) {
            cache->addImageAsync(path.c_str(), &receiver, callfuncO_selector(Receiver::loaded));
        }
        while (receiver.count < kFiles) {
            cache->addImageAsyncCallBack(1.0f / 60);
            if (receiver.count < kFiles) std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        glFinish();
        state.PauseTiming();
        cache->removeAllTextures();
        CCPoolManager::sharedPoolManager()->pop();
        glFinish();
        state.ResumeTiming();
    }
}

void AddImage_Reference_libpngGL(benchmark::State& state) {
    Fixture& fx = Shared();
    if (!fx.view) return state.SkipWithError("no EGL context");
    std::vector<GLuint> names(kFiles);
    std::unique_ptr<unsigned char[]> pixels(new unsigned char[kSide * kSide * 4]);
    for (auto _ : state) {
        for (int f = 0; f < kFiles; ++f) {
            FILE* file = std::fopen(fx.paths[f].c_str(), "rb");
            std::fseek(file, 0, SEEK_END);
            std::vector<unsigned char> bytes(static_cast<size_t>(std::ftell(file)));
            std::fseek(file, 0, SEEK_SET);
            size_t got = std::fread(bytes.data(), 1, bytes.size(), file);
            std::fclose(file);
            png_image image;
            std::memset(&image, 0, sizeof(image));
            image.version = PNG_IMAGE_VERSION;
            png_image_begin_read_from_memory(&image, bytes.data(), got);
            image.format = PNG_FORMAT_RGBA;
            png_image_finish_read(&image, nullptr, pixels.get(), 0, nullptr);
            glGenTextures(1, &names[f]);
            glBindTexture(GL_TEXTURE_2D, names[f]);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kSide, kSide, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.get());
        }
        glFinish();
        state.PauseTiming();
        glDeleteTextures(kFiles, names.data());
        glFinish();
        state.ResumeTiming();
    }
}

// A 1024 x 1024 PKM of varied blocks.
const std::string& PKMBytes() {
    static std::string s_bytes = [] {
        std::string out("PKM 10\0\0\4\0\4\0\4\0\4\0", 16);
        unsigned seed = 99;
        for (unsigned i = 0; i < 256u * 256u * 8u; ++i) {
            seed = seed * 1103515245u + 12345u;
            out.push_back(static_cast<char>(seed >> 16));
        }
        return out;
    }();
    return s_bytes;
}

void ETC1_Decode(benchmark::State& state) {
    const std::string& pkm = PKMBytes();
    for (auto _ : state) {
        int w = 0, h = 0;
        unsigned char* rgb =
            TextureETC::decodePKM(reinterpret_cast<const unsigned char*>(pkm.data()), pkm.size(), &w, &h);
        benchmark::DoNotOptimize(rgb);
        delete[] rgb;
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 1024 * 1024 * 3);
}

void ETC1_Reference_memcpy(benchmark::State& state) {
    std::vector<unsigned char> from(1024 * 1024 * 3, 7);
    for (auto _ : state) {
        unsigned char* to = new unsigned char[from.size()]();
        std::memcpy(to, from.data(), from.size());
        benchmark::DoNotOptimize(to);
        delete[] to;
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 1024 * 1024 * 3);
}

BENCHMARK(AddImage_Sync)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(AddImage_AsyncMainThread)->Unit(benchmark::kMillisecond);
BENCHMARK(AddImage_Reference_libpngGL)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ETC1_Decode)->Unit(benchmark::kMillisecond);
BENCHMARK(ETC1_Reference_memcpy)->Unit(benchmark::kMillisecond);

void PrintSummary(const rzbench::CRatioReporter& r) {
    const char* szSync = "AddImage_Sync/real_time";
    r.TimeRatio(szSync, "AddImage_Reference_libpngGL/real_time", "(aim: within 1.2)");
    r.TimeRatio("AddImage_AsyncMainThread", szSync, "(main-thread CPU; aim: below 0.33)");
    r.SpeedRatio("ETC1_Decode", "ETC1_Reference_memcpy", "(decoded bytes)");
}

}  // namespace

// A pass over the 200 files takes a fifth of a second, and one side's two seconds of
// passes in a row could fall into a busy spell of a neighbour on the core (or of the
// page cache) that the other side's missed: every benchmark runs three times, the runs
// of all of them shuffled, and the fastest run of each is compared.
int main(int argc, char** argv) {
    const int rc = rzbench::RunWithRatios(argc, argv, PrintSummary,
                                          {"--benchmark_repetitions=3", "--benchmark_min_time=0.7",
                                           "--benchmark_enable_random_interleaving=true"});
    CCTextureCache::purgeSharedTextureCache();
    if (CCDirector::hasSharedDirector()) CCDirector::sharedDirector()->purgeDirector();
    CCPoolManager::purgePoolManager();
    return rc;
}
