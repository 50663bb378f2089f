// CCTimer: the countdown and repeat rules of one timed callback.
#include "director/CCDirector.h"
#include "director/CCScheduler.h"
#include "script/CCScriptSupport.h"

namespace e2d {

CCTimer::CCTimer()
    : m_pTarget(nullptr),
      m_pfnSelector(nullptr),
      m_fElapsed(-1),
      m_fInterval(0),
      m_nScriptHandler(0),
      m_bRunForever(false),
      m_bUseDelay(false),
      m_bSteady(false),
      m_uTimesExecuted(0),
      m_uRepeat(0),
      m_fDelay(0) {}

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
    m_fElapsed = -1;
    m_bSteady = false;
    m_fInterval = fSeconds;
    return true;
}

bool CCTimer::initWithTarget(CCObject* pTarget, SEL_SCHEDULE pfnSelector) {
    return initWithTarget(pTarget, pfnSelector, 0, kCCRepeatForever, 0.0f);
}

bool CCTimer::initWithTarget(CCObject* pTarget, SEL_SCHEDULE pfnSelector, float fSeconds, unsigned int nRepeat,
                             float fDelay) {
    m_pTarget = pTarget;
    m_pfnSelector = pfnSelector;
    m_fElapsed = -1;
    m_bSteady = false;
    m_fInterval = fSeconds;
    m_fDelay = fDelay;
    m_bUseDelay = fDelay > 0.0f;
    m_uRepeat = nRepeat;
    m_bRunForever = nRepeat == kCCRepeatForever;
    return true;
}

void CCTimer::fireScriptHandler() {
    if (CCScriptEngineProtocol* pEngine = CCScriptEngineManager::sharedManager()->getScriptEngine())
        pEngine->executeSchedule(m_nScriptHandler, m_fElapsed);
}

void CCTimer::updateUnsteady(float dt) {
    if (m_fElapsed == -1) {
        m_fElapsed = 0;
        m_uTimesExecuted = 0;
        m_bSteady = isSteady();
        return;
    }
    m_fElapsed += dt;
    if (m_bRunForever && !m_bUseDelay) {
        if (m_fElapsed >= m_fInterval) {
            fire();
            m_fElapsed = 0;
        }
        m_bSteady = isSteady();  // the callback may have set the timer up anew
        return;
    }
    updateCounted();
}

void CCTimer::updateCounted() {
    if (m_bUseDelay) {
        if (m_fElapsed >= m_fDelay) {
            fire();
            m_fElapsed -= m_fDelay;
            ++m_uTimesExecuted;
            m_bUseDelay = false;
        }
    } else if (m_fElapsed >= m_fInterval) {
        fire();
        m_fElapsed = 0;
        ++m_uTimesExecuted;
    }
    m_bSteady = isSteady();
    // Spent: the director's scheduler removes the target's timer for this selector.
    // A script timer names no target, so its request would be ignored: it runs until
    // its script entry goes, and asks nothing (no director is made for it).
    if (!m_bRunForever && m_uTimesExecuted > m_uRepeat && m_pTarget && m_pfnSelector) {
        if (CCScheduler* pScheduler = CCDirector::sharedDirector()->getScheduler())
            pScheduler->unscheduleSelector(m_pfnSelector, m_pTarget);
    }
}

}  // namespace e2d
