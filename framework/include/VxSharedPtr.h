// VxSharedPtr: a reference-counted pointer whose count is allocated through the
// framework allocator. Not thread-safe: copies are made and dropped on one thread.
#pragma once

#include "IVxMemery.h"

template <class T>
class VxSharedPtr {
public:
    // Takes ownership of an object made with VX_NEW, of T or a class derived from it
    // (null allowed: then no count).
    explicit VxSharedPtr(T* pObject = nullptr) : m_pObject(pObject), m_pCount(nullptr) {
        if (m_pObject != nullptr) {
            m_pCount = static_cast<int*>(VX_ALLOC(sizeof(int)));
            if (m_pCount != nullptr) *m_pCount = 1;
        }
    }
    VxSharedPtr(const VxSharedPtr& other) : m_pObject(other.m_pObject), m_pCount(other.m_pCount) {
        if (m_pCount != nullptr) ++*m_pCount;
    }
    VxSharedPtr& operator=(const VxSharedPtr& other) {
        VxSharedPtr copy(other);
        swap(copy);
        return *this;
    }
    virtual ~VxSharedPtr() {
        if (m_pCount != nullptr && --*m_pCount == 0) destroy();
    }

    // Destroys the object and frees the count; both pointers become null.
    virtual void destroy() {
        VX_DELETE(m_pObject);
        m_pObject = nullptr;
        if (m_pCount != nullptr) VX_FREE(m_pCount);
        m_pCount = nullptr;
    }
    // Exchanges the object and the count with the other pointer.
    virtual void swap(VxSharedPtr& other) {
        T* pObject = m_pObject;
        m_pObject = other.m_pObject;
        other.m_pObject = pObject;
        int* pCount = m_pCount;
        m_pCount = other.m_pCount;
        other.m_pCount = pCount;
    }

    T* get() const { return m_pObject; }
    T* operator->() const { return m_pObject; }
    T& operator*() const { return *m_pObject; }
    // Number of pointers sharing the object; 0 without a count.
    int use_count() const { return m_pCount ? *m_pCount : 0; }

private:
    T* m_pObject;
    int* m_pCount;  // shared by every copy; null when m_pObject is null
};
