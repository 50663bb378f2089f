// The process-wide instance behind a service interface's CreateInstance, GetInstance
// and ReleaseInstance (the HTTP client, the socket service): one object of T made with
// VX_NEW, cleared before it is deleted, so its destructor no longer finds itself.
#pragma once
#include "IVxMemery.h"
#include "VxLog.h"

template <class T>
class TVxServiceInstance {
public:
    // Makes the instance; false when the memory could not be had.
    static bool Create() {
        ASSERT(!s_pInstance);
        s_pInstance = VX_NEW(T);
        return s_pInstance != nullptr;
    }
    // The instance, or null before Create and after Release.
    static T* Get() { return s_pInstance; }
    // Deletes the instance (nothing when there is none).
    static void Release() {
        T* p = s_pInstance;
        s_pInstance = nullptr;
        VX_DELETE(p);
    }

private:
    static T* s_pInstance;
};

template <class T>
T* TVxServiceInstance<T>::s_pInstance = nullptr;
