// Scene transitions on the offscreen EGL view: frames of a running cross-fade and of
// a running page turn between two scenes of 500 sprites each, drawn by the
// director's main loop, against the same two scenes' sprites drawn in one scene
// without a transition in the same run; frames per second and the ratios.
#include <benchmark/benchmark.h>

#include <vector>

#include "OffscreenDirector.h"
#include "RatioReporter.h"
#include "base/CCAutoreleasePool.h"
#include "director/CCDirector.h"
#include "nodes/CCScene.h"
#include "sprites/CCSprite.h"
#include "textures/CCTexture2D.h"
#include "transitions/CCTransitionFade.h"
#include "transitions/CCTransitionPageTurn.h"

using namespace e2d;

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 960;
constexpr int kSprites = 500;           // per scene
constexpr float kForEver = 1e6f;        // a transition that stays running

enum class Mode { CrossFade, PageTurn, Reference };

// A 32 x 32 texture of one colour with a lighter border; autoreleased.
CCTexture2D* makeTexture(unsigned char r, unsigned char g, unsigned char b) {
    std::vector<unsigned char> rgba(32 * 32 * 4);
    for (int i = 0; i < 32 * 32; ++i) {
        const bool border = i % 32 < 2 || i % 32 > 29 || i / 32 < 2 || i / 32 > 29;
        rgba[i * 4] = border ? 255 : r;
        rgba[i * 4 + 1] = border ? 255 : g;
        rgba[i * 4 + 2] = border ? 255 : b;
        rgba[i * 4 + 3] = 255;
    }
    CCTexture2D* texture = new CCTexture2D();
    texture->initWithData(rgba.data(), kCCTexture2DPixelFormat_RGBA8888, 32, 32, CCSize(32, 32));
    texture->autorelease();
    return texture;
}

// A node of kSprites sprites spread over the window; autoreleased.
CCNode* makeSprites(CCTexture2D* texture, int seed) {
    CCNode* node = CCNode::create();
    for (int i = 0; i < kSprites; ++i) {
        CCSprite* sprite = CCSprite::createWithTexture(texture);
        sprite->setPosition(CCPoint(float((i * 37 + seed) % kWidth), float((i * 91 + seed * 7) % kHeight)));
        sprite->setRotation(float((i * 13) % 360));
        node->addChild(sprite);
    }
    return node;
}

void runFrames(benchmark::State& state, Mode mode) {
    rzbench::COffscreenDirector director(kWidth, kHeight);
    if (!director.ok()) return state.SkipWithError("no EGL context");
    CCDirector* pDirector = CCDirector::sharedDirector();
    CCNode* outSprites = makeSprites(makeTexture(200, 40, 40), 1);
    CCNode* inSprites = makeSprites(makeTexture(40, 40, 200), 2);
    // Both scenes are built before the first frame drains the autorelease pool.
    CCScene* out = CCScene::create();
    CCScene* in = CCScene::create();
    out->addChild(outSprites);
    (mode == Mode::Reference ? out : in)->addChild(inSprites);
    in->retain();
    pDirector->runWithScene(out);
    director.frame();
    if (mode != Mode::Reference) {
        CCTransitionScene* transition = mode == Mode::CrossFade
                                            ? static_cast<CCTransitionScene*>(CCTransitionCrossFade::create(kForEver, in))
                                            : CCTransitionPageTurn::create(kForEver, in, false);
        pDirector->replaceScene(transition);
        director.frame();
        if (pDirector->getRunningScene() != transition) state.SkipWithError("the transition did not start");
    }
    in->release();
    director.frame();
    director.finish();
    for (auto _ : state) director.frame();
    director.finish();
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void Transitions_CrossFade(benchmark::State& state) { runFrames(state, Mode::CrossFade); }

void Transitions_PageTurn(benchmark::State& state) { runFrames(state, Mode::PageTurn); }

void Transitions_Reference_BothScenes(benchmark::State& state) { runFrames(state, Mode::Reference); }

void PrintSummary(const rzbench::CRatioReporter& r) {
    r.SpeedRatio("Transitions_CrossFade/real_time", "Transitions_Reference_BothScenes/real_time",
                 "(frames per second of a running cross-fade)");
    r.SpeedRatio("Transitions_PageTurn/real_time", "Transitions_Reference_BothScenes/real_time",
                 "(frames per second of a running 12 x 16 page turn)");
}

}  // namespace

int main(int argc, char** argv) {
    for (auto [name, fn] : {std::make_pair("Transitions_CrossFade", Transitions_CrossFade),
                            std::make_pair("Transitions_PageTurn", Transitions_PageTurn),
                            std::make_pair("Transitions_Reference_BothScenes", Transitions_Reference_BothScenes)}) {
        benchmark::RegisterBenchmark(name, fn)->Unit(benchmark::kMillisecond)->UseRealTime();
    }
    const int rc = rzbench::RunWithRatios(argc, argv, PrintSummary);
    CCPoolManager::purgePoolManager();
    return rc;
}
