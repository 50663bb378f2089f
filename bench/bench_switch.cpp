// Switches on the offscreen EGL view: 50 of them dragged by a touch every frame (each
// move lays the strip out and renders it into its texture again) against the same 50
// switches drawn by the same loop with their strips left as they are: the masked
// drawing alone.
#include <vector>

#include "OffscreenDirector.h"
#include "RatioReporter.h"
#include "base/CCAutoreleasePool.h"
#include "gui/CCControlSwitch.h"
#include "input/CCTouch.h"
#include "nodes/CCScene.h"
#include "sprites/CCSprite.h"
#include "textures/CCTexture2D.h"

using namespace e2d;
using namespace e2d::extension;

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 960;
constexpr int kCount = 50;
constexpr int kMaskWidth = 120;
constexpr int kMaskHeight = 40;

// An uncached texture of one colour; alpha 0 outside a pill shape when rounded.
CCTexture2D* makeTexture(int w, int h, unsigned char r, unsigned char g, unsigned char b, bool rounded) {
    std::vector<unsigned char> rgba(size_t(w) * h * 4);
    const float radius = h / 2.0f;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            unsigned char* p = &rgba[(size_t(y) * w + x) * 4];
            const float cx = x + 0.5f < radius ? radius : (x + 0.5f > w - radius ? w - radius : x + 0.5f);
            const float dx = x + 0.5f - cx, dy = y + 0.5f - radius;
            p[0] = r;
            p[1] = g;
            p[2] = b;
            p[3] = !rounded || dx * dx + dy * dy <= radius * radius ? 255 : 0;
        }
    }
    CCTexture2D* texture = new CCTexture2D();
    texture->initWithData(rgba.data(), kCCTexture2DPixelFormat_RGBA8888, w, h, CCSize(float(w), float(h)));
    texture->autorelease();
    return texture;
}

CCPoint placeOf(int i) {
    return CCPoint(80.0f + static_cast<float>((i % 4) * 150), 40.0f + static_cast<float>((i / 4) * 70));
}

// 50 switches in a running scene, each with a touch begun on it.
struct Switches {
    Switches() {
        CCTexture2D* mask = makeTexture(kMaskWidth, kMaskHeight, 255, 255, 255, true);
        CCTexture2D* on = makeTexture(100, kMaskHeight, 60, 170, 90, false);
        CCTexture2D* off = makeTexture(100, kMaskHeight, 110, 110, 120, false);
        CCTexture2D* thumb = makeTexture(kMaskHeight, kMaskHeight, 235, 235, 240, true);
        CCScene* scene = CCScene::create();
        for (int i = 0; i < kCount; ++i) {
            CCControlSwitch* s = CCControlSwitch::create(
                CCSprite::createWithTexture(mask), CCSprite::createWithTexture(on), CCSprite::createWithTexture(off),
                CCSprite::createWithTexture(thumb));
            s->setPosition(placeOf(i));
            scene->addChild(s);
            switches.push_back(s);
            CCTouch* touch = new CCTouch();
            touches.push_back(touch);
        }
        CCDirector::sharedDirector()->runWithScene(scene);
        // Begun at the right end: a finger x across the switch puts the strip at
        // x - 119, anywhere on its travel (-80..0) for x from 39 on.
        for (int i = 0; i < kCount; ++i) {
            touchAt(i, kMaskWidth - 1);
            switches[i]->ccTouchBegan(touches[i], nullptr);
        }
    }
    ~Switches() {
        for (CCTouch* touch : touches) touch->release();
    }
    // The touch of switch i at x across it, in the view's pixels (y down).
    void touchAt(int i, float x) {
        const CCPoint at = placeOf(i);
        touches[i]->setTouchInfo(i, at.x - kMaskWidth / 2.0f + x, kHeight - at.y);
    }
    std::vector<CCControlSwitch*> switches;
    std::vector<CCTouch*> touches;
};

void Switch_Dragged50(benchmark::State& state) {
    rzbench::COffscreenDirector director(kWidth, kHeight);
    if (!director.ok()) return state.SkipWithError("no EGL context");
    Switches s;
    int t = 0;
    for (auto _ : state) {
        ++t;
        for (int i = 0; i < kCount; ++i) {
            // A new strip position every frame: 39..118 in steps of 7.
            s.touchAt(i, static_cast<float>(39 + (t * 7 + i) % 80));
            s.switches[i]->ccTouchMoved(s.touches[i], nullptr);
        }
        director.frame();
    }
    director.finish();
    state.SetItemsProcessed(state.iterations() * kCount);
}

void Switch_Reference_UnchangedStrips50(benchmark::State& state) {
    rzbench::COffscreenDirector director(kWidth, kHeight);
    if (!director.ok()) return state.SkipWithError("no EGL context");
    Switches s;
    for (auto _ : state) director.frame();
    director.finish();
    state.SetItemsProcessed(state.iterations() * kCount);
}

void PrintSummary(const rzbench::CRatioReporter& r) {
    r.TimeRatio("Switch_Dragged50/real_time", "Switch_Reference_UnchangedStrips50/real_time", "(aim <= 2)");
}

}  // namespace

BENCHMARK(Switch_Dragged50)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Switch_Reference_UnchangedStrips50)->Unit(benchmark::kMillisecond)->UseRealTime();

// A frame takes a few milliseconds, most of them the driver's (its rasteriser threads
// share the two cores with the main thread): one half-second run a side caught a busy
// spell of a neighbour on the core in one side and not the other. Each side runs five
// times, the runs of both shuffled, and the fastest run of each is compared.
int main(int argc, char** argv) {
    const int rc = rzbench::RunWithRatios(argc, argv, PrintSummary,
                                          {"--benchmark_repetitions=5", "--benchmark_min_time=0.2",
                                           "--benchmark_enable_random_interleaving=true"});
    CCPoolManager::purgePoolManager();
    return rc;
}
