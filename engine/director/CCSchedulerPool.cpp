// Fixed-size node pool of the scheduler, with AddressSanitizer poisoning of free nodes.
#include "director/CCSchedulerPool.h"

#include <cstdlib>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
#define RZ_POOL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RZ_POOL_ASAN 1
#endif
#endif
#ifdef RZ_POOL_ASAN
#include <sanitizer/asan_interface.h>
#define POOL_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define POOL_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define POOL_POISON(p, n) ((void)(p), (void)(n))
#define POOL_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace e2d {

// Rounds up to a multiple of 16, so every node in a block stays 16-byte aligned; for example 40
// becomes (40 + 15) & ~15 = 48.
CCSchedulerPool::CCSchedulerPool(size_t nodeSize) : m_uNodeSize((nodeSize + 15) & ~size_t(15)) {}

CCSchedulerPool::~CCSchedulerPool() {
    for (void* pBlock : m_vecBlocks) {
        // Free nodes are poisoned, so the whole block is unpoisoned before std::free touches it.
        POOL_UNPOISON(pBlock, m_uNodeSize * kNodesPerBlock);
        std::free(pBlock);
    }
}

void* CCSchedulerPool::allocate() {
    if (!m_pFree && !grow()) return nullptr;
    void* pNode = m_pFree;
    POOL_UNPOISON(pNode, m_uNodeSize);
    // The next free node is read only after unpoisoning, since the link lives in the node's own
    // first word.
    m_pFree = *static_cast<void**>(pNode);
    std::memset(pNode, 0, m_uNodeSize);
    return pNode;
}

void CCSchedulerPool::release(void* pNode) {
    *static_cast<void**>(pNode) = m_pFree;
    // The link is written before poisoning, and allocate unpoisons before reading it.
    POOL_POISON(pNode, m_uNodeSize);
    m_pFree = pNode;
}

bool CCSchedulerPool::grow() {
    // The size is a multiple of 16 × 256 = 4096, so it is a multiple of 64, as aligned_alloc
    // requires.
    char* pBlock = static_cast<char*>(std::aligned_alloc(64, m_uNodeSize * kNodesPerBlock));
    if (!pBlock) return false;
    m_vecBlocks.push_back(pBlock);
    // Pushing from the highest index down leaves node 0 on top of the free list.
    for (size_t i = kNodesPerBlock; i-- > 0;) release(pBlock + i * m_uNodeSize);  // lowest first out
    return true;
}

}  // namespace e2d
