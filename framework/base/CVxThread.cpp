// The worker thread: creation, the pass loop and the state changes.
#include "base/CVxThread.h"

#include <time.h>

#include "IVxMemery.h"
#include "VxLog.h"

// ---- creation and destruction ----

IVxThread* IVxThread::Create(IVxThreadListener* pListener, bool bSuspend, int nWorkInterval) {
    IF_NOT(pListener) return nullptr;
    CVxThread* pThread = VX_NEW(CVxThread);
    IF_NOT(pThread) return nullptr;
    IF_NOT(pThread->Init( pListener, bSuspend, nWorkInterval )) {
        VX_DELETE(pThread);
        return nullptr;
    }
    pListener->OnThreadCreate(pThread);
    return pThread;
}

void IVxThread::Destroy(IVxThread* pThread) {
    CVxThread* pThreadReal = static_cast<CVxThread*>(pThread);
    IF_NOT(pThreadReal) return;
    pThreadReal->Stop();
    if (pThreadReal->GetListener()) pThreadReal->GetListener()->OnThreadExit(pThreadReal);
    VX_DELETE(pThreadReal);
}

CVxThread::CVxThread()
    : m_ucState(STATE_STOPPED), m_nWorkInterval(500), m_thread(), m_bStarted(false), m_uStopSignals(0), m_bStoppedSuspended(false), m_bWakePending(false),
      m_pListener(nullptr) {
    pthread_cond_init(&m_condResume, nullptr);
    pthread_condattr_t attr;
    pthread_condattr_init(&attr);
    pthread_condattr_setclock(&attr, CLOCK_MONOTONIC);
    pthread_cond_init(&m_condInterval, &attr);
    pthread_condattr_destroy(&attr);
}

CVxThread::~CVxThread() {
    pthread_cond_destroy(&m_condResume);
    pthread_cond_destroy(&m_condInterval);
}

bool CVxThread::Init(IVxThreadListener* pListener, bool bSuspend, int nWorkInterval) {
    {
        CVxAutoLock guard(m_lock);
        m_pListener = pListener;
        m_ucState = bSuspend ? STATE_SUSPENDED : STATE_RUNNING;
        m_nWorkInterval = nWorkInterval;
    }
    int rc = pthread_create(&m_thread, nullptr, &CVxThread::ThreadEntry, this);
    if (rc != 0) {
        WriteLog("VxThread: Create Thread Error! Error Code:%d.", rc);
        CVxAutoLock guard(m_lock);
        m_ucState = STATE_STOPPED;
        return false;
    }
    m_bStarted = true;
    return true;
}

void CVxThread::Stop() {
    {
        CVxAutoLock guard(m_lock);
        m_bStoppedSuspended = m_ucState == STATE_SUSPENDED;
        m_ucState = STATE_STOPPED;
        ++m_uStopSignals;
        pthread_cond_signal(&m_condResume);
        pthread_cond_signal(&m_condInterval);
    }
    if (m_bStarted) pthread_join(m_thread, nullptr);
    m_bStarted = false;
}

// ---- the worker ----

void* CVxThread::ThreadEntry(void* self) {
    static_cast<CVxThread*>(self)->WorkLoop();
    return nullptr;
}

void CVxThread::WorkLoop() {
    while (RunPass()) {
    }
}

bool CVxThread::RunPass() {
    {
        CVxAutoLock guard(m_lock);
        while (m_ucState == STATE_SUSPENDED) m_lock.Wait(&m_condResume);
        // A worker stopped while suspended waits out one interval before its last pass.
        // One stopped while running, but between two passes, goes to its last pass at
        // once, as it would had the stop found it waiting: Destroy never waits a whole
        // interval for it.
        const bool bStoppedRunning = m_ucState == STATE_STOPPED && !m_bStoppedSuspended;
        if (m_nWorkInterval > 0 && !bStoppedRunning) WaitInterval();
        m_bWakePending = false;
    }
    if (m_pListener) m_pListener->OnThreadRun(this);
    CVxAutoLock guard(m_lock);
    return m_ucState != STATE_STOPPED;
}

// Waits one interval on the monotonic clock. A Wake ends it, also one given while
// the worker was busy (it is kept until then); a stop ends it only when signalled
// during the wait.
// Called under m_lock.
void CVxThread::WaitInterval() {
    if (m_bWakePending) return;
    struct timespec deadline;
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    long long ns = (long long)deadline.tv_nsec + (long long)m_nWorkInterval * 1000000LL;
    deadline.tv_sec += (time_t)(ns / 1000000000LL);
    deadline.tv_nsec = (long)(ns % 1000000000LL);
    const unsigned uStops = m_uStopSignals;
    while (!m_bWakePending && uStops == m_uStopSignals) {
        if (m_lock.Wait(&m_condInterval, &deadline) != 0) break;  // deadline passed
    }
}

// ---- state changes ----

void CVxThread::Resume() {
    CVxAutoLock guard(m_lock);
    if (m_ucState != STATE_SUSPENDED) return;
    m_ucState = STATE_RUNNING;
    pthread_cond_signal(&m_condResume);
}

void CVxThread::Suspend() {
    CVxAutoLock guard(m_lock);
    if (m_ucState == STATE_RUNNING) m_ucState = STATE_SUSPENDED;
}

void CVxThread::Wake() {
    CVxAutoLock guard(m_lock);
    // A stopping worker stays stopped (Destroy is joining it); a suspended one is
    // released as well, so Wake never leaves it blocked.
    if (m_ucState == STATE_STOPPED) return;
    if (m_ucState == STATE_SUSPENDED) pthread_cond_signal(&m_condResume);
    m_ucState = STATE_RUNNING;
    m_bWakePending = true;
    pthread_cond_signal(&m_condInterval);
}

bool CVxThread::IsSuspended() {
    CVxAutoLock guard(m_lock);
    return m_ucState == STATE_SUSPENDED;
}
