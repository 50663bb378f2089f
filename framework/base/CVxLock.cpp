// CVxLock: the framework mutex with its holder count.
#include "CVxLock.h"

CVxLock::CVxLock() : m_nLockCount(0) { pthread_mutex_init(&m_mutex, nullptr); }

// Before the mutex is destroyed, it is unlocked once for each hold still counted.
CVxLock::~CVxLock() {
    while (m_nLockCount > 0) {
        --m_nLockCount;
        pthread_mutex_unlock(&m_mutex);
    }
    pthread_mutex_destroy(&m_mutex);
}

void CVxLock::Lock() {
    pthread_mutex_lock(&m_mutex);
    ++m_nLockCount;
}

void CVxLock::Unlock() {
    --m_nLockCount;
    pthread_mutex_unlock(&m_mutex);
}

// The caller holds the lock. The count drops while the wait gives up the mutex, and rises once the
// wait has retaken it. The deadline is absolute, and null waits without a limit.
int CVxLock::Wait(pthread_cond_t* cond, const struct timespec* deadline) {
    --m_nLockCount;
    int rc = deadline ? pthread_cond_timedwait(cond, &m_mutex, deadline) : pthread_cond_wait(cond, &m_mutex);
    ++m_nLockCount;
    return rc;
}
