// Worker threads: a system thread that calls its listener once per pass, with a
// fixed interval between passes, and that can be suspended, resumed, woken and stopped.
#pragma once

class IVxThread;

// Callbacks of a worker thread; the listener is not owned by the thread.
class IVxThreadListener {
public:
    virtual void OnThreadCreate(IVxThread* pThread) = 0;  // creating thread, once after start
    virtual void OnThreadRun(IVxThread* pThread) = 0;     // worker thread, once per pass
    virtual void OnThreadExit(IVxThread* pThread) = 0;    // destroying thread, once after the end

protected:
    ~IVxThreadListener() {}
};

class IVxThread {
public:
    virtual void Resume() = 0;   // suspended -> running, releasing the worker
    virtual void Suspend() = 0;  // running -> suspended, from the next pass on
    virtual void Wake() = 0;     // -> running, ending the current interval wait
    virtual bool IsSuspended() = 0;
    virtual ~IVxThread() {}

    // Starts a worker (suspended when bSuspend) passing every nWorkInterval ms; NULL on failure.
    static IVxThread* Create(IVxThreadListener* pListener, bool bSuspend, int nWorkInterval);
    // Stops the worker, joins it, calls OnThreadExit and frees the thread. Not from the worker.
    static void Destroy(IVxThread* pThread);
};
