// Call-back actions: methods and script handlers called from sequences, handler
// copies and their release, and the call-back family's type id.
#include <algorithm>

#include "../nodes/SceneTestEnv.h"
#include "actions/CCActionCallFunc.h"
#include "actions/CCActionComposite.h"

using namespace e2d;
using e2dtest::EventLog;

namespace {

// Records call-back events and handler traffic; a copy's handler is the old one + 100.
class CallEngine : public e2dtest::NullScriptEngine {
public:
    explicit CallEngine(EventLog* pLog) : m_pLog(pLog) {}
    int executeCallFuncActionEvent(CCCallFunc* pAction, CCObject* pTarget) override {
        // Each call is logged as its handler number, plus the node's tag when a target is given,
        // so handler 4 on the node tagged 7 logs "script 4 node 7".
        m_pLog->push_back("script " + std::to_string(pAction->getScriptHandler()) +
                          (pTarget ? " node " + std::to_string(static_cast<CCNode*>(pTarget)->getTag()) : ""));
        return 0;
    }
    // A copy's handler comes from here: handler 8 becomes 108, while 99 gets -1, which the copy
    // test expects to leave the copy with handler 0.
    int reallocateScriptHandler(int nHandler) override { return nHandler == 99 ? -1 : nHandler + 100; }
    // Logging each removal lets the copy test count which handlers were released.
    void removeScriptHandler(int nHandler) override { m_pLog->push_back("removed " + std::to_string(nHandler)); }

private:
    EventLog* m_pLog;
};

class Receiver : public CCObject {
public:
    explicit Receiver(EventLog* pLog) : m_pLog(pLog) {}
    void called() { m_pLog->push_back("method"); }
    // Logs the tag of the node passed in, in the same form as the script log, so method and script
    // cases compare alike.
    void calledWith(CCNode* pNode) { m_pLog->push_back("method node " + std::to_string(pNode->getTag())); }

private:
    EventLog* m_pLog;
};

class CallFuncTest : public e2dtest::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // The engine is installed before any action is made, so every handler created in a test is
        // reallocated and removed through CallEngine.
        CCScriptEngineManager::sharedManager()->setScriptEngine(new CallEngine(&m_log));
        m_receiver = new Receiver(&m_log);
        // Made with new rather than create, so drain cannot free it mid-test; tag 7 appears in
        // every node log line, and onEnter lets its actions run.
        m_node = new CCNode();
        m_node->init();
        m_node->setTag(7);
        m_node->onEnter();
    }
    void TearDown() override {
        m_node->onExit();
        m_node->release();
        m_receiver->release();
        // Node and receiver are released first, then drain frees the autoreleased actions, whose
        // handler removals run before SceneTest::TearDown.
        drain();
        SceneTest::TearDown();
    }
    EventLog runFrames(CCAction* action, int frames) {
        m_log.clear();
        m_node->runAction(action);
        // Each frame is 0.5 s; the log is cleared before runAction, so the result holds only this
        // action's events.
        for (int i = 0; i < frames; ++i) stepScheduler(0.5f);
        return m_log;
    }

    Receiver* m_receiver = nullptr;
    CCNode* m_node = nullptr;
};

TEST_F(CallFuncTest, CallsReachMethodsAndScripts) {
    struct Case {
        const char* name;
        std::function<CCAction*()> make;
        EventLog expected;
    };
    const Case cases[] = {
        {"method", [&] { return CCCallFunc::create(m_receiver, callfunc_selector(Receiver::called)); }, {"method"}},
        {"script, no argument", [] { return CCCallFunc::create(3); }, {"script 3"}},
        {"method with the node",
         [&] { return CCCallFuncN::create(m_receiver, callfuncN_selector(Receiver::calledWith)); },
         {"method node 7"}},
        {"script with the node", [] { return CCCallFuncN::create(4); }, {"script 4 node 7"}},
    };
    // One frame is enough for each of these one-shot calls; drain then frees the actions they
    // left.
    for (const Case& c : cases) EXPECT_EQ(c.expected, runFrames(c.make(), 1)) << c.name;
    drain();

    // Both a method and a script: the method first.
    CCCallFunc* both = CCCallFunc::create(m_receiver, callfunc_selector(Receiver::called));
    // Started by hand and executed directly, outside the manager; the log is cleared first, so it
    // holds only what execute produced.
    both->startWithTarget(m_node);
    m_log.clear();
    both->execute();
    EXPECT_EQ((EventLog{"method"}), m_log);
}

TEST_F(CallFuncTest, SequenceCallsAfterTheMove) {
    CCSequence* seq = CCSequence::create(CCDelayTime::create(1), CCCallFuncN::create(5), nullptr);
    // The first frame counts no time, so after two 0.5 s frames the 1 s delay has run only 0.5 s
    // and nothing is called; the third frame completes it and calls handler 5 on the node.
    EXPECT_EQ((EventLog{}), runFrames(seq, 2));
    stepScheduler(0.5f);
    EXPECT_EQ((EventLog{"script 5 node 7"}), m_log);
}

TEST_F(CallFuncTest, CopiesOwnTheirHandlers) {
    m_log.clear();
    CCCallFuncN* source = CCCallFuncN::create(8);
    source->setTag(2);
    CCCallFuncN* copy = static_cast<CCCallFuncN*>(source->copy());
    // The copy's handler is 8 reallocated by CallEngine to 108; the reverse is expected to carry a
    // reallocated handler as well.
    EXPECT_EQ(108, copy->getScriptHandler());
    EXPECT_EQ(2, copy->getTag());
    CCCallFunc* reversed = static_cast<CCCallFunc*>(source->reverse());
    EXPECT_EQ(108, reversed->getScriptHandler());
    copy->release();
    // Releasing the copy alone removes its handler at once.
    EXPECT_EQ((EventLog{"removed 108"}), m_log);
    drain();
    // drain releases the source and the reverse; the log is sorted so the order in which the pool
    // frees them plays no part in the check.
    std::sort(m_log.begin(), m_log.end());
    EXPECT_EQ((EventLog{"removed 108", "removed 108", "removed 8"}), m_log);

    // A handler the engine no longer holds gives the copy none.
    CCCallFunc* stale = static_cast<CCCallFunc*>(CCCallFunc::create(99)->copy());
    // Handler 99 is reallocated to -1, and the copy is expected to hold 0 instead.
    EXPECT_EQ(0, stale->getScriptHandler());
    stale->release();
}

TEST_F(CallFuncTest, TypeIdIsTheFamilysHash) {
    CCCallFuncN* a = CCCallFuncN::create(1);
    CCCallFuncN* b = CCCallFuncN::create(m_receiver, callfuncN_selector(Receiver::calledWith));
    // The expected value is pinned as a constant; a script-built and a method-built CCCallFuncN
    // share it, and it is the same on each call.
    EXPECT_EQ(0x5b48de04u, a->getClassTypeInfo());
    EXPECT_EQ(a->getClassTypeInfo(), b->getClassTypeInfo());
    EXPECT_EQ(a->getClassTypeInfo(), a->getClassTypeInfo());
}

}  // namespace
