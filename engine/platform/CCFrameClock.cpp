// Frame clocks: the tick call, the real-time loop and the stepped clock.
#include "platform/CCFrameClock.h"

#include <chrono>
#include <cmath>
#include <thread>

#include "platform/CCApplication.h"
#include "platform/CCCommon.h"
#include "platform/CCEGLView.h"

namespace e2d {

namespace {

CCFrameClock* s_pSharedClock = nullptr;

// The stepped clock's time at construction: any fixed, positive time of day.
constexpr double kSteppedClockEpoch = 1000000.0;

}  // namespace

CCFrameClock::~CCFrameClock() {
    if (s_pSharedClock == this) s_pSharedClock = nullptr;
}

CCFrameClock* CCFrameClock::sharedFrameClock() {
    if (!s_pSharedClock) s_pSharedClock = new CCRealTimeFrameClock();
    return s_pSharedClock;
}

void CCFrameClock::setSharedFrameClock(CCFrameClock* pClock) {
    if (pClock == s_pSharedClock) return;
    CCFrameClock* pOld = s_pSharedClock;
    s_pSharedClock = pClock;
    if (pOld) pOld->retire();
}

void CCFrameClock::retire() { delete this; }

int CCFrameClock::intervalForSeconds(double seconds) {
    if (!(seconds * 60 >= 1)) return 1;  // below one refresh, or NaN
    if (seconds * 60 >= 1e6) return 1000000;
    return static_cast<int>(seconds * 60);
}

void CCFrameClock::setAnimationInterval(double seconds) {
    if (std::isnan(seconds) || seconds < 0) CCLog("CCFrameClock: invalid animation interval %f", seconds);
    setInterval(intervalForSeconds(seconds));
}

void CCFrameClock::setInterval(int nInterval) { m_nInterval.store(nInterval < 1 ? 1 : nInterval); }

void CCFrameClock::doCaller() {
    if (CCApplication* pApplication = CCApplication::sharedApplication()) {
        pApplication->tick(kDisplayPeriod);
    } else {
        CCDirector::sharedDirector()->mainLoop();
    }
}

// ===== real time =====

void CCRealTimeFrameClock::startMainLoop() {
    using Clock = std::chrono::steady_clock;
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kDisplayPeriod));
    m_bStop.store(false);
    m_bRunning.store(true);
    Clock::time_point due = Clock::now();
    while (!m_bStop.load()) {
        CCEGLView::pollWindowEvents();
        doCaller();
        if (m_bStop.load()) break;
        due += period * getInterval();
        const Clock::time_point now = Clock::now();
        // Behind by more than a tick (a long frame): keep the period from now on.
        if (due < now) due = now;
        std::this_thread::sleep_until(due);
    }
    m_bRunning.store(false);
    // Replaced while its loop ran (from a tick): it goes now that nothing uses it.
    if (m_bRetired) delete this;
}

void CCRealTimeFrameClock::retire() {
    if (!m_bRunning.load()) {
        delete this;
        return;
    }
    m_bRetired = true;
    stop();
}

// ===== stepped =====

CCSteppedFrameClock::CCSteppedFrameClock() : m_dNow(kSteppedClockEpoch), m_bStarted(false), m_bStopped(false) {
    CCDirector::sharedDirector()->setTimeSource(this);
}

CCSteppedFrameClock::~CCSteppedFrameClock() {
    if (CCDirector::hasSharedDirector() && CCDirector::sharedDirector()->getTimeSource() == this)
        CCDirector::sharedDirector()->setTimeSource(nullptr);
}

void CCSteppedFrameClock::startMainLoop() {
    m_bStarted = true;
    m_bStopped = false;
}

void CCSteppedFrameClock::step() { advance(getInterval() * kDisplayPeriod); }

void CCSteppedFrameClock::advance(double seconds) {
    if (std::isnan(seconds) || seconds < 0) {
        CCLog("CCSteppedFrameClock::advance: invalid time step %f ignored", seconds);
        return;
    }
    m_dNow += seconds;
    if (m_bStopped) return;
    // A director made since (after a purge) reads this clock too.
    CCDirector::sharedDirector()->setTimeSource(this);
    doCaller();
}

bool CCSteppedFrameClock::getTimeOfDay(cc_timeval* pNow) {
    double whole = 0;
    const double fraction = std::modf(m_dNow, &whole);
    pNow->tv_sec = static_cast<time_t>(whole);
    pNow->tv_usec = static_cast<suseconds_t>(std::llround(fraction * 1000000.0));
    if (pNow->tv_usec >= 1000000) {
        pNow->tv_sec += 1;
        pNow->tv_usec -= 1000000;
    }
    return true;
}

}  // namespace e2d
