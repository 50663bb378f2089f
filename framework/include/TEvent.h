// Event callbacks: the cloneable callback interface, the template that clones a
// concrete callback through IVxMemery, and callbacks over functions and members.
#pragma once
#include <new>

#include "IVxMemery.h"
#include "VxEvtArgs.h"

class Interface {
public:
    virtual ~Interface() {}
};

class VxEvtFunc : public Interface {
public:
    virtual VxEvtFunc* Clone() const = 0;  // a heap copy made through IVxMemery; NULL on failure
    virtual int Invoke(VxEvtArgs& args) = 0;
};

// Destroys a callback that a holder owns: its destructor, then IVxMemery::Free.
inline void VxEvtFuncRelease(VxEvtFunc* pFunc) { VX_DELETE(pFunc); }

// Implements Clone for the concrete callback class T (which derives from it).
template <class T>
class VxEvtFuncImpl : public VxEvtFunc {
public:
    VxEvtFunc* Clone() const override {
        IVxMemery* mem = IVxMemery::GetInstance();
        void* block = mem ? mem->Alloc((unsigned)sizeof(T), __FILE__, __LINE__) : nullptr;
        if (!block) return nullptr;
        return new (block) T(*static_cast<const T*>(this));
    }
};

// A plain function as a callback.
class VxEvtGlobalFuncObj : public VxEvtFuncImpl<VxEvtGlobalFuncObj> {
public:
    typedef int (*PFN_EVT)(VxEvtArgs& args);
    explicit VxEvtGlobalFuncObj(PFN_EVT pfn) : m_pfn(pfn) {}
    int Invoke(VxEvtArgs& args) override { return m_pfn ? m_pfn(args) : 0; }

private:
    PFN_EVT m_pfn;
};

// A member function of an object (virtual ones too) as a callback; the object is not owned.
template <class C>
class VxEvtFuncImplMemFunc : public VxEvtFuncImpl<VxEvtFuncImplMemFunc<C>> {
public:
    typedef int (C::*PFN_MEMBER)(VxEvtArgs& args);
    VxEvtFuncImplMemFunc(C* pObj, PFN_MEMBER pfn) : m_pObj(pObj), m_pfn(pfn) {}
    int Invoke(VxEvtArgs& args) override { return (m_pObj && m_pfn) ? (m_pObj->*m_pfn)(args) : 0; }

private:
    C* m_pObj;
    PFN_MEMBER m_pfn;
};

// Shorthand for a member callback: VxEvtMemFunc(this, &CReflectSystem::OnEvent).
template <class C>
VxEvtFuncImplMemFunc<C> VxEvtMemFunc(C* pObj, int (C::*pfn)(VxEvtArgs&)) {
    return VxEvtFuncImplMemFunc<C>(pObj, pfn);
}
