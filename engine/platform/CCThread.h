// CCThread: what a worker thread (the texture loader) keeps while it runs
// platform code. This host's image and text libraries need no per-thread
// release pool, so the pool here only marks that one was asked for.
#pragma once

namespace e2d {

class CCThread {
public:
    CCThread() = default;
    ~CCThread() = default;
    // Makes the thread's pool; kept until the CCThread ends.
    void createAutoreleasePool() { m_bHasPool = true; }
    bool hasAutoreleasePool() const { return m_bHasPool; }

private:
    bool m_bHasPool = false;
};

}  // namespace e2d
