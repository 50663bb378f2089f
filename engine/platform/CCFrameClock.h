// The frame clock: what calls the application's tick once per display refresh.
// CCRealTimeFrameClock paces a loop on the wall clock at the display period, for
// the client; CCSteppedFrameClock is advanced frame by frame by its caller (tests,
// headless runs) and is also the time the director reads its frame delta from.
#pragma once

#include <atomic>

#include "director/CCDirector.h"

namespace e2d {

class CCFrameClock {
public:
    // Seconds per display refresh.
    static constexpr double kDisplayPeriod = 1.0 / 60;

    virtual ~CCFrameClock();

    // The installed clock; a real-time clock is installed on first use.
    static CCFrameClock* sharedFrameClock();
    // Installs the clock (owned from now on; the previous one is deleted, or, when
    // its loop is running, stopped and deleted as the loop returns). Null removes
    // the current one.
    static void setSharedFrameClock(CCFrameClock* pClock);

    // Starts calling the tick; the real-time clock returns only when stopped.
    virtual void startMainLoop() = 0;
    // Stops calling the tick (safe from inside a tick); startMainLoop starts again.
    virtual void stop() = 0;
    // Display refreshes per tick: seconds x 60, truncated, at least 1.
    void setAnimationInterval(double seconds);
    int getInterval() const { return m_nInterval.load(); }
    void setInterval(int nInterval);

    // Converts an animation interval to display refreshes per tick.
    static int intervalForSeconds(double seconds);

protected:
    // One call: the shared application's tick, or the director's main loop when
    // there is no application.
    void doCaller();
    // The clock is no longer the shared one: deletes it.
    virtual void retire();

    std::atomic<int> m_nInterval{1};
};

// Calls the tick every interval x display period of wall time until stopped.
class CCRealTimeFrameClock : public CCFrameClock {
public:
    // Returns after stop() (from a tick or from another thread).
    void startMainLoop() override;
    void stop() override { m_bStop.store(true); }
    bool isRunning() const { return m_bRunning.load(); }

private:
    // Stops a running loop, which then deletes the clock; deletes an idle one.
    void retire() override;

    std::atomic<bool> m_bStop{false};
    std::atomic<bool> m_bRunning{false};
    bool m_bRetired = false;  // replaced while running
};

// Time stands still until the caller steps it; each step is one tick.
class CCSteppedFrameClock : public CCFrameClock, public CCTimeSource {
public:
    // Starts at a fixed time of day; becomes the director's time source.
    CCSteppedFrameClock();
    // Stops being the director's time source.
    ~CCSteppedFrameClock() override;

    // Marks the loop started (and not stopped); ticks happen only in step and advance.
    void startMainLoop() override;
    // After this, step and advance move the time without a tick until started again.
    void stop() override { m_bStopped = true; }
    // One tick after interval x display period of time.
    void step();
    // One tick after the given time.
    void advance(double seconds);
    // The virtual time in seconds.
    double now() const { return m_dNow; }
    bool isStarted() const { return m_bStarted; }

    bool getTimeOfDay(cc_timeval* pNow) override;

private:
    double m_dNow;
    bool m_bStarted;
    bool m_bStopped;
};

}  // namespace e2d
