// The handler set: one owned callback per event id, fired by the record's id.
// Main thread only; users allocate the set through IVxMemery on first registration.
#pragma once
#include <map>

#include "TEvent.h"

class CVxEvtSet {
public:
    CVxEvtSet() {}
    virtual ~CVxEvtSet();  // as Clear
    CVxEvtSet(const CVxEvtSet&) = delete;
    CVxEvtSet& operator=(const CVxEvtSet&) = delete;

    // Registers a clone of func (replacing the id's handler); a failed clone is kept as a
    // NULL handler. The pointer form's result; 0 when it refused (the clone is freed).
    virtual int Register(int nId, const VxEvtFunc& func);
    // Takes ownership of pFunc (NULL allowed) and replaces the id's handler; 1, or 0 when
    // the entry could not be stored (pFunc then stays the caller's).
    virtual int Register(int nId, VxEvtFunc* pFunc);
    // Destroys every handler in ascending id order and empties the set.
    virtual void Clear();
    // The handler's result for args.GetEvtType(), or 0 without a (non-NULL) handler.
    virtual int Fire(VxEvtArgs& args);
    // Registers clones of every handler into pDest (replacing its entries of those ids); 1.
    virtual int CopyTo(CVxEvtSet* pDest);
    // Whether the id has an entry (a NULL handler counts).
    virtual bool Has(int nId);

private:
    std::map<int, VxEvtFunc*> m_mapHandlers;
};
