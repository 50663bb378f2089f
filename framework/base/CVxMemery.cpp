// The framework allocator and the process-wide instance behind IVxMemery.
#include "base/CVxMemery.h"

#include <inttypes.h>
#include <stdlib.h>

#include "VxLog.h"

// Set by CreateInstance; null before it and after ReleaseInstance.
IVxMemery* IVxMemery::s_lpVxMemery = nullptr;
// A negative budget, the starting value, means allocations are unlimited.
std::atomic<long long> CVxMemery::s_nBudget(-1);

int IVxMemery::CreateInstance(const char* module) {
    s_lpVxMemery = new CVxMemery(module);
    return 1;
}

IVxMemery* IVxMemery::GetInstance() {
    ASSERT(s_lpVxMemery);
    return s_lpVxMemery;
}

void IVxMemery::ReleaseInstance() {
    delete s_lpVxMemery;
    s_lpVxMemery = nullptr;
}

CVxMemery::CVxMemery(const char* module) : m_bTrack(0), m_strModule(module), m_uRecorded(0) {}

CVxMemery::~CVxMemery() {
    CVxAutoLock guard(m_lock);
    for (auto& block : m_mapBlocks) ::free(block.first);
    m_mapBlocks.clear();
    m_uRecorded = 0;
}

void CVxMemery::SetAllocBudget(long long bytes) { s_nBudget = bytes; }

// The budget is taken by compare-and-swap, and a failed exchange reloads left for another check.
// If the budget turns negative meanwhile, the loop ends with true. For example, with a budget of
// 100, Alloc(60) leaves 40, then Alloc(50) fails and 40 remains. Free never gives bytes back.
bool CVxMemery::TakeBudget(unsigned size) {
    long long left = s_nBudget.load();
    while (left >= 0) {
        if ((long long)size > left) return false;
        if (s_nBudget.compare_exchange_weak(left, left - (long long)size)) return true;
    }
    return true;
}

void* CVxMemery::Alloc(unsigned size, const char* file, int line) {
    if (size > kLargeBlock) ASSERT(false);
    if (!TakeBudget(size)) return nullptr;
    void* p = ::malloc(size);
    if (p && m_bTrack) {
        CVxAutoLock guard(m_lock);
        try {
            // operator[] adds a default entry first. If it throws, nothing was added and the map
            // is unchanged.
            ALLOC_INFO& info = m_mapBlocks[p];
            info.size = size;
            info.file = file;
            info.line = line;
        } catch (...) {
            // The record could not grow: the block is served untracked.
        }
        // The count is refreshed under the lock so that Free can test it without taking the lock.
        m_uRecorded = m_mapBlocks.size();
    }
    return p;
}

void CVxMemery::Free(void* p) {
    if (!p) return;
    // A block recorded while tracking was on leaves the record even when tracking has
    // since been switched off, so the destructor never returns it a second time.
    if (m_bTrack || m_uRecorded.load() != 0) {
        CVxAutoLock guard(m_lock);
        m_mapBlocks.erase(p);
        m_uRecorded = m_mapBlocks.size();
    }
    ::free(p);
}

// Only allocations made while tracking is on enter the record. Blocks from untracked periods are
// freed without a lookup.
void CVxMemery::EnableTrack(bool on) { m_bTrack = on ? 1 : 0; }

// Nothing is reported while tracking is off, even when blocks from earlier tracking remain
// recorded.
void CVxMemery::CheckLeaks() {
    if (!m_bTrack) return;
    CVxAutoLock guard(m_lock);
    if (m_mapBlocks.empty()) return;
    WriteLog("-----------------Begin Module[%s] Memery Check----------------", m_strModule.c_str());
    for (const auto& block : m_mapBlocks) {
        WriteLog("Memery Leak: Normal block at 0x%llx, %d bytes at line:%d in file %s.",
                 (unsigned long long)(uintptr_t)block.first, (int)block.second.size, block.second.line,
                 block.second.file.c_str());
    }
    WriteLog("-----------------End Module[%s] Memery Check----------------", m_strModule.c_str());
}
