// The root view controller's start-up (initMisc) and its routing hooks.
#include "launch/CRootViewController.h"

#include "VxEvtArgs.h"
#include "VxLog.h"
#include "misc/CRelayEvent.h"
#include "reflect/PlatformReflects.h"
#include "relay/CEnvRelay.h"
#include "services/CPlatformServices.h"

namespace {

// Set by initMisc; the destructor clears it only while it still points at the object being
// destroyed.
CRootViewController* s_pInstance = nullptr;

}  // namespace

CRootViewController::CRootViewController(const CHostDevice& device, int nWidth, int nHeight)
    : m_device(device), m_nWidth(nWidth), m_nHeight(nHeight), m_bInit(false) {}

CRootViewController::~CRootViewController() {
    if (s_pInstance == this) s_pInstance = nullptr;
}

CRootViewController* CRootViewController::GetInstance() { return s_pInstance; }

std::string CRootViewController::GetItemFromPlatformCfg(const std::string& strKey) const {
    // Once initMisc has made the services their config answers every key, the empty one included;
    // before that the device's copy is read, and an empty key gives an empty string.
    if (m_pServices) return m_pServices->Config().PlatformText(strKey);
    return strKey.empty() ? std::string() : m_device.PlatformCfg(strKey);
}

std::string CRootViewController::GetStringFromPack(const std::string& strRelative) {
    CRootViewController* pInstance = GetInstance();
    if (pInstance == nullptr) return std::string();
    // The packages answer only after initialisation; an empty answer falls back to the services'
    // file reader, which leaves the text empty when initMisc has not made the services.
    if (pInstance->IsInit()) {
        VxString strText = GetEnvRelay()->GetPackFile(strRelative.c_str());
        if (!strText.empty()) return std::string(strText.c_str(), strText.size());
    }
    std::string strText;
    if (pInstance->m_pServices) pInstance->m_pServices->Config().GetStringFromFile(strRelative, strText);
    return strText;
}

std::string CRootViewController::GetUUID() { return m_pServices ? m_pServices->GetUUID() : std::string(); }

bool CRootViewController::initMisc() {
    s_pInstance = this;
    // The device services and the platform delegate named by "PlatformClassName".
    if (!m_pServices) m_pServices.reset(new CPlatformServices(m_device, m_nWidth, m_nHeight));
    m_pServices->CreatePlatformDelegate();
    const std::string strOperatorPath = GetItemFromPlatformCfg("PlatformOperatorPath");
    if (strOperatorPath.empty()) WriteLog("Host: platformConfig.plist gives no PlatformOperatorPath");
    const std::string strUniqueId = GetUUID();

    const CHostDevice& d = m_device;
    CEnvRelay* pRelay = GetEnvRelay();
    // If the relay fails to start, initMisc returns before the outside services, the reflect
    // registration and the start-up event, and IsInit stays false.
    if (!pRelay->Init(static_cast<float>(m_nWidth), static_cast<float>(m_nHeight), d.strResPath.c_str(),
                      d.strDocPath.c_str(), d.strDeviceName.c_str(), d.VersionNumber(), d.strVersion.c_str(),
                      strUniqueId.c_str(), d.strMacAddr.c_str(), strOperatorPath.c_str(), d.strIdentifier.c_str(), "",
                      "", d.strSystemVersion.c_str(), kExeVersion))
        return false;
    m_pServices->StartOutsideServices();
    if (!RegisterPlatformReflects()) return false;
    // Set only after both the relay and the reflect registration succeeded; the start-up event and
    // the keyboard relay come after it.
    m_bInit = true;
    VxRelayEvtArgs startup(RELAY_EVENT_AUTOPATCH, 0, 0);
    pRelay->PostRelayEvent(startup);
    m_pServices->initSubView();
    // Made last; a second initMisc replaces the first keyboard relay.
    m_pKeyboardRelay.reset(new CKeyboardRelay());
    return true;
}

void CRootViewController::didBecomeActive() {
    if (m_pServices) m_pServices->didBecomeActive();
}

bool CRootViewController::handleOpenURL(const std::string& strUrl) {
    return m_pServices && m_pServices->handleOpenURL(strUrl);
}
