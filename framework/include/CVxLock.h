// A non-recursive mutex with a count of its current holders (0 or 1), taken for
// the extent of a scope through CVxAutoLock around every shared framework structure.
#pragma once
#include <pthread.h>

class CVxLock {
public:
    CVxLock();
    ~CVxLock();  // releases what is still held, then destroys the mutex
    CVxLock(const CVxLock&) = delete;
    CVxLock& operator=(const CVxLock&) = delete;

    void Lock();    // lock, then count one more holder
    void Unlock();  // count one holder less, then unlock
    int GetLockCount() const { return m_nLockCount; }
    // Waits on cond while holding the lock (the holder count drops for the wait);
    // with a deadline, on the condition's clock, returns ETIMEDOUT when it passed.
    int Wait(pthread_cond_t* cond, const struct timespec* deadline = nullptr);

private:
    int m_nLockCount;
    pthread_mutex_t m_mutex;
};

// Holds a CVxLock for the extent of a scope, released on every exit path.
class CVxAutoLock {
public:
    explicit CVxAutoLock(CVxLock& lock) : m_lock(lock) { m_lock.Lock(); }
    ~CVxAutoLock() { m_lock.Unlock(); }
    CVxAutoLock(const CVxAutoLock&) = delete;
    CVxAutoLock& operator=(const CVxAutoLock&) = delete;

private:
    CVxLock& m_lock;
};
