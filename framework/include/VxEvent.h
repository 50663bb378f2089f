// VxEvent: a holder of at most one owned callback, as the scripts use it, with
// its own record kind; includes the event records and callbacks.
#pragma once
#include "CVxEvtSet.h"
#include "TEvent.h"
#include "VxEvtArgs.h"

class VxEvent {
public:
    // The record the scripts fire a VxEvent with.
    class Args : public VxEvtArgs {
    public:
        Args() : nData(0) {}
        explicit Args(int nEvtType) : VxEvtArgs(nEvtType), nData(0) {}
        int nData;
        VxString strData;
    };

    VxEvent() : m_pFunc(nullptr) {}
    ~VxEvent();  // destroys the held callback
    VxEvent(const VxEvent&) = delete;
    VxEvent& operator=(const VxEvent&) = delete;

    // Holds a clone of func; false (the old one kept) when one is already held. A failed
    // clone leaves the holder empty and still answers true.
    bool Reg(const VxEvtFunc& func);
    // Holds pEvtFunc, taking ownership and destroying a different one held before; false for NULL.
    bool Reg(VxEvtFunc* pEvtFunc);
    // The held callback's result, or 1 when none is held.
    int Fire(VxEvtArgs& args);
    int Fire();  // with a default record (event id 0)

    VxEvtFunc* m_pFunc;
};
