// One process-wide instance of T, created and released explicitly in a fixed order,
// reached everywhere through SINGLETON(T). T derives from TSingleton<T>.
#pragma once
#include "IVxMemery.h"
#include "VxLog.h"

template <class T>
class TSingleton {
public:
    // Creates the instance through IVxMemery; true when the memory was obtained.
    static bool CreateSingleton() {
        ASSERT(!s_singleton);
        IVxMemery* mem = IVxMemery::GetInstance();
        void* block = mem ? mem->Alloc((unsigned)sizeof(T), __FILE__, __LINE__) : nullptr;
        T* obj = block ? new (block) T() : nullptr;
        s_singleton = obj;
        return obj != nullptr;
    }
    // Destroys the instance (its destructor may still use SINGLETON(T)) and clears it.
    static void ReleaseSingleton() {
        if (!s_singleton) return;
        T* obj = s_singleton;
        obj->~T();
        IVxMemery::GetInstance()->Free(obj);
        s_singleton = nullptr;
    }
    static T& GetSingleton() {
        ASSERT(s_singleton);
        return *s_singleton;
    }
    static T* GetSingletonPtr() {
        ASSERT(s_singleton);
        return s_singleton;
    }
    // The instance or NULL, without the assertion (callers that report it themselves).
    static T* PeekSingleton() { return s_singleton; }

protected:
    // The derived part is not built yet here: the downcast only records the address
    // (T may have other, polymorphic bases constructed before this one).
    __attribute__((no_sanitize("vptr"))) TSingleton() {
        ASSERT(!s_singleton);
        s_singleton = static_cast<T*>(this);
    }
    ~TSingleton() { ASSERT(s_singleton); }

private:
    static T* s_singleton;
};

template <class T>
T* TSingleton<T>::s_singleton = nullptr;

#define SINGLETON(T) (T::GetSingleton())
