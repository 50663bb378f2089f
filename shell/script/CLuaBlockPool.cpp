// The main Lua state's allocator (see CLuaBlockPool.h). Under AddressSanitizer a block
// is addressable only while Lua holds it, and only for the size Lua asked for.
#include "script/CLuaBlockPool.h"

#include <cstdlib>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
#define RZ_LUA_POOL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RZ_LUA_POOL_ASAN 1
#endif
#endif
#ifdef RZ_LUA_POOL_ASAN
#include <sanitizer/asan_interface.h>
#define LUA_POOL_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define LUA_POOL_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define LUA_POOL_POISON(p, n) ((void)(p), (void)(n))
#define LUA_POOL_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace {

// Under AddressSanitizer every small block ends in a granule that is never addressable,
// so a write past a block does not land unseen in its neighbour.
#ifdef RZ_LUA_POOL_ASAN
const size_t kLuaPoolGuard = CLuaBlockPool::kGranule;
#else
const size_t kLuaPoolGuard = 0;
#endif

// The class of a small block of that size.
size_t LuaPoolClassOf(size_t size) {
    return (size + kLuaPoolGuard + CLuaBlockPool::kGranule - 1) / CLuaBlockPool::kGranule;
}

}  // namespace

CLuaBlockPool::CLuaBlockPool() : m_apFree(), m_pCarve(nullptr), m_nCarveLeft(0), m_pChunks(nullptr), m_nChunks(0) {}

CLuaBlockPool::~CLuaBlockPool() {
    while (void* pChunk = m_pChunks) {
        LUA_POOL_UNPOISON(pChunk, kChunkSize);
        m_pChunks = *static_cast<void**>(pChunk);
        std::free(pChunk);
    }
}

void* CLuaBlockPool::Allocate(void* ud, void* ptr, size_t osize, size_t nsize) {
    return static_cast<CLuaBlockPool*>(ud)->Reallocate(ptr, ptr ? osize : 0, nsize);
}

void* CLuaBlockPool::Reallocate(void* ptr, size_t osize, size_t nsize) {
    const bool bOldSmall = osize <= kMaxSmall;
    const bool bNewSmall = nsize <= kMaxSmall;
    if (nsize == 0) {
        if (ptr && bOldSmall) Give(ptr, LuaPoolClassOf(osize));
        else std::free(ptr);
        return nullptr;
    }
    if (ptr && !bOldSmall && !bNewSmall) return std::realloc(ptr, nsize);
    if (ptr && bOldSmall && bNewSmall && LuaPoolClassOf(osize) == LuaPoolClassOf(nsize)) {
        LUA_POOL_POISON(ptr, LuaPoolClassOf(osize) * kGranule);
        LUA_POOL_UNPOISON(ptr, nsize);
        return ptr;
    }
    void* pBlock = bNewSmall ? Take(LuaPoolClassOf(nsize)) : std::malloc(nsize);
    if (!pBlock) return nullptr;
    LUA_POOL_UNPOISON(pBlock, nsize);
    if (ptr) {
        std::memcpy(pBlock, ptr, osize < nsize ? osize : nsize);
        Reallocate(ptr, osize, 0);
    }
    return pBlock;
}

void* CLuaBlockPool::Take(size_t nClass) {
    if (void* pBlock = m_apFree[nClass]) {
        LUA_POOL_UNPOISON(pBlock, sizeof(void*));
        m_apFree[nClass] = *static_cast<void**>(pBlock);
        LUA_POOL_POISON(pBlock, sizeof(void*));
        return pBlock;
    }
    const size_t nSize = nClass * kGranule;
    if (m_nCarveLeft < nSize && !NewChunk()) return nullptr;
    void* pBlock = m_pCarve;
    m_pCarve += nSize;
    m_nCarveLeft -= nSize;
    return pBlock;
}

void CLuaBlockPool::Give(void* pBlock, size_t nClass) {
    LUA_POOL_UNPOISON(pBlock, sizeof(void*));
    *static_cast<void**>(pBlock) = m_apFree[nClass];
    m_apFree[nClass] = pBlock;
    LUA_POOL_POISON(pBlock, nClass * kGranule);
}

bool CLuaBlockPool::NewChunk() {
    void* pChunk = std::malloc(kChunkSize);
    if (!pChunk) return false;
    *static_cast<void**>(pChunk) = m_pChunks;
    m_pChunks = pChunk;
    ++m_nChunks;
    LUA_POOL_POISON(pChunk, kChunkSize);
    // The rest of the old chunk (a multiple of the granule, below the largest class)
    // is a block of its own size.
    if (m_nCarveLeft >= kGranule) Give(m_pCarve, m_nCarveLeft / kGranule);
    m_pCarve = static_cast<char*>(pChunk) + kGranule;
    m_nCarveLeft = kChunkSize - kGranule;
    return true;
}
