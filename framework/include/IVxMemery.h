// The framework allocator: every framework object and buffer is allocated and
// freed through the one process-wide instance, with its call site's file and line.
#pragma once
#include <new>
#include <type_traits>
#include <utility>

class IVxMemery {
public:
    virtual void* Alloc(unsigned size, const char* file, int line) = 0;  // not cleared; NULL on failure
    virtual void Free(void* p) = 0;                                      // NULL is ignored
    virtual void EnableTrack(bool on) = 0;                               // switch the block record
    virtual void CheckLeaks() = 0;                                       // log the live tracked blocks
    virtual ~IVxMemery() {}

    // Creates the process-wide instance (module name may be NULL); returns 1.
    static int CreateInstance(const char* module);
    // The process-wide instance; logs an assertion and returns NULL when there is none.
    static IVxMemery* GetInstance();
    // Destroys the process-wide instance (tests and process shutdown).
    static void ReleaseInstance();
    // The process-wide instance or NULL, without the assertion (start-up checks, tests).
    static IVxMemery* PeekInstance() { return s_lpVxMemery; }

protected:
    static IVxMemery* s_lpVxMemery;
};

// Allocation helpers carrying the call site.
#define VX_ALLOC(size) (IVxMemery::GetInstance()->Alloc((unsigned)(size), __FILE__, __LINE__))
#define VX_FREE(p) (IVxMemery::GetInstance()->Free(p))
// VX_NEW(T, args...): constructs T in a tracked block; NULL when the block was not obtained.
#define VX_NEW(T, ...) (VxNewAt<T>(__FILE__, __LINE__, ##__VA_ARGS__))
// VX_DELETE(p): runs the destructor and returns the block; NULL is ignored.
#define VX_DELETE(p) (VxDelete(p))

template <class T, class... Args>
T* VxNewAt(const char* file, int line, Args&&... args) {
    IVxMemery* mem = IVxMemery::GetInstance();
    if (!mem) return nullptr;
    void* block = mem->Alloc((unsigned)sizeof(T), file, line);
    if (!block) return nullptr;
    return new (block) T(std::forward<Args>(args)...);
}

template <class T>
void VxDelete(T* p) {
    if (!p) return;
    // The block starts at the most-derived object, which a base pointer may not point at.
    void* block;
    if constexpr (std::is_polymorphic<T>::value) block = const_cast<void*>(dynamic_cast<const void*>(p));
    else block = const_cast<void*>(static_cast<const void*>(p));
    p->~T();
    IVxMemery::GetInstance()->Free(block);
}
