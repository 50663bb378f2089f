// A pool of fixed-size nodes carved from large blocks: the scheduler's entries of
// one kind sit side by side, so its frame walks move through memory in order.
#pragma once

#include <cstddef>
#include <vector>

namespace e2d {

class CCSchedulerPool {
public:
    // Nodes of nodeSize bytes, rounded up to 16.
    explicit CCSchedulerPool(size_t nodeSize);
    // Frees every block; nodes still handed out become invalid.
    ~CCSchedulerPool();
    CCSchedulerPool(const CCSchedulerPool&) = delete;
    CCSchedulerPool& operator=(const CCSchedulerPool&) = delete;

    // A zero-filled node, or null when memory runs out.
    void* allocate();
    // Gives a node back. Under AddressSanitizer it is poisoned, so a use after
    // release is reported as it would be for freed memory.
    void release(void* pNode);

private:
    static const size_t kNodesPerBlock = 256;
    bool grow();

    size_t m_uNodeSize;
    void* m_pFree = nullptr;  // free nodes, linked through their first word
    std::vector<void*> m_vecBlocks;
};

}  // namespace e2d
