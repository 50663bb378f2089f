// The countdown rules of a timed callback: when it fires, what it passes, when its
// repeats are spent. Shared by CCTimer and the scheduler's own timer slots.
#pragma once

namespace e2d {

// Repeat count meaning "until unscheduled".
constexpr unsigned int kCCRepeatForever = 0xFFFFFFFEu;

struct CCTimerCountdown {
    float elapsed = -1;  // seconds since the last firing; -1 before the first step
    float interval = 0;
    float delay = 0;  // before the first firing
    unsigned int timesExecuted = 0;
    unsigned int repeat = 0;  // extra firings after the first
    bool runForever = false;
    bool useDelay = false;  // the first delay is still pending
    // Started, repeating forever and no delay pending: step's short path.
    bool steady = false;

    // nRepeat extra firings after the first (kCCRepeatForever: no limit); fDelay
    // seconds before the first. Not started.
    void reset(float fInterval, unsigned int nRepeat, float fDelay) {
        elapsed = -1;
        steady = false;
        interval = fInterval;
        delay = fDelay;
        useDelay = fDelay > 0.0f;
        repeat = nRepeat;
        runForever = nRepeat == kCCRepeatForever;
    }

    // Adds dt and fires when due. fire(elapsed) calls out and returns the countdown
    // to go on with: the callback may have ended this one (its caller then hands a
    // copy, so nothing the callback freed is written) or set it up anew. True when
    // the repeats are spent: the caller asks for the timer's removal.
    template <class Fire>
    bool step(float dt, Fire&& fire) {
        if (steady) {
            elapsed += dt;
            if (elapsed >= interval) {
                fire(elapsed)->elapsed = 0;
            } else if (elapsed == -1) {
                steady = false;  // reads as never stepped, as it would on the long path
            }
            return false;
        }
        return stepUnsteady(dt, fire);
    }

private:
    bool isSteady() const { return elapsed != -1 && runForever && !useDelay; }

    // The first step, a pending delay or a limited repeat count.
    template <class Fire>
    bool stepUnsteady(float dt, Fire& fire) {
        if (elapsed == -1) {
            elapsed = 0;
            timesExecuted = 0;
            steady = isSteady();
            return false;
        }
        elapsed += dt;
        CCTimerCountdown* pNow = this;
        if (runForever && !useDelay) {
            if (elapsed >= interval) {
                pNow = fire(elapsed);
                pNow->elapsed = 0;
            }
            pNow->steady = pNow->isSteady();
            return false;
        }
        if (useDelay) {
            if (elapsed >= delay) {
                pNow = fire(elapsed);
                pNow->elapsed -= pNow->delay;
                ++pNow->timesExecuted;
                pNow->useDelay = false;
            }
        } else if (elapsed >= interval) {
            pNow = fire(elapsed);
            pNow->elapsed = 0;
            ++pNow->timesExecuted;
        }
        pNow->steady = pNow->isSteady();
        return !pNow->runForever && pNow->timesExecuted > pNow->repeat;
    }
};

}  // namespace e2d
