// Interval actions through the action manager against a plain loop in the same run:
// 10,000 nodes, each running for ever a sequence of a 1 s sine-eased move and a 1 s
// turn, stepped at 60 frames a second; the reference loop computes the same
// positions and rotations per node and sets them with the same node calls.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "RatioReporter.h"
#include "actions/CCActionComposite.h"
#include "actions/CCActionEase.h"
#include "actions/CCActionManager.h"
#include "actions/CCActionMove.h"
#include "actions/CCActionRepeat.h"
#include "actions/CCActionTransform.h"
#include "base/CCAutoreleasePool.h"
#include "director/CCDirector.h"
#include "nodes/CCNode.h"

using namespace e2d;

namespace {

constexpr int kNodes = 10000;  // the benchmarks' argument; the ratio is printed for this one
constexpr float kFrame = 1.0f / 60;
const CCPoint kDelta(120, 40);
constexpr float kTurn = 90;

std::vector<CCNode*> makeNodes(int count) {
    std::vector<CCNode*> nodes;
    for (int i = 0; i < count; ++i) {
        CCNode* node = new CCNode();
        node->setPosition(ccp(static_cast<float>(i % 100), static_cast<float>(i / 100)));
        nodes.push_back(node);
    }
    return nodes;
}

void Actions_EasedSequence(benchmark::State& state) {
    std::vector<CCNode*> nodes = makeNodes(static_cast<int>(state.range(0)));
    CCActionManager* manager = new CCActionManager();
    for (CCNode* node : nodes) {
        CCAction* action = CCRepeatForever::create(CCSequence::create(
            CCEaseSineInOut::create(CCMoveBy::create(1, kDelta)), CCRotateBy::create(1, kTurn), nullptr));
        manager->addAction(action, node, false);
    }
    CCPoolManager::sharedPoolManager()->getCurReleasePool()->clear();
    for (auto _ : state) manager->update(kFrame);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    manager->release();
    for (CCNode* n : nodes) n->release();
}

// Per node: the time into the 2 s cycle, and where the current move and turn began.
struct PlainMotion {
    float elapsed = 0;
    bool first = true;
    CCPoint moveStart;
    float turnStart = 0;
};

void stepPlain(CCNode* node, PlainMotion& m) {
    if (m.first) {
        m.first = false;
        m.moveStart = node->getPosition();
    } else {
        m.elapsed += kFrame;
    }
    if (m.elapsed >= 2) {  // the cycle ends: carry the overshoot, start again
        node->setRotation(m.turnStart + kTurn);
        m.elapsed -= 2;
        m.moveStart = node->getPosition();
    }
    if (m.elapsed < 1) {
        const float eased = -0.5f * (cosf(3.1415927f * m.elapsed) - 1);
        node->setPosition(m.moveStart + kDelta * eased);
    } else {
        if (m.elapsed - kFrame < 1) {  // the move's last frame, then the turn begins
            node->setPosition(m.moveStart + kDelta);
            m.turnStart = node->getRotation();
        }
        node->setRotation(m.turnStart + kTurn * (m.elapsed - 1));
    }
}

void Actions_Reference_PlainLoop(benchmark::State& state) {
    std::vector<CCNode*> nodes = makeNodes(static_cast<int>(state.range(0)));
    std::vector<PlainMotion> motions(nodes.size());
    for (auto _ : state) {
        for (size_t i = 0; i < nodes.size(); ++i) stepPlain(nodes[i], motions[i]);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    for (CCNode* n : nodes) n->release();
}

// 1,000 nodes fit the caches; 10,000 show the cost of reaching each action.
BENCHMARK(Actions_EasedSequence)->Arg(1000)->Arg(kNodes);
BENCHMARK(Actions_Reference_PlainLoop)->Arg(1000)->Arg(kNodes);

void PrintSummary(const rzbench::CRatioReporter& r) {
    for (int nodes : {1000, kNodes}) {
        const std::string path = "Actions_EasedSequence/" + std::to_string(nodes);
        const std::string reference = "Actions_Reference_PlainLoop/" + std::to_string(nodes);
        double tp, tr;
        if (r.Time(path, &tp) && r.Time(reference, &tr))
            std::printf("%-28s %8.2f ns per node, reference %8.2f ns per node\n", path.c_str(), tp / nodes, tr / nodes);
        r.TimeRatio(path, reference, nodes == kNodes ? "(aim <= 2)" : "");
    }
}

}  // namespace

int main(int argc, char** argv) {
    CCDirector::sharedDirector();
    return rzbench::RunWithRatios(argc, argv, PrintSummary);
}
