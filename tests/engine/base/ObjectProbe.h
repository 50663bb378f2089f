// Test helpers for engine objects: an object that records its destruction,
// and a fixture that drains and drops the pools after each test.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "base/CCAutoreleasePool.h"
#include "base/CCObject.h"

namespace e2dtest {

// Appends its tag to a log when destroyed; copyable through copyWithZone.
class Probe : public e2d::CCObject {
public:
    Probe(int nTag, std::vector<int>* pLog) : m_nTag(nTag), m_pLog(pLog) {}
    ~Probe() override {
        if (m_pLog != nullptr) {
            m_pLog->push_back(m_nTag);
        }
    }
    e2d::CCObject* copyWithZone(e2d::CCZone*) override { return new Probe(m_nTag + 1000, m_pLog); }
    bool isEqual(const e2d::CCObject* p) override {
        const Probe* pOther = dynamic_cast<const Probe*>(p);
        return pOther != nullptr && pOther->m_nTag == m_nTag;
    }
    unsigned int autoReleaseCount() const { return m_uAutoReleaseCount; }

    int m_nTag;
    std::vector<int>* m_pLog;
};

// Every test starts and ends without a pool manager.
class PoolTest : public ::testing::Test {
protected:
    void SetUp() override { e2d::CCPoolManager::purgePoolManager(); }
    void TearDown() override { e2d::CCPoolManager::purgePoolManager(); }

    // The frame drain: pops the current pool.
    static void drain() { e2d::CCPoolManager::sharedPoolManager()->pop(); }
};

}  // namespace e2dtest
