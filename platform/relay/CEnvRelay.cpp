// The shell facade: start-up with the init record and the forwarding operations.
#include "relay/CEnvRelay.h"

#include <math.h>

#include "BindingModules.h"
#include "CVxUtil.h"
#include "IVxMemery.h"
#include "TEvent.h"
#include "VxEvtArgs.h"
#include "VxLog.h"
#include "VxPackages.h"
#include "lua/CVxLua.h"
#include "misc/CRelayEvent.h"
#include "system/CVariableSystem.h"

namespace {

// The single facade. It is set only by GetEnvRelay and cleared only by ResetEnvRelay.
CEnvRelay* s_pEnvRelay = nullptr;

// A null pointer becomes the empty VxString, so callers may pass null for any text field.
VxString Text(const char* psz) { return VxString(psz ? psz : ""); }

// NaN and infinities become 0; finite values are truncated toward zero, so 639.9 gives 639 and
// -0.5 gives 0.
int TruncatedPixels(float f) { return isfinite(f) ? static_cast<int>(f) : 0; }

}  // namespace

CEnvRelay* GetEnvRelay() {
    // Made on first call with the default constructor, so the facade has no shell until Init
    // succeeds.
    if (!s_pEnvRelay) s_pEnvRelay = new CEnvRelay();
    return s_pEnvRelay;
}

void ResetEnvRelay() {
    // Deleting runs the destructor, which shuts the shell down. A second call deletes null, which
    // does nothing.
    delete s_pEnvRelay;
    s_pEnvRelay = nullptr;
}

CEnvRelay::CEnvRelay() : m_pShell(nullptr), m_nLastNetworkStatus(NETWORK_NONE) {}

// The network status starts at NETWORK_NONE, which is the first "last status" the shell is told.
CEnvRelay::CEnvRelay(IEnvAdapter* pShell) : m_pShell(pShell), m_nLastNetworkStatus(NETWORK_NONE) {}

CEnvRelay::~CEnvRelay() { ShutDown(); }

void CEnvRelay::ShutDown() {
    // The null test makes repeat calls do nothing. Release runs before ReleaseInstance, so the
    // shell ends while its instance still exists. Clearing the pointer turns every later forward
    // into a no-op.
    if (!m_pShell) return;
    m_pShell->Release();
    IEnvAdapter::ReleaseInstance();
    m_pShell = nullptr;
}

// ===== start-up =====

ENV_INIT_INFO CEnvRelay::MakeInitInfo(float fWidth, float fHeight, const char* pszResPath, const char* pszDocPath,
                                      const char* pszDeviceName, int nVersion, const char* pszVersionName,
                                      const char* pszUniqueId, const char* pszMacAddr, const char* pszOperatorPath,
                                      const char* pszPkgIdentifier, const char* pszIdfa, const char* pszIdfv,
                                      const char* pszDeviceVer, int nExeVer) {
    ENV_INIT_INFO info;
    info.nWidth = TruncatedPixels(fWidth);
    info.nHeight = TruncatedPixels(fHeight);
    info.strResPath = Text(pszResPath);
    info.strDocPath = Text(pszDocPath);
    info.strDeviceName = Text(pszDeviceName);
    info.nVersion = nVersion;
    info.strUniqueId = Text(pszUniqueId);
    info.strVersionName = Text(pszVersionName);
    info.strOperatorPath = Text(pszOperatorPath);
    info.strPkgIdentifier = Text(pszPkgIdentifier);
    info.strIdfa = Text(pszIdfa);
    info.strDeviceVer = Text(pszDeviceVer);
    info.nExeVer = nExeVer;
    info.strIdfv = Text(pszIdfv);
    info.strMacAddr = Text(pszMacAddr);
    // The documents path is appended to as it stands: "/docs/" gives "/docs/Patch/".
    info.strPatchPath = info.strDocPath + "Patch/";
    return info;
}

// The steps run in order and stop with 0 at the first failure: allocator, binding modules, shell
// instance, shell start. If the shell's own Init fails, m_pShell stays set, so later forwards
// still reach that shell.
int CEnvRelay::Init(float fWidth, float fHeight, const char* pszResPath, const char* pszDocPath,
                    const char* pszDeviceName, int nVersion, const char* pszVersionName, const char* pszUniqueId,
                    const char* pszMacAddr, const char* pszOperatorPath, const char* pszPkgIdentifier,
                    const char* pszIdfa, const char* pszIdfv, const char* pszDeviceVer, int nExeVer) {
    // One allocator per process: an instance made before (by a test, or an earlier
    // Init) stays, rather than being orphaned with the blocks it tracks.
    if (!IVxMemery::PeekInstance() && !IVxMemery::CreateInstance("EnvMac")) {
        WriteLog("*IF_NOT(%s)* in %s, %d", "IVxMemery::CreateInstance( \"EnvMac\" )",
                 "EnvPlatform/EnvMac/EnvMac/Classes/EnvRelay", 44);
        return 0;
    }
    // The shell's Lua states open the binding modules, which only this layer names.
    registerBindingModules();
    // When the instance cannot be created, m_pShell keeps whatever value it had before.
    if (!IEnvAdapter::CreateInstance()) return 0;
    m_pShell = IEnvAdapter::GetInstance();
    if (!m_pShell) return 0;
    const ENV_INIT_INFO info =
        MakeInitInfo(fWidth, fHeight, pszResPath, pszDocPath, pszDeviceName, nVersion, pszVersionName, pszUniqueId,
                     pszMacAddr, pszOperatorPath, pszPkgIdentifier, pszIdfa, pszIdfv, pszDeviceVer, nExeVer);
    return m_pShell->Init(info) ? 1 : 0;
}

namespace {

// "RELAY_EVENT_DEVICE_TOKEN" for 6: the name a relay event type has in the scripts.
const char* RelayEventName(int nType) {
    // Indexed by relay event type. Slot 5 is null and falls through to the fallback text.
    static const char* const kNames[] = {
        "RELAY_EVENT_NONE",
        "RELAY_EVENT_LOGIN",
        "RELAY_EVENT_LOGOUT",
        "RELAY_EVENT_INPUT",
        "RELAY_EVENT_AUTOPATCH",
        nullptr,
        "RELAY_EVENT_DEVICE_TOKEN",
        "RELAY_EVENT_START_INDICATEVIEW",
        "RELAY_EVENT_STOP_INDICATEVIEW",
        "RELAY_EVENT_SERVERLST",
        "RELAY_EVENT_ENTER_BACKGROUND",
        "RELAY_EVENT_ENTER_FOREGROUND",
        "RELAY_EVENT_CLOSE_CALLBOARD",
        "RELAY_EVENT_TRANSMIT",
        "RELAY_EVENT_FB_SHARE_RST",
        "RELAY_EVENT_WEIXIN_SHARE_RST",
    };
    const int nCount = static_cast<int>(sizeof(kNames) / sizeof(kNames[0]));
    // Out-of-range types and the null slot share one fallback: 6 gives "RELAY_EVENT_DEVICE_TOKEN",
    // while 5, -1 or 16 give "not a relay event type".
    return nType >= 0 && nType < nCount && kNames[nType] ? kNames[nType] : "not a relay event type";
}

}  // namespace

// ===== forwarding =====

void CEnvRelay::OnProcess() {
    if (m_pShell) m_pShell->OnProcess();
}

void CEnvRelay::PostRelayEvent(VxEvtArgs& args) {
    // Only relay records can be queued; a record of any other kind is logged with its type and
    // dropped.
    VxRelayEvtArgs* pRelayArgs = dynamic_cast<VxRelayEvtArgs*>(&args);
    if (!pRelayArgs) {
        WriteLog("EnvRelay: event %d is not a relay record; dropped", args.EvtType);
        return;
    }
    // The queue is reached through IEnvAdapter's global instance, not through this facade's
    // m_pShell.
    IEnvAdapter* pShell = IEnvAdapter::GetInstance();
    IRelayEventListener* pQueue = pShell ? pShell->GetRelayEvent() : nullptr;
    if (!pQueue) {
        WriteLog("EnvRelay: relay event %d (%s) dropped: the shell is not running", args.EvtType,
                 RelayEventName(args.EvtType));
        return;
    }
    pQueue->Post(*pRelayArgs);
}

void CEnvRelay::RegisterReflect(int nId, const VxEvtFunc& handler) {
    if (m_pShell) m_pShell->RegisterReflect(nId, handler);
}

// The shell's values are cast to int. With no shell both report 0, which the pacer reads as no
// logic interval.
int CEnvRelay::GetDrawInterval() { return m_pShell ? static_cast<int>(m_pShell->GetDrawInterval()) : 0; }

int CEnvRelay::GetLogicFps() { return m_pShell ? static_cast<int>(m_pShell->GetLogicFps()) : 0; }

void CEnvRelay::OnMemoryLow(int nLevel) {
    if (m_pShell) m_pShell->OnMemoryLow(nLevel);
}

void CEnvRelay::UpdateMemInfo(int nResident, int nVirtual, int nFree, int nLevel, float fCpuPercent) {
    if (m_pShell)
        m_pShell->UpdateMemInfo(static_cast<unsigned>(nResident), static_cast<unsigned>(nVirtual),
                                static_cast<unsigned>(nFree), nLevel, fCpuPercent);
}

void CEnvRelay::OnEnterBackground() {
    if (m_pShell) m_pShell->OnEnterBackground();
}

void CEnvRelay::OnEnterForeground() {
    if (m_pShell) m_pShell->OnEnterForeground();
}

void CEnvRelay::OnNetworkStatusChanged(int nStatus) {
    if (!m_pShell) return;
    // The shell gets the new status together with the previous one. The status is remembered only
    // when there is a shell, so a change reported before Init is not kept.
    m_pShell->OnNetworkStatusChanged(nStatus, m_nLastNetworkStatus);
    m_nLastNetworkStatus = nStatus;
}

void CEnvRelay::SetReturnString(const char* pszText) {
    if (m_pShell) m_pShell->SetReturnString(Text(pszText));
}

// A null path gives the empty text without touching the packages.
VxString CEnvRelay::GetPackFile(const char* pszPath) { return pszPath ? CVxFilePack::Open(pszPath) : VxString(); }

VxString CEnvRelay::GetPackFileDecrypted(const char* pszPath) {
    if (!pszPath) return VxString();
    CVxUtil* pUtil = CVxUtil::GetSingletonPtr();
    // Empty when the utility singleton is absent. Otherwise the descrambler gets whatever
    // GetPackFile returned, which is empty for a missing file.
    return pUtil ? pUtil->Decrypt(GetPackFile(pszPath)) : VxString();
}

VxString CEnvRelay::Decrypt(const char* pszText) { return VxDecrypt(Text(pszText)); }

bool CEnvRelay::SaveVariables() {
    CVariableSystem* pVars = CVariableSystem::GetSingletonPtr();
    // With no variable system there is nothing to save, so the answer is true. Otherwise a nonzero
    // result from SaveSysVariable means success.
    return !pVars || pVars->SaveSysVariable() != 0;
}

const char* CEnvRelay::StartUpFailure() const {
    // Any other start-up state, including a successful start, gives null.
    switch (CVxLua::StartUpState()) {
        case CVxLua::STARTUP_NOT_LOADED: return "HostAdapter did not load";
        case CVxLua::STARTUP_RAISED: return "HostAdapter loaded, but its OnSysStartup raised";
        default: return nullptr;
    }
}

unsigned CEnvRelay::ScriptErrorCount() const { return CVxLua::ErrorCount(); }

// Asks CVxLua whether a module named HostAdapter exists.
bool CEnvRelay::HasStartUpScript() const { return CVxLua::ModuleExists("HostAdapter"); }
