// The logic tick (pending reload, touch drain, relay drain, Lua OnProcess, network
// pump) and the full reload.
#include <stdlib.h>

#include <limits>

#include "CVxEvtSet.h"
#include "VxEvtArgs.h"
#include "VxLog.h"
#include "lua/CVxLua.h"
#include "misc/CRelayEvent.h"
#include "net/CNetMgr.h"
#include "root/CEnvRoot.h"
#include "system/CReflectSystem.h"
#include "system/CVariableSystem.h"

namespace {

// The touch record type of a sample's action; 0 for an unknown action.
int OpteTypeOf(int nAction) {
    switch (nAction) {
        case MOTION_ACTION_DOWN: return OPTE_EVENT_PRESS;
        case MOTION_ACTION_UP: return OPTE_EVENT_RELEASE;
        case MOTION_ACTION_MOVE: return OPTE_EVENT_MOVE;
        default: return 0;
    }
}

// Truncation toward zero, kept inside the target's range (a NaN gives 0): samples
// come from the host and a cast out of range would be undefined.
template <class T>
T Truncate(double d) {
    const double lo = (double)std::numeric_limits<T>::min(), hi = (double)std::numeric_limits<T>::max();
    if (!(d == d)) return 0;
    return d <= lo ? std::numeric_limits<T>::min() : d >= hi ? std::numeric_limits<T>::max() : (T)d;
}

}  // namespace

void CEnvRoot::OnProcess() {
    if (m_bReloadAll) ReloadAll();
    ProcessTouches();
    if (CRelayEvent* pRelay = CRelayEvent::GetSingletonPtr()) pRelay->Process();
    if (CVxLua* pLua = CVxLua::GetSingletonPtr()) pLua->OnProcess();
    if (CNetMgr* pNet = CNetMgr::GetSingletonPtr()) pNet->Process();
}

void CEnvRoot::ProcessTouches() {
    MOTION_EVENT sample;
    while (m_TouchEvent.Pop(&sample)) {
        VxOpteEvtArgs args(OpteTypeOf(sample.action));
        args.x = Truncate<int>(sample.x);
        args.y = Truncate<int>(sample.y);
        // Milliseconds as the 32-bit count they wrap to.
        m_CalcuSpeed.Process(args, (unsigned)Truncate<long long>(sample.time));
        CVxLua* pLua = CVxLua::GetSingletonPtr();
        if (pLua == nullptr) continue;
        pLua->CheckOperate();
        pLua->OnOpteEvent(args);
    }
}

void CEnvRoot::RebuildInitInfo(ENV_INIT_INFO& rInfo) const {
    rInfo.strUniqueId = m_strUniqueId;
    rInfo.strIdfa = m_strIdfa;
    rInfo.strMacAddr = m_strMacAddr;
    CVariableSystem* pVars = CVariableSystem::GetSingletonPtr();
    if (pVars == nullptr) return;
    rInfo.strResPath = pVars->GetSysVariable(GV_RESPATH);
    rInfo.strDocPath = pVars->GetSysVariable(GV_DOCPATH);
    rInfo.strPatchPath = pVars->GetSysVariable(GV_PATCHPATH);
    rInfo.strOperatorPath = pVars->GetSysVariable(GV_OPERATORPATH);
    rInfo.nWidth = atoi(pVars->GetSysVariable(GV_SCREENWIDTH).c_str());
    rInfo.nHeight = atoi(pVars->GetSysVariable(GV_SCREENHEIGHT).c_str());
    rInfo.strDeviceName = pVars->GetSysVariable(GV_DEVICE_NAME);
    rInfo.strPkgIdentifier = pVars->GetSysVariable(GV_PKG_IDENTIFIER);
    rInfo.nVersion = atoi(pVars->GetSysVariable(GV_VERSION).c_str());
    rInfo.nExeVer = atoi(pVars->GetSysVariable(GV_EXE_VER).c_str());
    rInfo.strDeviceVer = pVars->GetSysVariable(GV_DEVICE_VER);
    rInfo.strIdfv = pVars->GetSysVariable(GV_IDFV);
}

void CEnvRoot::ReloadAll() {
    ENV_INIT_INFO info;
    RebuildInitInfo(info);
    CVxEvtSet kept;
    if (CReflectSystem* pReflect = CReflectSystem::GetSingletonPtr()) pReflect->CopyTo(kept);
    info.strVersionName = m_strVersionName;

    Release();
    if (!Init(info)) WriteLog("EnvRoot: reload stopped early; the services after the failed step are missing");

    // Each restore step is skipped when its service did not come back.
    if (CReflectSystem* pReflect = CReflectSystem::GetSingletonPtr()) pReflect->CopyFrom(kept);
    if (CVxLua* pLua = CVxLua::GetSingletonPtr()) pLua->StartUp();
    m_bReloadAll = false;
}
