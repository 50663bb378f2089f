// Cancellable host lookup: a detached helper thread per lookup, and a state shared by
// reference count between the helper and the waiting worker.
#include "http/VxHostLookup.h"

#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <new>

#include "http/CVxHttpCancel.h"

namespace {

// Shared by the helper and the waiter; the last of the two to let go frees it.
struct CLookupState {
    VxHostResolveFunc pfnResolve;
    std::string strHost;
    std::atomic<unsigned> uAddr{0};
    std::atomic<int> nRefs{2};
    int nDoneFd = -1;  // readable once uAddr holds the answer

    void Release() {
        if (nRefs.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
        if (nDoneFd >= 0) close(nDoneFd);
        delete this;
    }
};

void* RunLookup(void* p) {
    CLookupState* s = static_cast<CLookupState*>(p);
    s->uAddr.store(s->pfnResolve(s->strHost.c_str()), std::memory_order_release);
    uint64_t one = 1;
    while (write(s->nDoneFd, &one, sizeof(one)) < 0 && errno == EINTR) {}
    s->Release();
    return nullptr;
}

bool StartHelper(CLookupState* s) {
    pthread_attr_t attr;
    if (pthread_attr_init(&attr) != 0) return false;
    pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
    pthread_t thread;
    bool ok = pthread_create(&thread, &attr, &RunLookup, s) == 0;
    pthread_attr_destroy(&attr);
    return ok;
}

}  // namespace

unsigned VxHostLookup(VxHostResolveFunc pfnResolve, const std::string& host, const CVxHttpCancel& cancel) {
    if (cancel.IsRaised()) return 0;
    CLookupState* s = new (std::nothrow) CLookupState;
    if (!s) return pfnResolve(host.c_str());
    s->pfnResolve = pfnResolve;
    s->strHost = host;
    s->nDoneFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (s->nDoneFd < 0 || !StartHelper(s)) {
        s->nRefs.store(1);
        s->Release();
        return pfnResolve(host.c_str());
    }
    unsigned addr = 0;
    for (;;) {
        if (cancel.Wait(s->nDoneFd, POLLIN, 1000) != 0) {
            addr = s->uAddr.load(std::memory_order_acquire);
            break;
        }
        if (cancel.IsRaised()) break;
    }
    s->Release();
    return addr;
}
