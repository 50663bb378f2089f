// The platform delegates and their factory over a fixed table of class names.
#include "delegates/CPlatformDelegates.h"

#include "VxEvtArgs.h"
#include "misc/CRelayEvent.h"
#include "relay/CEnvRelay.h"
#include "services/CHostApplication.h"
#include "services/JsonPayload.h"

namespace {

// Every relay from the delegates carries two zero integers; the text is empty unless a payload is
// given.
void PostRelay(int nType, const std::string& strText = std::string()) {
    VxRelayEvtArgs args(nType, 0, 0, VxString(strText));
    GetEnvRelay()->PostRelayEvent(args);
}

}  // namespace

// The class name must match exactly, case included; any other name, the empty one too, yields
// null.
std::unique_ptr<PlatformProtocol> CreatePlatformDelegate(const std::string& strClassName, int nInstalledVersion) {
    if (strClassName == "OxPlatformDelegate")
        return std::unique_ptr<PlatformProtocol>(new OxPlatformDelegate(nInstalledVersion));
    if (strClassName == "PpPlatformDelegate")
        return std::unique_ptr<PlatformProtocol>(new PpPlatformDelegate(nInstalledVersion));
    return nullptr;
}

void CPlatformDelegateBase::doExit() { CHostApplication::Get().Exit(0); }

// ===== OxPlatformDelegate =====

bool OxPlatformDelegate::initSdk(const std::string& strJson) {
    // The third argument turns off exceptions, so malformed text yields a discarded value instead
    // of throwing.
    Json j = Json::parse(strJson, nullptr, false);
    return !j.is_discarded();
}

void OxPlatformDelegate::doLogin(const std::string&) { PostRelay(RELAY_EVENT_LOGIN); }

void OxPlatformDelegate::doLogout() { PostRelay(RELAY_EVENT_LOGOUT); }

// ===== PpPlatformDelegate =====

PpPlatformDelegate::~PpPlatformDelegate() {
    if (CStoreClient::Get().pListener == this) CStoreClient::Get().pListener = nullptr;
}

bool PpPlatformDelegate::initSdk(const std::string& strJson) {
    Json j;
    // Text that is not a JSON object is the only failure; missing keys fall back to the defaults
    // below.
    if (!ParseJsonObject(strJson, j)) return false;
    std::string strKey;
    long long llId = 0;
    // Both values must be present, or both defaults are used: a payload with only "AppId" still
    // runs with the default id and the default key.
    if (!JsonText(j, "AppKey", strKey) || !JsonInt(j, "AppId", llId)) {
        llId = CStoreClient::s_llDefaultAppId;
        strKey = CStoreClient::s_strDefaultAppKey;
    }
    m_versionCheck.DropData();
    // Registers this delegate as the client's listener; the destructor clears it only while it is
    // still this one, so a later delegate's registration survives.
    CStoreClient::Get().Configure(llId, strKey, this);
    CStoreClient::Get().CheckUpdate();
    return true;
}

void PpPlatformDelegate::doLogin(const std::string&) { CStoreClient::Get().ShowLoginView(); }

bool PpPlatformDelegate::isLogin() { return CStoreClient::Get().nLoginState != 0; }

void PpPlatformDelegate::doLogout() {
    // Logout fires the log-off callback at once, so relay 2 comes from OnLoggedOff; when not
    // logged in, nothing is posted.
    if (isLogin()) CStoreClient::Get().Logout();
}

void PpPlatformDelegate::doEnter(const std::string&) { CStoreClient::Get().ShowUserCenter(); }

void PpPlatformDelegate::OnLoginSucceeded(const std::string& strTicket) {
    Json j = Json::object();
    // For ticket "abc" the relay text is the JSON of {"checkSidFuncParam": "abc"}.
    j["checkSidFuncParam"] = strTicket;
    PostRelay(RELAY_EVENT_LOGIN, JsonDump(j));
}

void PpPlatformDelegate::OnLoggedOff() { PostRelay(RELAY_EVENT_LOGOUT); }

void PpPlatformDelegate::observeLogoutResult() { PostRelay(RELAY_EVENT_LOGOUT); }

void PpPlatformDelegate::messageBox(const std::string& strTitle) {
    CHostApplication::Alert alert;
    alert.strTitle = strTitle;
    alert.vecButtons = {"确定"};
    CHostApplication::Get().ShowAlert(std::move(alert));
}
