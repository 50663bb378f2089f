// Frame pacing: the logic tick keeps its phase on a grid of whole intervals, a frame
// follows at least one tick, and the thread sleeps until the next of the two is due.
// Time differences are taken as unsigned 32-bit values, so the pacing goes on
// unchanged when the millisecond clock wraps.
#include "pacing/CFramePacer.h"

namespace {

// now - base as an unsigned distance (right across a wrap of the clock).
inline uint32_t Since(uint32_t uNow, uint32_t uBase) { return uNow - uBase; }

// The base moved up by whole intervals to the last grid point at or before now.
inline uint32_t RoundDown(uint32_t uNow, uint32_t uBase, int nInterval) {
    const uint32_t uStep = nInterval > 1 ? static_cast<uint32_t>(nInterval) : 1u;
    return uNow - Since(uNow, uBase) % uStep;
}

// Seconds from now until base + interval (negative when past), wrap-safe.
inline double SecondsUntil(uint32_t uBase, int nInterval, uint32_t uNow) {
    const int32_t nMs = static_cast<int32_t>(uBase + static_cast<uint32_t>(nInterval) - uNow);
    return nMs / 1000.0;
}

}  // namespace

void CFramePacer::Tick(double dDuration) {
    const uint32_t uNow1 = m_host.NowMs();
    const int nLogicInterval = LogicIntervalMs(m_host.LogicFps());

    if (Since(uNow1, m_state.uLastLogicMs) >= static_cast<uint32_t>(nLogicInterval)) {
        m_host.LogicTick();
        m_state.uLastLogicMs = RoundDown(uNow1, m_state.uLastLogicMs, nLogicInterval);
        m_state.bRenderPending = true;
    }

    const uint32_t uNow2 = m_host.NowMs();
    int nDrawInterval = m_host.DrawInterval();
    if (nDrawInterval < 0) nDrawInterval = 0;
    if (m_state.bRenderPending &&
        (nDrawInterval == 0 || Since(uNow2, m_state.uLastRenderMs) >= static_cast<uint32_t>(nDrawInterval))) {
        m_host.DrawFrame();
        m_state.uLastRenderMs = RoundDown(uNow2, m_state.uLastRenderMs, nDrawInterval);
        m_state.bRenderPending = false;
    }

    const uint32_t uNow3 = m_host.NowMs();
    const double dSpent = Since(uNow3, uNow1) / 1000.0;
    const double dRemaining = dDuration - dSpent;
    const double dToTick = SecondsUntil(m_state.uLastLogicMs, nLogicInterval, uNow3);
    const double dToDraw = SecondsUntil(m_state.uLastRenderMs, nDrawInterval, uNow3);
    double dWait = dToTick < dToDraw ? dToTick : dToDraw;
    if (dRemaining > 0) dWait -= dRemaining;
    if (dWait > 0 && dWait < nLogicInterval / 1000.0) m_host.Sleep(dWait);
}
