// CVxThread: the worker thread behind IVxThread, its state and two conditions
// guarded by one CVxLock; interval deadlines run on the monotonic clock.
#pragma once
#include <pthread.h>

#include "CVxLock.h"
#include "IVxThread.h"

class CVxThread : public IVxThread {
public:
    enum State : unsigned char { STATE_STOPPED = 0, STATE_RUNNING = 1, STATE_SUSPENDED = 2 };

    CVxThread();
    ~CVxThread() override;  // destroys the conditions; the worker must have ended

    // Stores the listener, state and interval and starts the system thread.
    bool Init(IVxThreadListener* pListener, bool bSuspend, int nWorkInterval);
    // Stops the worker and waits for it to end (its current pass completes).
    void Stop();
    IVxThreadListener* GetListener() const { return m_pListener; }

    void Resume() override;
    void Suspend() override;
    void Wake() override;
    bool IsSuspended() override;

private:
    static void* ThreadEntry(void* self);
    void WorkLoop();
    bool RunPass();  // one pass; false once the state is stopped
    void WaitInterval();

    unsigned char m_ucState;
    int m_nWorkInterval;
    CVxLock m_lock;
    pthread_t m_thread;
    bool m_bStarted;
    pthread_cond_t m_condResume;
    pthread_cond_t m_condInterval;
    unsigned m_uStopSignals;   // counts stops, so a spurious return is told apart
    bool m_bStoppedSuspended;  // the stop found the worker suspended
    bool m_bWakePending;       // a Wake not yet consumed by a pass: the next wait is skipped
    IVxThreadListener* m_pListener;
};
