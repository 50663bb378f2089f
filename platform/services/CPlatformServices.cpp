// The device services of the root view controller.
#include "services/CPlatformServices.h"

#include <stdio.h>
#include <stdlib.h>
#include <sys/random.h>

#include "VxLog.h"
#include "analytics/CAnalyticsSink.h"
#include "analytics/COutsideServices.h"
#include "delegates/CStoreClient.h"
#include "delegates/PlatformClassHooks.h"
#include "relay/CEnvRelay.h"
#include "root/IEnvAdapter.h"
#include "services/CHostApplication.h"
#include "sharing/CSinaWeiboDelegate.h"
#include "sharing/CWeixinMgr.h"

namespace {

// The last constructed instance, answered by GetInstance. The destructor clears it only while it
// still points to that instance.
CPlatformServices* s_pInstance = nullptr;

// The keychain group the device UUID lives in when no access group is configured.
const char kLocalGroupPrefix[] = "local.";

// A random (version 4) UUID in upper-case text; empty when no randomness is had.
std::string NewUuidText() {
    unsigned char b[16];
    // A short or failed read gives no UUID at all rather than a partly random one.
    if (getrandom(b, sizeof(b), 0) != static_cast<ssize_t>(sizeof(b))) return std::string();
    // Sets the version nibble to 4 in byte 6 and the top two bits of byte 8 to 10.
    b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40);
    b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80);
    // The text is 36 characters long, so 40 bytes hold it with its terminator.
    char sz[40];
    snprintf(sz, sizeof(sz), "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X", b[0], b[1], b[2],
             b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
    return sz;
}

}  // namespace

CPlatformServices::CPlatformServices(const CHostDevice& device, int nWidth, int nHeight, float fScale)
    : m_device(device),
      m_nWidth(nWidth),
      m_nHeight(nHeight),
      m_fScale(fScale > 0 ? fScale : 1.0f),
      m_config(device.strResPath, device.strDocPath),
      m_keychain(device.strDocPath + CKeychain::FileName()),
      m_webViews(CWebScreen{m_fScale, nHeight / m_fScale}) {
    // A scale at or below zero was taken as 1 above. The web views get the height in points: 1536
    // pixels at scale 2 give 768.
    s_pInstance = this;
}

CPlatformServices::~CPlatformServices() {
    // Only the instance still registered uninstalls the analytics sink, so destroying an older
    // instance leaves the newer one's sink in place.
    if (s_pInstance != this) return;
    s_pInstance = nullptr;
    CAnalyticsSink::Uninstall();
}

CPlatformServices* CPlatformServices::GetInstance() { return s_pInstance; }

// ===== start-up =====

void CPlatformServices::CreatePlatformDelegate() {
    const std::string strClass = m_config.PlatformText("PlatformClassName");
    // An empty class name gives no delegate and writes no log; only a name that matches no
    // delegate is logged.
    m_pPlatformDelegate = ::CreatePlatformDelegate(strClass, m_device.VersionNumber());
    if (!m_pPlatformDelegate && !strClass.empty())
        WriteLog("Host: PlatformClassName '%s' names no platform delegate", strClass.c_str());
}

void CPlatformServices::StartOutsideServices() {
    CAnalyticsSink::Install();
    COutsideServices& services = COutsideServices::Get();
    // Entries missing from the SDK configuration reach the recorders as whatever JsonTextOr
    // answers for them.
    const Json google = m_config.GetItemFromSdkConfig("googleTracking");
    services.conversionTracker.Record("ReportWithConversionID", {JsonTextOr(google, "id"), JsonTextOr(google, "lable"),
                                                                 JsonTextOr(google, "value"), "not repeatable"});
    const Json talking = m_config.GetItemFromSdkConfig("talkingData");
    services.talkingData.Record("sessionStarted", {JsonTextOr(talking, "key"), JsonTextOr(talking, "channelId")});
    const Json umeng = m_config.GetItemFromSdkConfig("umengIos");
    // A device name containing "iPad" picks the "pad" key of the umengIos entry; any other name
    // picks the "phone" key.
    const bool bPad = m_device.strDeviceName.find("iPad") != std::string::npos;
    services.umeng.Record("startWithAppkey",
                          {JsonTextOr(umeng, bPad ? "pad" : "phone"), "0", JsonTextOr(umeng, "channelId")});
}

void CPlatformServices::initSubView() {
    // Width and height are in points, truncated to whole numbers.
    m_webViews.initSubView(static_cast<int>(m_nWidth / m_fScale), static_cast<int>(m_nHeight / m_fScale));
}

// ===== keychain =====

bool CPlatformServices::AccessGroup(std::string& strGroup) {
    const Json group = m_config.GetItemFromMiscIniConfig("accessGroup");
    // A missing or non-text accessGroup makes every keychain read and write through it fail. With
    // "team." and identifier "game", the group is "team.game".
    if (!group.is_string()) return false;
    strGroup = group.get<std::string>() + m_device.strIdentifier;
    return true;
}

bool CPlatformServices::GetKeychainItem(const std::string& strKey, std::string& strValue) {
    std::string strGroup;
    return AccessGroup(strGroup) && m_keychain.Get(strGroup, strKey, strValue);
}

bool CPlatformServices::SetKeychainItem(const std::string& strKey, const std::string& strValue) {
    std::string strGroup;
    return AccessGroup(strGroup) && m_keychain.Set(strGroup, strKey, strValue);
}

bool CPlatformServices::OnProcKeychainItem(const std::string& strJson) {
    Json j;
    if (!ParseJsonObject(strJson, j)) return false;
    bool bAll = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
        std::string strValue;
        // Every entry is tried even after one fails. An entry whose value is not text, or that
        // cannot be stored, makes the answer false.
        if (!JsonText(j, it.key().c_str(), strValue) || !SetKeychainItem(it.key(), strValue)) bAll = false;
    }
    return bAll;
}

std::string CPlatformServices::GetUUID() {
    std::string strGroup;
    // Without an access group the UUID is kept in "local." followed by the identifier.
    if (!AccessGroup(strGroup)) strGroup = kLocalGroupPrefix + m_device.strIdentifier;
    std::string strUuid;
    // A stored non-empty UUID is reused, so calls answer the same UUID.
    if (m_keychain.Get(strGroup, "UUID", strUuid) && !strUuid.empty()) return strUuid;
    strUuid = NewUuidText();
    if (strUuid.empty() || !m_keychain.Set(strGroup, "UUID", strUuid)) return std::string();
    // The answer is read back from the store after the write. An empty answer means no randomness
    // was available or the write failed.
    return m_keychain.Get(strGroup, "UUID", strUuid) ? strUuid : std::string();
}

// ===== device =====

bool CPlatformServices::OnProcUpdateMemroy() {
    CDeviceProbe::MemInfo info;
    if (!m_probe.ReadMemInfo(info)) return false;
    // Sizes above 2147483647 are cut to it: 3 GiB resident reports 2147483647.
    auto clamp = [](long long ll) { return static_cast<int>(ll > 0x7FFFFFFF ? 0x7FFFFFFF : ll); };
    GetEnvRelay()->UpdateMemInfo(clamp(info.llResident), clamp(info.llVirtual), clamp(info.llFree), info.nLevel,
                                 info.fCpu);
    return true;
}

bool CPlatformServices::OnProcCheckNetwork() {
    CEnvRelay* pRelay = GetEnvRelay();
    // False when there is no relay to tell.
    if (!pRelay) return false;
    pRelay->OnNetworkStatusChanged(m_probe.NetworkStatus());
    return true;
}

bool CPlatformServices::OnProcKeepScreenOn(bool bOn) {
    CHostApplication::Get().SetIdleTimerDisabled(bOn);
    return true;
}

// ===== advertising =====

bool CPlatformServices::OnProcOpenChartboost(bool bOpen) {
    m_bOpenChartboost = bOpen;
    return true;
}

void CPlatformServices::showChartboost() {
    const Json chartboost = m_config.GetItemFromSdkConfig("chartboost");
    std::string strId, strKey;
    // The entry needs text "id" and "key". isOpen must be true or a non-zero number; a missing
    // isOpen keeps the ad closed.
    if (!JsonText(chartboost, "id", strId) || !JsonText(chartboost, "key", strKey)) return;
    auto open = chartboost.find("isOpen");
    const bool bOpen = open != chartboost.end() &&
                       (open->is_boolean() ? open->get<bool>() : open->is_number() && open->get<double>() != 0);
    // Both the configuration and the script's switch from OnProcOpenChartboost must allow it.
    if (!bOpen || !m_bOpenChartboost) return;
    COutsideServices::Get().chartboost.Record("startWithAppId", {strId, strKey});
    COutsideServices::Get().chartboost.Record("showInterstitial", {"Home Screen"});
}

// ===== platform delegate and sharing =====

bool CPlatformServices::initSdk(const std::string& strJson) {
    // False when no platform delegate was created.
    return m_pPlatformDelegate && m_pPlatformDelegate->initSdk(strJson);
}

bool CPlatformServices::OnProcWeiboShare(const std::string& strJson) {
    Json j;
    std::string strPlatform, strContent;
    if (!ParseJsonObject(strJson, j) || !JsonText(j, "platform", strPlatform) || !JsonText(j, "content", strContent))
        return false;
    // An unknown platform keeps the earlier delegate, which still receives redirect URLs.
    std::unique_ptr<WeiboProtocol> pWeibo = CreateWeiboDelegate(strPlatform, m_config);
    if (!pWeibo) {
        WriteLog("Host: share service '%s' is not known", strPlatform.c_str());
        return false;
    }
    m_pWeiboDelegate = std::move(pWeibo);
    m_pWeiboDelegate->enter(strContent);
    return true;
}

bool CPlatformServices::OnProcShareWeixin(const std::string& strJson) {
    // Created once. A failed creation is tried again on the next share, and the call answers true
    // either way.
    if (!m_pWeixin) m_pWeixin = CWeixinMgr::Create(m_config, m_device.strResPath, m_device.strDocPath);
    if (m_pWeixin) m_pWeixin->WeixinShareContent(strJson);
    return true;
}

bool CPlatformServices::handleOpenURL(const std::string& strUrl) {
    // The micro-blog delegate, WeChat and the platform delegate are asked in that order, and the
    // first that takes the URL stops the rest.
    bool bTaken = m_pWeiboDelegate && m_pWeiboDelegate->handleOpenURL(strUrl);
    if (!bTaken && m_pWeixin) bTaken = m_pWeixin->handleOpenURL(strUrl);
    if (!bTaken && m_pPlatformDelegate) bTaken = m_pPlatformDelegate->handleOpenURL(strUrl);
    // The platform class's own hook hears of every URL; its answer is not asked for.
    const PlatformClassHooks hooks = PlatformClassHooks::Find(m_config.PlatformText("PlatformClassName"));
    if (hooks.pfnOpenUrl) hooks.pfnOpenUrl(strUrl, &CHostApplication::Get(), m_pPlatformDelegate.get());
    return bTaken;
}

std::string CPlatformServices::WhyNotOpened(const std::string& strUrl) const {
    // The share clients' addresses are configuration, not said here.
    std::string strWhy;
    // Builds one clause per handler, in the order handleOpenURL asks them, joined by commas.
    if (!m_pWeiboDelegate) strWhy = "no micro-blog client is set up";
    else strWhy = "it is not the micro-blog client's redirect address";
    if (!m_pWeixin || CWeixinClient::Get().strRegisteredId.empty()) strWhy += ", WeChat is not registered";
    else strWhy += ", it is not of WeChat's scheme";
    if (!m_pPlatformDelegate) strWhy += ", no platform delegate";
    else strWhy += ", the platform delegate takes no URLs";
    if (strUrl.find(':') == std::string::npos) strWhy += " (and it has no scheme)";
    return strWhy;
}

void CPlatformServices::didBecomeActive() {
    showChartboost();
    const PlatformClassHooks hooks = PlatformClassHooks::Find(m_config.PlatformText("PlatformClassName"));
    if (hooks.pfnActive) hooks.pfnActive(&CHostApplication::Get(), m_pPlatformDelegate.get());
}

void CPlatformServices::Pump() {
    if (m_pPlatformDelegate) m_pPlatformDelegate->Poll();
    // Due notifications are taken at the current wall-clock time, and each one shown sets the
    // badge back to 0.
    for (const CLocalNotifications::Notification& note : m_notifications.TakeDue(time(nullptr))) {
        printf("local notification: %s\n", note.strMessage.c_str());
        fflush(stdout);
        CHostApplication::Get().SetBadgeNumber(0);
    }
}

void CPlatformServices::ForceNetwork(const std::string& strArg) {
    // The names are indexed by the parsed status, which the checks below keep from 0 to 3.
    static const char* const kNames[] = {"NETWORK_NONE", "NETWORK_WIFI", "NETWORK_MOBILE", "NETWORK_OTHER"};
    int nStatus = -1;
    if (strArg == "none") nStatus = NETWORK_NONE;
    else if (strArg == "wifi") nStatus = NETWORK_WIFI;
    else if (strArg == "cellular") nStatus = NETWORK_MOBILE;
    else if (strArg.size() == 1 && strArg[0] >= '0' && strArg[0] <= '3') nStatus = strArg[0] - '0';
    // Any other text, "4" or "01" for example, is refused, and the forced status stays as it was.
    if (nStatus < 0) {
        fprintf(stderr, "rozodaru: network wants none, wifi, cellular or a status from 0 to 3, not '%s'\n",
                strArg.c_str());
        return;
    }
    m_probe.ForceNetworkStatus(nStatus);
    printf("network: status %d (%s) from now on\n", nStatus, kNames[nStatus]);
    fflush(stdout);
}

bool CPlatformServices::HandleCommand(const std::string& strVerb, const std::string& strArg) {
    // atoi gives 0 for text that is not a number, so "alert-answer" with no argument answers
    // button 0, and "alert-auto" with -1 stops the automatic answers.
    const int nArg = atoi(strArg.c_str());
    if (strVerb == "alert-answer") CHostApplication::Get().AnswerAlert(nArg);
    else if (strVerb == "alert-auto") CHostApplication::Get().SetAlertAnswer(nArg);
    else if (strVerb == "store-login") CStoreClient::Get().FireLoginSucceeded(strArg);
    else if (strVerb == "store-logoff") CStoreClient::Get().FireLoggedOff();
    else if (strVerb == "weixin-answer") CWeixinClient::Get().FireResponse(nArg);
    else if (strVerb == "network") ForceNetwork(strArg);
    else return false;
    return true;
}
