// Scene graph benchmarks, each against a plain loop doing the same work in the same
// run: the visit of a tree of 11,110 nodes (four levels of ten, a tenth moved every
// frame) against a recursive walk over the same tree concatenating the same affine
// transforms; one
// touch offered to 1,000 targeted handlers against a loop calling each delegate;
// the action manager stepping 10,000 actions against a loop stepping them.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "RatioReporter.h"
#include "actions/CCAction.h"
#include "actions/CCActionManager.h"
#include "base/CCAffineTransform.h"
#include "base/CCArray.h"
#include "base/CCAutoreleasePool.h"
#include "base/CCSet.h"
#include "director/CCDirector.h"
#include "input/CCTouch.h"
#include "input/CCTouchDispatcher.h"
#include "kmmath/kmGLMatrix.h"
#include "nodes/CCNode.h"

using namespace e2d;

namespace {

// With kLevels, fixes the tree at 10 + 100 + 1,000 + 10,000 = 11,110 nodes below the root, the
// same count that PrintSummary rebuilds as 10 * (1 + 10 * (1 + 10 * (1 + 10))).
constexpr int kFanOut = 10;
constexpr int kLevels = 4;

// ===== visit =====

// A placement for node number i: some rotate and scale, all have an anchor.
void place(CCNode* node, int i) {
    // Every node gets a 20 x 10 size and a centred anchor. Example: i = 15 sits at (15, 4), is
    // rotated 15 degrees (15 % 3 == 0) and is scaled 1.5 (15 % 5 == 0).
    node->setContentSize(CCSizeMake(20, 10));
    node->setAnchorPoint(ccp(0.5f, 0.5f));
    node->setPosition(ccp(static_cast<float>(i % 37), static_cast<float>(i % 11)));
    if (i % 3 == 0) node->setRotation(static_cast<float>(i % 90));
    if (i % 5 == 0) node->setScale(1.5f);
}

// Fills the tree depth first, so *pCount numbers nodes in creation order and pAll lists them in
// pre-order; the root itself is neither numbered nor listed.
void buildTree(CCNode* parent, int level, int* pCount, std::vector<CCNode*>* pAll) {
    if (level == kLevels) return;
    for (int i = 0; i < kFanOut; ++i) {
        CCNode* child = new CCNode();
        place(child, (*pCount)++);
        parent->addChild(child);
        // From here the parent's hold is what keeps the child alive, so the pointers in pAll stay
        // valid only until the root is released.
        child->release();
        pAll->push_back(child);
        buildTree(child, level + 1, pCount, pAll);
    }
}

// The tree and its frame: a tenth of the nodes move, then fnFrame walks the tree.
template <typename Frame>
void runTreeFrames(benchmark::State& state, Frame fnFrame) {
    CCNode* root = new CCNode();
    std::vector<CCNode*> all;
    int count = 0;
    buildTree(root, 0, &count, &all);
    float shift = 0;
    // Every tenth entry of the pre-order list moves, 1,111 nodes in all. Because shift grows by
    // 0.5 each frame, each move sets a new position.
    for (auto _ : state) {
        shift += 0.5f;
        for (size_t i = 0; i < all.size(); i += 10) all[i]->setPosition(ccp(shift, shift));
        fnFrame(root);
    }
    // Counts the 11,110 listed nodes per frame; the root is not counted.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(all.size()));
    root->release();
}

void Scene_Visit(benchmark::State& state) {
    runTreeFrames(state, [](CCNode* root) { root->visit(); });
}

// The same tree and the same moves; the walk concatenates each node's transform to
// its parent with plain affine arithmetic, without the matrix stack or any drawing.
float walk(CCNode* node, const CCAffineTransform& parent) {
    // The node's own transform comes first and the parent's world transform second, giving this
    // node's world transform.
    const CCAffineTransform world = CCAffineTransformConcat(node->nodeToParentTransform(), parent);
    // Summing tx over the subtree gives the walk a result that depends on every node.
    float sink = world.tx;
    // Leaf nodes may have no children array at all, so a null result ends the recursion.
    if (CCArray* children = node->getChildren()) {
        for (unsigned int i = 0; i < children->data->num; ++i)
            sink += walk(static_cast<CCNode*>(children->data->arr[i]), world);
    }
    return sink;
}

void Scene_Reference_AffineWalk(benchmark::State& state) {
    // Keeps the summed result alive so the walk cannot be dropped as unused.
    runTreeFrames(state, [](CCNode* root) { benchmark::DoNotOptimize(walk(root, CCAffineTransformIdentity)); });
}

// ===== touch dispatch =====

constexpr int kHandlers = 1000;

class IdleDelegate : public CCObject, public CCTouchDelegate {
public:
    // Returning false never claims the touch, so all 1,000 handlers are offered it on every
    // dispatch.
    bool ccTouchBegan(CCTouch*, CCEvent*) override {
        ++m_nSeen;
        return false;
    }
    int m_nSeen = 0;
};

void Touch_Dispatch(benchmark::State& state) {
    CCTouchDispatcher* dispatcher = new CCTouchDispatcher();
    dispatcher->init();
    std::vector<IdleDelegate*> delegates;
    for (int i = 0; i < kHandlers; ++i) {
        delegates.push_back(new IdleDelegate());
        // i % 7 spreads the handlers over seven priorities, 0 to 6. The swallow flag has no effect
        // because no handler claims the touch.
        dispatcher->addTargetedDelegate(delegates.back(), i % 7, true);
    }
    // Drains the current autorelease pool before the timed loop.
    CCPoolManager::sharedPoolManager()->getCurReleasePool()->clear();
    CCSet* touches = new CCSet();
    CCTouch* touch = new CCTouch();
    touch->setTouchInfo(1, 5, 5);
    touches->addObject(touch);
    for (auto _ : state) dispatcher->touchesBegan(touches, nullptr);
    state.SetItemsProcessed(state.iterations() * kHandlers);
    touch->release();
    touches->release();
    dispatcher->release();
    for (IdleDelegate* d : delegates) d->release();
}

void Touch_Reference_PlainLoop(benchmark::State& state) {
    std::vector<IdleDelegate*> delegates;
    for (int i = 0; i < kHandlers; ++i) delegates.push_back(new IdleDelegate());
    std::vector<CCTouchDelegate*> plain(delegates.begin(), delegates.end());
    CCTouch* touch = new CCTouch();
    for (auto _ : state) {
        for (CCTouchDelegate* d : plain) {
            // The break mirrors a handler that claims the touch. It is never taken here, so each
            // pass calls all 1,000 handlers.
            if (d->ccTouchBegan(touch, nullptr)) break;
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kHandlers);
    touch->release();
    for (IdleDelegate* d : delegates) d->release();
}

// ===== action manager =====

constexpr int kActions = 10000;
constexpr int kActionsPerTarget = 10;

class EndlessAction : public CCAction {
public:
    // Only accumulates the time, so the cost measured is the manager's bookkeeping around a
    // trivial step.
    void step(float dt) override { m_fElapsed += dt; }
    // Never finishing keeps all 10,000 actions in the manager on every frame.
    bool isDone() override { return false; }
    float m_fElapsed = 0;
};

void Actions_ManagerFrame(benchmark::State& state) {
    CCActionManager* manager = new CCActionManager();
    std::vector<CCNode*> targets;
    // 1,000 targets with 10 actions each.
    for (int i = 0; i < kActions / kActionsPerTarget; ++i) {
        targets.push_back(new CCNode());
        for (int j = 0; j < kActionsPerTarget; ++j) {
            EndlessAction* action = new EndlessAction();
            manager->addAction(action, targets.back(), false);
            action->release();
        }
    }
    for (auto _ : state) manager->update(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * kActions);
    manager->release();
    for (CCNode* n : targets) n->release();
}

void Actions_Reference_PlainLoop(benchmark::State& state) {
    std::vector<CCAction*> actions;
    for (int i = 0; i < kActions; ++i) actions.push_back(new EndlessAction());
    for (auto _ : state) {
        for (CCAction* a : actions) {
            a->step(1.0f / 60);
            // Never reached, because isDone is always false.
            if (a->isDone()) a->stop();
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kActions);
    for (CCAction* a : actions) a->release();
}

BENCHMARK(Scene_Visit);
BENCHMARK(Scene_Reference_AffineWalk);
BENCHMARK(Touch_Dispatch);
BENCHMARK(Touch_Reference_PlainLoop);
BENCHMARK(Actions_ManagerFrame);
BENCHMARK(Actions_Reference_PlainLoop);

void PrintSummary(const rzbench::CRatioReporter& r) {
    struct {
        const char* path;
        const char* reference;
        // The number of items in one iteration; dividing a row's times by it gives nanoseconds per
        // item.
        double items;
        const char* aim;
    } const rows[] = {
        {"Scene_Visit", "Scene_Reference_AffineWalk", kFanOut * (1 + kFanOut * (1 + kFanOut * (1 + kFanOut))),
         "(aim <= 2)"},
        {"Touch_Dispatch", "Touch_Reference_PlainLoop", kHandlers, ""},
        {"Actions_ManagerFrame", "Actions_Reference_PlainLoop", kActions, ""},
    };
    for (const auto& row : rows) {
        double tp, tr;
        // The per-item line is printed only when both times are found, but TimeRatio is still
        // called for every row.
        if (r.Time(row.path, &tp) && r.Time(row.reference, &tr))
            std::printf("%-22s %8.2f ns per item, reference %8.2f ns per item\n", row.path, tp / row.items,
                        tr / row.items);
        r.TimeRatio(row.path, row.reference, row.aim);
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Creates the shared director before any benchmark runs.
    CCDirector::sharedDirector();
    return rzbench::RunWithRatios(argc, argv, PrintSummary);
}
