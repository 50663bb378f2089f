// Test helpers for the scene graph: a fixture that gives every test a fresh
// director, a script engine that records node events, and a node that records its
// draws, all into one shared log.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NullScriptEngine.h"
#include "base/CCAutoreleasePool.h"
#include "director/CCDirector.h"
#include "kmmath/kmGLMatrix.h"
#include "nodes/CCNode.h"
#include "script/CCScriptSupport.h"

namespace e2dtest {

typedef std::vector<std::string> EventLog;

// Node events as "<tag>:<event>".
class NodeEventEngine : public NullScriptEngine {
public:
    explicit NodeEventEngine(EventLog* pLog) : m_pLog(pLog) {}
    int executeNodeEvent(e2d::CCNode* pNode, int nAction) override {
        static const char* const kNames[] = {"enter", "exit", "enterDone", "exitStart", "cleanup"};
        m_pLog->push_back(std::to_string(pNode->getTag()) + ":" + kNames[nAction]);
        return 0;
    }
    void removeScriptHandler(int nHandler) override { m_vecRemoved.push_back(nHandler); }

    std::vector<int> m_vecRemoved;

private:
    EventLog* m_pLog;
};

// Records "<tag>:draw" when drawn.
class LogNode : public e2d::CCNode {
public:
    static LogNode* create(EventLog* pLog, int tag) {
        LogNode* pNode = new LogNode();
        pNode->m_pLog = pLog;
        pNode->setTag(tag);
        pNode->autorelease();
        return pNode;
    }
    void draw() override { m_pLog->push_back(std::to_string(getTag()) + ":draw"); }

    using e2d::CCNode::m_bTransformDirty;

private:
    EventLog* m_pLog = nullptr;
};

// A fresh director for each test, purged at its end with the pools and matrices.
class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        e2d::CCPoolManager::purgePoolManager();
        m_pDirector = e2d::CCDirector::sharedDirector();
    }
    void TearDown() override {
        if (e2d::CCDirector::hasSharedDirector()) e2d::CCDirector::sharedDirector()->purgeDirector();
        e2d::CCPoolManager::purgePoolManager();
        e2d::CCScriptEngineManager::sharedManager()->setScriptEngine(nullptr);
        kmGLFreeAll();
    }
    // Installs a node-event recording engine; nodes made afterwards report to it.
    NodeEventEngine* installEventEngine() {
        NodeEventEngine* pEngine = new NodeEventEngine(&m_log);
        e2d::CCScriptEngineManager::sharedManager()->setScriptEngine(pEngine);
        return pEngine;
    }
    // Releases what the current autorelease pool holds, as the end of a frame does.
    static void drain() { e2d::CCPoolManager::sharedPoolManager()->getCurReleasePool()->clear(); }
    // One frame of the scheduler (and with it the action manager).
    void stepScheduler(float dt) { m_pDirector->getScheduler()->update(dt); }

    e2d::CCDirector* m_pDirector = nullptr;
    EventLog m_log;
};

}  // namespace e2dtest
