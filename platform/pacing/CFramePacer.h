// CFramePacer: on every display refresh, decides whether the shell's logic tick runs,
// whether a frame is drawn, and how long the main thread sleeps. It reads its clock,
// rates and actions through IFramePacerHost, so tests drive it with a fake clock.
#pragma once

#include <stdint.h>

// What the pacer drives; AppDelegate answers with the framework clock, the shell
// facade and the director.
class IFramePacerHost {
public:
    // The millisecond clock (wraps at 2^32).
    virtual uint32_t NowMs() = 0;
    // Logic ticks per second; 0 without a shell.
    virtual int LogicFps() = 0;
    // Milliseconds between drawn frames; 0 draws after every tick.
    virtual int DrawInterval() = 0;
    // One logic tick of the shell.
    virtual void LogicTick() = 0;
    // One pass of the director's main loop.
    virtual void DrawFrame() = 0;
    // Blocks the calling thread for the time given.
    virtual void Sleep(double dSeconds) = 0;

protected:
    ~IFramePacerHost() {}
};

// The pacer's time bases: the last tick and the last frame, each rounded down to
// its grid, and whether a tick ran since the last frame.
struct FramePacerState {
    uint32_t uLastLogicMs = 0;
    uint32_t uLastRenderMs = 0;
    bool bRenderPending = false;
};

class CFramePacer {
public:
    explicit CFramePacer(IFramePacerHost& host) : m_host(host) {}

    // One display refresh lasting dDuration seconds: tick, draw, sleep as due.
    // Three clock readings, no allocation.
    void Tick(double dDuration);

    const FramePacerState& GetState() const { return m_state; }
    void SetState(const FramePacerState& state) { m_state = state; }

    // Milliseconds between logic ticks for a rate: 1000 / fps, 0 for a rate of 0 or less.
    static int LogicIntervalMs(int nFps) { return nFps > 0 ? 1000 / nFps : 0; }

private:
    IFramePacerHost& m_host;
    FramePacerState m_state;
};
