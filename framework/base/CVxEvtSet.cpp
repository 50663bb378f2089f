// The handler set: one owned callback per event id.
#include "CVxEvtSet.h"

#include "VxLog.h"

CVxEvtSet::~CVxEvtSet() { Clear(); }

// The set owns a clone of func. When the insert fails (result 0), the clone is released here,
// since the set never took it.
int CVxEvtSet::Register(int nId, const VxEvtFunc& func) {
    VxEvtFunc* pClone = func.Clone();
    int nResult = Register(nId, pClone);
    if (nResult == 0) VxEvtFuncRelease(pClone);
    return nResult;
}

// The set takes ownership of pFunc, which may be null. An existing id has its old handler released
// and replaced, unless it is the same pointer. On an allocation failure, 0 is returned and the
// caller keeps pFunc.
int CVxEvtSet::Register(int nId, VxEvtFunc* pFunc) {
    auto it = m_mapHandlers.find(nId);
    if (it != m_mapHandlers.end()) {
        if (it->second != pFunc) VxEvtFuncRelease(it->second);
        it->second = pFunc;
        return 1;
    }
    try {
        m_mapHandlers.emplace(nId, pFunc);
    } catch (...) {
        WriteLog("VxEvtSet: no memory for the handler of event %d", nId);
        return 0;
    }
    return 1;
}

void CVxEvtSet::Clear() {
    for (auto& entry : m_mapHandlers) VxEvtFuncRelease(entry.second);
    m_mapHandlers.clear();
}

int CVxEvtSet::Fire(VxEvtArgs& args) {
    auto it = m_mapHandlers.find(args.GetEvtType());
    // An id registered with a null handler counts as unhandled, like an absent id.
    if (it == m_mapHandlers.end() || !it->second) return 0;
    return it->second->Invoke(args);
}

// Every handler is cloned into pDest, and null entries stay null. Same ids in pDest are replaced,
// while its other ids are kept. The result is 1 even if a single Register fails.
int CVxEvtSet::CopyTo(CVxEvtSet* pDest) {
    IF_NOT(pDest) return 0;
    if (pDest == this) return 1;
    for (auto& entry : m_mapHandlers) {
        if (entry.second) pDest->Register(entry.first, *entry.second);
        else pDest->Register(entry.first, (VxEvtFunc*)nullptr);
    }
    return 1;
}

// True also for an id that holds a null handler.
bool CVxEvtSet::Has(int nId) { return m_mapHandlers.count(nId) != 0; }
