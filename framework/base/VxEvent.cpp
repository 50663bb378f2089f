// VxEvent: the single-callback holder of the scripts.
#include "VxEvent.h"

#include "VxLog.h"

VxEvent::~VxEvent() { VxEvtFuncRelease(m_pFunc); }

// This works only when no callback is held. Otherwise the call is logged as false and the old
// callback stays. The clone is then owned.
bool VxEvent::Reg(const VxEvtFunc& func) {
    IF_NOT(!m_pFunc) return false;
    m_pFunc = func.Clone();
    return true;
}

// The pointer is owned and replaces the old callback. Registering the same pointer again does not
// release it.
bool VxEvent::Reg(VxEvtFunc* pEvtFunc) {
    IF_NOT(pEvtFunc) return false;
    if (m_pFunc != pEvtFunc) VxEvtFuncRelease(m_pFunc);
    m_pFunc = pEvtFunc;
    return true;
}

// With no callback, the result is 1.
int VxEvent::Fire(VxEvtArgs& args) { return m_pFunc ? m_pFunc->Invoke(args) : 1; }

int VxEvent::Fire() {
    VxEvtArgs args;
    return Fire(args);
}
