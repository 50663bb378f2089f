// CLuaBlockPool: the allocator of the main Lua state. Lua's small blocks (strings,
// tables, closures, userdata boxes) come from free lists of their rounded size, carved
// from chunks of their own; larger blocks come from malloc. Lua names the old size of
// every block it frees or resizes, so a block carries no header.
//
// Why: the collector frees a state's garbage long after it was made, in long sweeps.
// Through malloc, those cold blocks would fill the bins the engine's own allocations
// search; here a freed block waits in its size's list, and the next block of that size
// Lua makes is the one freed last. The chunks go back to malloc when the pool dies
// (after lua_close), not before: a state's heap stays near its peak.
#pragma once

#include <cstddef>

class CLuaBlockPool {
public:
    // Small sizes are rounded up to a multiple of this (Lua's blocks are aligned to it).
    static const size_t kGranule = 16;
    // Blocks larger than this come from malloc.
    static const size_t kMaxSmall = 512;
    // The chunks small blocks are carved from (their first granule links them).
    static const size_t kChunkSize = 64 * 1024;

    CLuaBlockPool();
    // Returns every chunk to malloc: the state using the pool must be closed first.
    ~CLuaBlockPool();
    CLuaBlockPool(const CLuaBlockPool&) = delete;
    CLuaBlockPool& operator=(const CLuaBlockPool&) = delete;

    // Lua's allocation function (lua_Alloc) with a CLuaBlockPool as ud: nsize 0 frees
    // ptr and answers NULL; otherwise a block of nsize bytes holding the first
    // min(osize, nsize) bytes of ptr, or NULL (ptr untouched) when memory is out.
    static void* Allocate(void* ud, void* ptr, size_t osize, size_t nsize);

    // Bytes of the chunks taken from malloc so far (tests).
    size_t GetChunkBytes() const { return m_nChunks * kChunkSize; }

private:
    // Class c holds blocks of c granules; class 0 is unused, and one more class than
    // kMaxSmall needs leaves room for a sanitizer build's guard granule.
    static const size_t kClasses = kMaxSmall / kGranule + 2;

    void* Reallocate(void* ptr, size_t osize, size_t nsize);
    // A block of the class: the last one freed, else carved from the current chunk.
    void* Take(size_t nClass);
    // Puts a block back on its class's list.
    void Give(void* pBlock, size_t nClass);
    // A new current chunk; the old one's rest goes to the list of its size.
    bool NewChunk();

    void* m_apFree[kClasses];
    char* m_pCarve;       // the rest of the current chunk
    size_t m_nCarveLeft;  // its bytes
    void* m_pChunks;      // the newest chunk, linked to the older ones
    size_t m_nChunks;
};
