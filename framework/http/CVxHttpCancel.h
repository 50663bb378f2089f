// The cancel signal of one HTTP worker: a flag plus an event descriptor, so that a
// worker blocked in a socket wait or a host lookup wakes the moment it is raised.
#pragma once
#include <atomic>

class CVxHttpCancel {
public:
    CVxHttpCancel();   // opens the event descriptor (without one, waits look at the flag every 100 ms)
    ~CVxHttpCancel();  // closes it; no wait may still be using it

    // Any thread: raises the signal for good; every current and later wait returns at once.
    void Raise();
    bool IsRaised() const { return m_bRaised.load(std::memory_order_acquire); }

    // Waits up to waitMs for the events on fd (negative: none) or the signal; fd's
    // poll revents, or 0 when the time ran out or the signal was raised.
    int Wait(int fd, short events, unsigned waitMs) const;

private:
    CVxHttpCancel(const CVxHttpCancel&) = delete;
    CVxHttpCancel& operator=(const CVxHttpCancel&) = delete;

    std::atomic<bool> m_bRaised;
    int m_nEventFd;  // readable once raised; -1 when it could not be opened
};
