// CVxMemery: the framework allocator over the system heap, with an optional record
// of live blocks (address, size, call site) and a per-module leak report.
#pragma once
#include <atomic>
#include <map>

#include "CVxLock.h"
#include "IVxMemery.h"
#include "StringT.h"

class CVxMemery : public IVxMemery {
public:
    struct ALLOC_INFO {
        unsigned size;
        VxString file;
        int line;
    };

    explicit CVxMemery(const char* module);
    ~CVxMemery() override;  // returns every still-recorded block to the heap

    void* Alloc(unsigned size, const char* file, int line) override;
    void Free(void* p) override;
    void EnableTrack(bool on) override;
    void CheckLeaks() override;

    // Test mode: allocations beyond this many further bytes fail; a negative budget is unlimited.
    static void SetAllocBudget(long long bytes);

    static const unsigned kLargeBlock = 10000000;  // larger requests are reported, still served

private:
    std::atomic<int> m_bTrack;
    VxString m_strModule;
    CVxLock m_lock;
    std::map<void*, ALLOC_INFO> m_mapBlocks;
    std::atomic<size_t> m_uRecorded;  // record size, read without the lock on the free path

    static std::atomic<long long> s_nBudget;
    static bool TakeBudget(unsigned size);
};
