// The script-to-platform request table.
#include "system/CReflectSystem.h"

#include "CVxEvtSet.h"
#include "CVxUtil.h"
#include "VxEvtArgs.h"

CReflectSystem::CReflectSystem() : m_pEvtSet(nullptr) {
    CVxUtil* pUtil = CVxUtil::GetSingletonPtr();
    if (pUtil != nullptr) pUtil->RegisterEvent(0, VxEvtMemFunc(this, &CReflectSystem::OnUpdateMemory));
}

CReflectSystem::~CReflectSystem() {
    // The utility service outlives this object in a release (the Lua host's shutdown
    // runs in between): its memory refresh must not call back into freed memory.
    if (CVxUtil* pUtil = CVxUtil::PeekSingleton()) pUtil->RegisterEvent(0, (VxEvtFunc*)nullptr);
    VX_DELETE(m_pEvtSet);
    m_pEvtSet = nullptr;
}

bool CReflectSystem::EnsureSet() {
    if (m_pEvtSet == nullptr) m_pEvtSet = VX_NEW(CVxEvtSet);
    return m_pEvtSet != nullptr;
}

void CReflectSystem::RegisterEvent(int nId, const VxEvtFunc& handler) {
    if (EnsureSet()) m_pEvtSet->Register(nId, handler);
}

int CReflectSystem::FireEvent(VxEvtArgs& args) { return m_pEvtSet != nullptr ? m_pEvtSet->Fire(args) : 0; }

int CReflectSystem::OnProcEditFoucs(VxEvtArgs&) { return 1; }
int CReflectSystem::OnProcEditChgPos(VxEvtArgs&) { return 1; }

int CReflectSystem::CopyTo(CVxEvtSet& other) { return m_pEvtSet != nullptr ? m_pEvtSet->CopyTo(&other) : 0; }

void CReflectSystem::CopyFrom(CVxEvtSet& other) {
    if (EnsureSet()) other.CopyTo(m_pEvtSet);
}

int CReflectSystem::OnUpdateMemory(VxEvtArgs&) {
    VxReflectEvtArgs refresh(REFLECT_EVENT_UPDATE_MEMORY);
    return FireEvent(refresh);
}
