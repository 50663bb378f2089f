// The frame loop calls the engine's own repeat for ever, sequences, eases, moves and
// turns directly when an action is exactly of their class. A subclass of any of
// them, in any place of a tree, must still have its overrides called; and code run
// inside a step that replaces an action must not leave the loop with a stale one.
#include <gtest/gtest.h>

#include <functional>
#include <type_traits>

#include "actions/CCActionComposite.h"
#include "actions/CCActionEase.h"
#include "actions/CCActionManager.h"
#include "actions/CCActionMove.h"
#include "actions/CCActionRepeat.h"
#include "actions/CCActionTransform.h"
#include "base/CCAutoreleasePool.h"
#include "nodes/CCNode.h"

using namespace e2d;

namespace {

// Counts the calls of the overridable operations the frame loop makes, and can
// make isDone answer true.
struct Calls {
    int steps = 0;
    int updates = 0;
    int doneQueries = 0;
    bool bForceDone = false;
};

template <class T>
class Spy : public T {
public:
    void step(float dt) override {
        ++m_pCalls->steps;
        T::step(dt);
    }
    void update(float t) override {
        ++m_pCalls->updates;
        T::update(t);
    }
    bool isDone() override {
        ++m_pCalls->doneQueries;
        return m_pCalls->bForceDone || T::isDone();
    }
    Calls* m_pCalls = nullptr;
};

// A spy of class T, initialised like T's create, autoreleased.
template <class T, class... Args>
T* spy(Calls* pCalls, Args... args) {
    Spy<T>* p = new Spy<T>();
    p->m_pCalls = pCalls;
    if constexpr (std::is_base_of_v<CCSequence, T>) {
        p->initWithTwoActions(args...);
    } else if constexpr (std::is_base_of_v<CCActionEase, T> || std::is_base_of_v<CCRepeatForever, T>) {
        p->initWithAction(args...);
    } else {
        p->initWithDuration(args...);
    }
    p->autorelease();
    return p;
}

// What the spy counts in ten frames, and in three frames with isDone forced true.
struct Counts {
    int steps, updates, doneQueries;
};

struct Case {
    const char* where;
    std::function<CCAction*(Calls*)> make;
    Counts normal;
    Counts forcedDone;
};

CCActionInterval* sineMove() { return CCEaseSineInOut::create(CCMoveBy::create(1, ccp(10, 0))); }

// A holder that finds its child done starts it again each frame, stepping it by 0
// and by the overrun: three steps and one query a frame. A sequence updates its
// first child at once, and asks it whether it is done from the next frame on.
const Case kCases[] = {
    {"a repeat for ever run by the manager",
     [](Calls* c) {
         return spy<CCRepeatForever>(c, CCSequence::create(sineMove(), CCRotateBy::create(1, 9), nullptr));
     },
     {10, 0, 10},
     {1, 0, 1}},
    {"a sequence inside a repeat for ever",
     [](Calls* c) { return CCRepeatForever::create(spy<CCSequence>(c, sineMove(), CCRotateBy::create(1, 9))); },
     {10, 10, 10},
     {9, 9, 3}},
    {"a sequence run by the manager",
     [](Calls* c) { return spy<CCSequence>(c, sineMove(), CCRotateBy::create(1, 9)); },
     {10, 10, 10},
     {1, 1, 1}},
    {"an ease inside a sequence",
     [](Calls* c) {
         return CCRepeatForever::create(CCSequence::create(spy<CCEaseSineInOut>(c, CCMoveBy::create(1, ccp(10, 0))),
                                                           CCRotateBy::create(1, 9), nullptr));
     },
     {0, 10, 9},
     {0, 1, 2}},
    {"a move inside an ease",
     [](Calls* c) {
         return CCRepeatForever::create(CCSequence::create(CCEaseSineInOut::create(spy<CCMoveBy>(c, 1.0f, ccp(10, 0))),
                                                           CCRotateBy::create(1, 9), nullptr));
     },
     {0, 10, 0},
     {0, 3, 0}},
    {"a turn inside a sequence",
     [](Calls* c) {
         return CCRepeatForever::create(CCSequence::create(spy<CCRotateBy>(c, 1.0f, 9.0f, 9.0f), sineMove(), nullptr));
     },
     {0, 10, 9},
     {0, 1, 2}},
    {"a turn to inside a sequence",
     [](Calls* c) { return CCSequence::create(spy<CCRotateTo>(c, 1.0f, 90.0f, 90.0f), sineMove(), nullptr); },
     {0, 10, 9},
     {0, 1, 2}},
    {"a move to inside a repeat for ever",
     [](Calls* c) { return CCRepeatForever::create(spy<CCMoveTo>(c, 1.0f, ccp(5, 5))); },
     {10, 10, 10},
     {9, 9, 3}},
    {"a move run by the manager", [](Calls* c) { return spy<CCMoveBy>(c, 1.0f, ccp(5, 5)); }, {10, 10, 10}, {1, 1, 1}},
};

class ActionDirectTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_pManager = new CCActionManager();
        m_pNode = new CCNode();
    }
    void TearDown() override {
        m_pManager->release();
        m_pNode->release();
        CCPoolManager::sharedPoolManager()->getCurReleasePool()->clear();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) m_pManager->update(1.0f / 60);
    }

    CCActionManager* m_pManager = nullptr;
    CCNode* m_pNode = nullptr;
};

TEST_F(ActionDirectTest, EveryOverrideOfASubclassIsCalled) {
    for (const Case& c : kCases) {
        for (const bool bForceDone : {false, true}) {
            Calls calls;
            calls.bForceDone = bForceDone;
            m_pManager->addAction(c.make(&calls), m_pNode, false);
            frames(bForceDone ? 3 : 10);
            const Counts& expected = bForceDone ? c.forcedDone : c.normal;
            EXPECT_EQ(expected.steps, calls.steps) << c.where << (bForceDone ? ", done" : "");
            EXPECT_EQ(expected.updates, calls.updates) << c.where << (bForceDone ? ", done" : "");
            EXPECT_EQ(expected.doneQueries, calls.doneQueries) << c.where << (bForceDone ? ", done" : "");
            m_pManager->removeAllActionsFromTarget(m_pNode);
        }
    }
}

// Holders classify a child when they take it. One given a new child, of a subclass
// where the old one was the engine's own class, must call the new child's overrides.
TEST_F(ActionDirectTest, AHolderGivenANewChildCallsItsOverrides) {
    const struct {
        const char* holder;
        std::function<CCAction*(CCActionInterval*)> giveChild;  // a holder first made around a plain move
    } kHolders[] = {
        {"a repeat for ever",
         [](CCActionInterval* pChild) {
             CCRepeatForever* p = CCRepeatForever::create(CCMoveBy::create(1, ccp(1, 0)));
             p->setInnerAction(pChild);
             return p;
         }},
        {"an ease",
         [](CCActionInterval* pChild) {
             CCEaseSineInOut* p = CCEaseSineInOut::create(CCMoveBy::create(1, ccp(1, 0)));
             p->initWithAction(pChild);
             return p;
         }},
        {"a sequence",
         [](CCActionInterval* pChild) {
             CCSequence* p = CCSequence::createWithTwoActions(CCMoveBy::create(1, ccp(1, 0)), CCDelayTime::create(1));
             p->initWithTwoActions(pChild, CCDelayTime::create(1));
             return p;
         }},
    };
    for (const auto& h : kHolders) {
        Calls calls;
        m_pManager->addAction(h.giveChild(spy<CCMoveBy>(&calls, 1.0f, ccp(1, 0))), m_pNode, false);
        frames(5);
        EXPECT_EQ(5, calls.updates) << h.holder;
        m_pManager->removeAllActionsFromTarget(m_pNode);
    }
}

// Replaces the inner action of its repeat from inside its own update, which drops
// the last reference to itself.
class Replacer : public CCActionInterval {
public:
    static Replacer* create(CCRepeatForever* pOwner) {
        Replacer* p = new Replacer();
        p->initWithDuration(1);
        p->m_pOwner = pOwner;
        p->autorelease();
        return p;
    }
    void update(float) override { m_pOwner->setInnerAction(CCMoveBy::create(0.05f, ccp(1, 0))); }

private:
    CCRepeatForever* m_pOwner = nullptr;
};

TEST_F(ActionDirectTest, AnInnerActionReplacedDuringItsStepIsNotUsedAfterwards) {
    CCRepeatForever* pForever = CCRepeatForever::create(CCMoveBy::create(1, ccp(1, 1)));
    pForever->setInnerAction(Replacer::create(pForever));
    m_pManager->addAction(pForever, m_pNode, false);
    CCPoolManager::sharedPoolManager()->getCurReleasePool()->clear();
    frames(1);
    // The repeat asked the new inner action, which is not done and was not started.
    EXPECT_EQ(nullptr, pForever->getInnerAction()->getOriginalTarget());
    // Once its 0.05 s are stepped, the repeat starts it again, on its own node.
    frames(5);
    EXPECT_EQ(m_pNode, pForever->getInnerAction()->getOriginalTarget());
    m_pManager->removeAllActionsFromTarget(m_pNode);
}

}  // namespace
