// Grid effects on the offscreen EGL view: a full-screen picture bent by a 32 × 24
// Waves3D grid, drawn by the director's main loop, against the same picture drawn
// without a grid in the same run; frames per second and the ratio.
#include <benchmark/benchmark.h>

#include "OffscreenDirector.h"
#include "RatioReporter.h"
#include "base/CCAutoreleasePool.h"
#include "director/CCDirector.h"
#include "effects/CCActionGrid3D.h"
#include "layers/CCLayerColor.h"
#include "nodes/CCScene.h"

using namespace e2d;

namespace {

constexpr int kWidth = 960;
constexpr int kHeight = 640;

// A full-screen node of four gradient layers, with or without the waves.
void runFrames(benchmark::State& state, bool withGrid) {
    rzbench::COffscreenDirector director(kWidth, kHeight);
    if (!director.ok()) return state.SkipWithError("no EGL context");
    CCScene* scene = CCScene::create();
    CCNode* picture = CCNode::create();
    picture->setContentSize(CCSize(kWidth, kHeight));
    for (int k = 0; k < 4; ++k) {
        CCLayerGradient* layer =
            CCLayerGradient::create(ccc4(255, GLubyte(60 * k), 0, 255), ccc4(0, 0, 255, 255), CCPoint(1, float(k)));
        layer->changeWidthAndHeight(kWidth / 2.0f, kHeight / 2.0f);
        layer->setPosition(CCPoint(float(k % 2) * kWidth / 2, float(k / 2) * kHeight / 2));
        picture->addChild(layer);
    }
    scene->addChild(picture);
    CCDirector::sharedDirector()->runWithScene(scene);
    if (withGrid) picture->runAction(CCWaves3D::create(1e6f, CCSize(32, 24), 5, 40));
    director.frame();
    director.finish();
    for (auto _ : state) director.frame();
    director.finish();
    if (withGrid && !picture->getGrid()) state.SkipWithError("the grid was not installed");
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void Effects_Waves3DGrid(benchmark::State& state) { runFrames(state, true); }

void Effects_Reference_NoGrid(benchmark::State& state) { runFrames(state, false); }

void PrintSummary(const rzbench::CRatioReporter& r) {
    r.TimeRatio("Effects_Waves3DGrid/real_time", "Effects_Reference_NoGrid/real_time",
                "(frame time with the 32 x 24 waves grid)");
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("Effects_Waves3DGrid", Effects_Waves3DGrid)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("Effects_Reference_NoGrid", Effects_Reference_NoGrid)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    const int rc = rzbench::RunWithRatios(argc, argv, PrintSummary);
    CCPoolManager::purgePoolManager();
    return rc;
}
