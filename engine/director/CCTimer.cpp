// CCTimer: the countdown and repeat rules of one timed callback.
#include "director/CCDirector.h"
#include "director/CCScheduler.h"
#include "script/CCScriptSupport.h"

namespace e2d {

CCTimer::CCTimer() : m_pTarget(nullptr), m_pfnSelector(nullptr), m_nScriptHandler(0) {}

CCTimer::~CCTimer() {
    if (m_nScriptHandler == 0) return;
    if (CCScriptEngineProtocol* pEngine = CCScriptEngineManager::sharedManager()->getScriptEngine())
        pEngine->removeScriptHandler(m_nScriptHandler);
}

CCTimer* CCTimer::timerWithTarget(CCObject* pTarget, SEL_SCHEDULE pfnSelector) {
    return timerWithTarget(pTarget, pfnSelector, 0);
}

CCTimer* CCTimer::timerWithTarget(CCObject* pTarget, SEL_SCHEDULE pfnSelector, float fSeconds) {
    CCTimer* pTimer = new CCTimer();
    pTimer->initWithTarget(pTarget, pfnSelector, fSeconds, kCCRepeatForever, 0.0f);
    pTimer->autorelease();
    return pTimer;
}

CCTimer* CCTimer::timerWithScriptHandler(int nHandler, float fSeconds) {
    CCTimer* pTimer = new CCTimer();
    pTimer->initWithScriptHandler(nHandler, fSeconds);
    pTimer->autorelease();
    return pTimer;
}

bool CCTimer::initWithScriptHandler(int nHandler, float fSeconds) {
    m_nScriptHandler = nHandler;
    m_count.elapsed = -1;
    m_count.steady = false;
    m_count.interval = fSeconds;
    return true;
}

bool CCTimer::initWithTarget(CCObject* pTarget, SEL_SCHEDULE pfnSelector) {
    return initWithTarget(pTarget, pfnSelector, 0, kCCRepeatForever, 0.0f);
}

bool CCTimer::initWithTarget(CCObject* pTarget, SEL_SCHEDULE pfnSelector, float fSeconds, unsigned int nRepeat,
                             float fDelay) {
    m_pTarget = pTarget;
    m_pfnSelector = pfnSelector;
    m_count.reset(fSeconds, nRepeat, fDelay);
    return true;
}

void CCTimer::fire() {
    if (m_pTarget && m_pfnSelector) (m_pTarget->*m_pfnSelector)(m_count.elapsed);
    if (m_nScriptHandler == 0) return;
    if (CCScriptEngineProtocol* pEngine = CCScriptEngineManager::sharedManager()->getScriptEngine())
        pEngine->executeSchedule(m_nScriptHandler, m_count.elapsed);
}

void CCTimer::update(float dt) {
    // The callback may set this timer up anew: the countdown goes on with what it set.
    const bool bSpent = m_count.step(dt, [this](float) {
        fire();
        return &m_count;
    });
    // Spent: the director's scheduler removes the target's timer for this selector.
    // A script timer names no target, so its request would be ignored: it runs until
    // its script entry goes, and asks nothing (no director is made for it).
    if (bSpent && m_pTarget && m_pfnSelector) {
        if (CCScheduler* pScheduler = CCDirector::sharedDirector()->getScheduler())
            pScheduler->unscheduleSelector(m_pfnSelector, m_pTarget);
    }
}

}  // namespace e2d
