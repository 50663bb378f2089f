// The shell root: start-up and release of the services in their fixed orders, the
// pacing answers, the identity values and the calls the platform forwards.
#include "root/CEnvRoot.h"

#include <stdlib.h>

#include "CVxDirUtils.h"
#include "CVxUtil.h"
#include "KFDBSystem.h"
#include "VxLog.h"
#include "VxPackages.h"
#include "api/LuaExportHandles.h"
#include "director/CCDirector.h"
#include "engine/CEngineDelegate.h"
#include "lua/CVxLua.h"
#include "misc/CRelayEvent.h"
#include "net/CNetMgr.h"
#include "platform/CCCommon.h"
#include "textures/CCTextureCache.h"
#include "system/CReflectSystem.h"
#include "system/CVariableSystem.h"

namespace {

// The source label written into every failed start-up check.
const char* const kSource = "RozOdaru/EnvRoot";
// The defaults stay in place until ReadPacing finds a System record; a reload that finds none
// keeps the values of the previous run.
const unsigned kDefaultDrawInterval = 16;
const unsigned kDefaultLogicFps = 60;
// The key code that toggles the script console in OnKey.
const int kKeySwitchConsole = 41;
const int kReflectKeychainRead = 29;
const int kReflectKeychainWrite = 30;

// A guarded start-up step: logs the failed check with its fixed source line.
bool Guard(bool bOk, const char* pszExpr, int nLine) {
    // The result is returned unchanged so that Init can stop at the first failed step; the
    // services after that step are then never created.
    if (!bOk) WriteLog("*IF_NOT(%s)* in %s, %d", pszExpr, kSource, nLine);
    return bOk;
}

StringT<char> Decimal(int n) { return StringT<char>(n); }

}  // namespace

// ===== instance =====

bool IEnvAdapter::CreateInstance() {
    // True only when the singleton exists after the call.
    CEnvRoot::CreateSingleton();
    return CEnvRoot::GetSingletonPtr() != nullptr;
}

// The services are not released here; the destructor frees only the fields.
void IEnvAdapter::ReleaseInstance() { CEnvRoot::ReleaseSingleton(); }

IEnvAdapter* IEnvAdapter::GetInstance() { return CEnvRoot::GetSingletonPtr(); }

CEnvRoot::CEnvRoot()
    : m_bReloadAll(false), m_uDrawInterval(kDefaultDrawInterval), m_uLogicFps(kDefaultLogicFps) {}

CEnvRoot::~CEnvRoot() {}

// ===== start-up =====

bool CEnvRoot::Init(const ENV_INIT_INFO& rInfo) {
    // Only the unique id is trimmed; the other identity fields are kept exactly as the platform
    // handed them over, and ReloadAll later passes them back to Init.
    m_strUniqueId = rInfo.strUniqueId;
    m_strUniqueId.Trim();
    m_strIdfa = rInfo.strIdfa;
    m_strMacAddr = rInfo.strMacAddr;
    m_strVersionName = rInfo.strVersionName;
    EnvInstallEngineErrorSink();
    // The log path is set before any service exists, so the failed checks below land in the
    // documents directory.
    SetLogPath(rInfo.strDocPath.c_str());
    // The directories are created when missing; MkDir's result is not checked, so a failure shows
    // up only in the later steps.
    if (!CVxDirUtils::DirStat(rInfo.strDocPath)) CVxDirUtils::MkDir(rInfo.strDocPath);
    if (!CVxDirUtils::DirStat(rInfo.strPatchPath)) CVxDirUtils::MkDir(rInfo.strPatchPath);

    // The variables come first because WriteSystemVariables needs them and may clear the patch
    // directory before the packages are opened.
    if (!Guard(CVariableSystem::CreateSingleton(), "CVariableSystem::CreateSingleton()", 73)) return false;
    if (!Guard(SINGLETON(CVariableSystem).Init(rInfo.strDocPath) != 0,
               "SINGLETON(CVariableSystem).Init( rInfo.strDocPath )", 74))
        return false;
    WriteSystemVariables(rInfo);

    if (!Guard(VXR_OK == VxPackagesInit(rInfo.strResPath.c_str(), rInfo.strPatchPath.c_str()),
               "VXR_OK == VxPackagesInit( rInfo.strResPath.c_str(), rInfo.strPatchPath.c_str() )", 96))
        return false;
    if (!Guard(CVxUtil::CreateSingleton(), "CVxUtil::CreateSingleton()", 98)) return false;
    if (!Guard(SINGLETON(CVxUtil).Init() != 0, "SINGLETON( CVxUtil ).Init( )", 99)) return false;
    if (!Guard(IEnvConfig::CreateInstance(rInfo.strResPath.c_str()), "IEnvConfig::CreateInstance( rInfo.strResPath )",
               101))
        return false;
    // When the System table has no record, the current pacing values are kept.
    ReadPacing();

    // The patch path is set before the Lua host is created.
    CVxLua::SetPatchPath(rInfo.strPatchPath.c_str());
    if (!Guard(CVxLua::CreateSingleton(), "CVxLua::CreateSingleton()", 116)) return false;
    if (!Guard(SINGLETON(CVxLua).Init(), "SINGLETON(CVxLua).Init()", 117)) return false;
    if (!Guard(CRelayEvent::CreateSingleton(), "CRelayEvent::CreateSingleton()", 119)) return false;
    if (!Guard(CReflectSystem::CreateSingleton(), "CReflectSystem::CreateSingleton()", 124)) return false;
    if (!Guard(CNetMgr::CreateSingleton(), "CNetMgr::CreateSingleton()", 126)) return false;
    if (!Guard(SINGLETON(CNetMgr).Init(), "SINGLETON(CNetMgr).Init()", 127)) return false;
    // The engine delegate is created last and released first.
    if (!Guard(CEngineDelegate::CreateSingleton(), "CEngineDelegate::CreateSingleton()", 129)) return false;
    return true;
}

void CEnvRoot::WriteSystemVariables(const ENV_INIT_INFO& rInfo) {
    CVariableSystem& vars = SINGLETON(CVariableSystem);
    // atoi gives 0 for a missing or non-numeric stored version. For example, a stored "12" with
    // nVersion 13 clears the patch downloads and resets the resource version to "0".
    if (atoi(vars.GetSysVariable(GV_VERSION).c_str()) != rInfo.nVersion) {
        CVxDirUtils::ClrContent(rInfo.strPatchPath);
        vars.SetSysVariable(GV_RES_VER, "0");
    }
    // Written after the check, so the next run compares against this version.
    vars.SetSysVariable(GV_VERSION, Decimal(rInfo.nVersion));
    vars.SetSysVariable(GV_RESPATH, rInfo.strResPath);
    vars.SetSysVariable(GV_DOCPATH, rInfo.strDocPath);
    vars.SetSysVariable(GV_PATCHPATH, rInfo.strPatchPath);
    vars.SetSysVariable(GV_OPERATORPATH, rInfo.strOperatorPath);
    vars.SetSysVariable(GV_SCREENWIDTH, Decimal(rInfo.nWidth));
    vars.SetSysVariable(GV_SCREENHEIGHT, Decimal(rInfo.nHeight));
    vars.SetSysVariable(GV_DEVICE_NAME, rInfo.strDeviceName);
    vars.SetSysVariable(GV_PKG_IDENTIFIER, rInfo.strPkgIdentifier);
    vars.SetSysVariable(GV_DEVICE_VER, rInfo.strDeviceVer);
    vars.SetSysVariable(GV_EXE_VER, Decimal(rInfo.nExeVer));
    vars.SetSysVariable(GV_IDFV, rInfo.strIdfv);
    // Saved now as well as at release: nothing releases the shell when the process
    // ends, and the stored version must outlive this run.
    vars.SaveSysVariable();
}

void CEnvRoot::ReadPacing() {
    KFDBSystem* pSystem = KFDBGetSystem();
    KFDBFile* pFile = pSystem != nullptr ? pSystem->GetFile(0) : nullptr;
    const FDB_SYSTEM* pRecord = pFile != nullptr ? static_cast<const FDB_SYSTEM*>(pFile->GetRecordByIdx(0)) : nullptr;
    if (pRecord == nullptr) return;
    // A rate of 0 is read as 1 to avoid dividing by zero; for example, 30 gives 33 ms and 0 gives
    // 1000 ms.
    unsigned uRender = pRecord->ucMaxRenderFrameRate != 0 ? pRecord->ucMaxRenderFrameRate : 1;
    m_uDrawInterval = 1000 / uRender;
    // Likewise, a logic rate of 0 becomes 1 tick per second.
    m_uLogicFps = pRecord->ucProcessFrameRate != 0 ? pRecord->ucProcessFrameRate : 1;
}

// ===== release =====

void CEnvRoot::Release() {
    CEngineDelegate::ReleaseSingleton();
    // The Lua state outlives these services (OnSysShutdown runs when it closes): the
    // handles the scripts kept on each die with it, so a later call raises a Lua error.
    lua_State* L = CVxLua::GetSingletonPtr() != nullptr ? SINGLETON(CVxLua).GetLuaState() : nullptr;
    LuaExportServiceGone(L, CNetMgr::PeekSingleton(), "CNetMgr");
    LuaExportHttpGone(L);  // the network manager releases the HTTP client
    CNetMgr::ReleaseSingleton();
    LuaExportServiceGone(L, CReflectSystem::PeekSingleton(), "CReflectSystem");
    CReflectSystem::ReleaseSingleton();
    LuaExportServiceGone(L, CRelayEvent::PeekSingleton(), "CRelayEvent");
    CRelayEvent::ReleaseSingleton();
    // The texture and director caches are purged only during a reload, while the Lua host still
    // exists.
    if (m_bReloadAll && e2d::CCDirector::hasSharedDirector()) {
        e2d::CCTextureCache::sharedTextureCache()->purgeAsyncLoading();
        e2d::CCDirector::sharedDirector()->purgeCachedData();
    }
    CVxLua::ReleaseSingleton();
    // The variables go after the Lua host, then the configuration, the packages and the utility
    // service.
    CVariableSystem::ReleaseSingleton();
    IEnvConfig::ReleaseInstance();
    VxPackagesRemove(nullptr);
    CVxUtil::ReleaseSingleton();
}

// ===== calls forwarded by the platform =====

void CEnvRoot::OnMemoryLow(int nLevel) {
    // Each forwarded call does nothing while its service is missing, for example after a reload
    // that stopped early.
    if (CVxLua* pLua = CVxLua::GetSingletonPtr()) pLua->OnMemoryLow(nLevel);
}

void CEnvRoot::UpdateMemInfo(unsigned uMemUsed, unsigned uMemVirtual, unsigned uMemAvailble, int nWarningLev,
                             float fCpuUsage) {
    // Positional initialisation: the argument order must match the field order of MEM_INFO.
    CVxUtil::MEM_INFO info = {uMemUsed, uMemVirtual, uMemAvailble, nWarningLev, fCpuUsage};
    if (CVxUtil* pUtil = CVxUtil::GetSingletonPtr()) pUtil->SetMemInfo(info);
}

void CEnvRoot::ChangeGameViewSize(int nWidth, int nHeight) {
    if (CVxLua* pLua = CVxLua::GetSingletonPtr()) pLua->ChangeGameViewSize(nWidth, nHeight);
}

void CEnvRoot::RegisterReflect(int nId, const VxEvtFunc& handler) {
    // A registration made before Init, or while the reflect system is missing, is lost.
    if (CReflectSystem* pReflect = CReflectSystem::GetSingletonPtr()) pReflect->RegisterEvent(nId, handler);
}

void CEnvRoot::OnNetworkStatusChanged(int nStatus, int nPrevious) {
    if (CVxLua* pLua = CVxLua::GetSingletonPtr()) pLua->OnNetworkStatusChanged(nStatus, nPrevious);
}

void CEnvRoot::PostRelay(int nType) {
    // Only queued here; the relay drain in the next OnProcess delivers it.
    if (CRelayEvent* pRelay = CRelayEvent::GetSingletonPtr()) pRelay->Post(VxRelayEvtArgs(nType));
}

void CEnvRoot::OnEnterBackground() { PostRelay(RELAY_EVENT_ENTER_BACKGROUND); }
void CEnvRoot::OnEnterForeground() { PostRelay(RELAY_EVENT_ENTER_FOREGROUND); }

void CEnvRoot::SetSdkFuncStatus(const StringT<char>& strName, int nStatus) {
    if (CVxLua* pLua = CVxLua::GetSingletonPtr()) pLua->SetSdkFuncStatus(strName.c_str(), nStatus);
}

void CEnvRoot::OnAvaliableStorageSize(int nSize) {
    if (CVxLua* pLua = CVxLua::GetSingletonPtr()) pLua->OnAvaliableStorageSize(nSize);
}

// Null while the relay queue does not exist.
IRelayEventListener* CEnvRoot::GetRelayEvent() { return CRelayEvent::GetSingletonPtr(); }

int CEnvRoot::OnKey(int nKey) {
    if (nKey == kKeySwitchConsole) {
        if (CVxLua* pLua = CVxLua::GetSingletonPtr()) pLua->OnSwitchConsole();
    }
    // Every key, key 41 included, is answered with 1.
    return 1;
}

// ===== keychain =====

const StringT<char>& CEnvRoot::GetKeychainItem(const StringT<char>& strKey) {
    // Cleared first: a handler that answers without handing a value back must not
    // leave the previous key's value in place.
    m_strReturn.clear();
    // The handler is expected to pass the value through SetReturnString while FireEvent runs.
    VxReflectEvtArgs args(kReflectKeychainRead, 0, 0, strKey);
    CReflectSystem* pReflect = CReflectSystem::GetSingletonPtr();
    // A result of 0 from FireEvent counts as no answer, so any text the handler set is cleared.
    if (pReflect == nullptr || pReflect->FireEvent(args) == 0) m_strReturn.clear();
    return m_strReturn;
}

int CEnvRoot::SetKeychainItem(const StringT<char>& strText) {
    VxReflectEvtArgs args(kReflectKeychainWrite, 0, 0, strText);
    CReflectSystem* pReflect = CReflectSystem::GetSingletonPtr();
    // Without the reflect system the write is not attempted and 0 comes back.
    return pReflect != nullptr ? pReflect->FireEvent(args) : 0;
}
