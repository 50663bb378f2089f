// The version check shared by the platform delegates.
#include "delegates/CVersionCheck.h"

#include <stdio.h>

#include "IVxHttp.h"
#include "VxEvtArgs.h"
#include "VxLog.h"
#include "misc/CRelayEvent.h"
#include "relay/CEnvRelay.h"
#include "services/CHostApplication.h"
#include "services/CPlatformServices.h"
#include "services/JsonPayload.h"

namespace {

// The version document is a few bytes; a larger answer is refused by the client.
const unsigned kMaxVersionBody = 1u << 20;

}  // namespace

// The scripts read first argument 3 of the auto-patch relay as "no update"; each OnFailed ends
// here.
void PostNoUpdate() {
    VxRelayEvtArgs args(RELAY_EVENT_AUTOPATCH, 3, 0);
    GetEnvRelay()->PostRelayEvent(args);
}

CVersionCheck::CVersionCheck(int nInstalledVersion)
    : m_nInstalledVersion(nInstalledVersion), m_pHttp(nullptr), m_uReqId(0) {}

CVersionCheck::~CVersionCheck() {
    // Start creates the HTTP client once and keeps it for later checks; it is freed only here.
    if (m_pHttp) VX_DELETE(m_pHttp);
}

bool CVersionCheck::SplitUrl(const std::string& strUrl, std::string& strHost, unsigned short& usPort,
                             std::string& strTarget) {
    const std::string strScheme = "http://";
    if (strUrl.compare(0, strScheme.size(), strScheme) != 0) return false;
    const size_t hostStart = strScheme.size();
    size_t hostEnd = strUrl.find_first_of("/?#", hostStart);
    if (hostEnd == std::string::npos) hostEnd = strUrl.size();
    std::string strAuthority = strUrl.substr(hostStart, hostEnd - hostStart);
    if (strAuthority.find('@') != std::string::npos) return false;
    usPort = 80;
    const size_t colon = strAuthority.rfind(':');
    if (colon != std::string::npos) {
        const std::string strPort = strAuthority.substr(colon + 1);
        // Five digits at most keeps strtoul from overflowing; the range check then rejects 0 and
        // values above 65535, such as 70000.
        if (strPort.empty() || strPort.size() > 5 || strPort.find_first_not_of("0123456789") != std::string::npos)
            return false;
        const unsigned long ulPort = strtoul(strPort.c_str(), nullptr, 10);
        if (ulPort == 0 || ulPort > 65535) return false;
        usPort = static_cast<unsigned short>(ulPort);
        strAuthority.resize(colon);
    }
    if (strAuthority.empty()) return false;
    strHost = strAuthority;
    std::string strRest = strUrl.substr(hostEnd);
    const size_t hash = strRest.find('#');
    if (hash != std::string::npos) strRest.resize(hash);
    // A target that does not start with '/' gets one, and an empty one becomes "/"; the fragment
    // is cut off first.
    strTarget = strRest.empty() || strRest[0] != '/' ? "/" + strRest : strRest;
    return true;
}

void CVersionCheck::Start(const std::string& strJson) {
    Json j;
    // Text that is not a JSON object leaves any running check untouched.
    if (!ParseJsonObject(strJson, j)) return;
    m_vecData.clear();
    // The id is cleared before the URL is checked, so an earlier request is abandoned even when
    // this one fails; its answer is dropped once a later id is current.
    m_uReqId = 0;
    std::string strUrl, strHost, strTarget;
    unsigned short usPort = 0;
    if (!JsonText(j, "versionUrl", strUrl) || !SplitUrl(strUrl, strHost, usPort, strTarget)) {
        WriteLog("Host: version check: no http URL in \"versionUrl\"");
        OnFailed();
        return;
    }
    // The client is made once and keeps its body limit for all later checks; if it cannot be made,
    // each Start reports failure.
    if (!m_pHttp) {
        m_pHttp = IVxHttp::CreateClient();
        if (m_pHttp) {
            IVxHttp::Options options = m_pHttp->GetOptions();
            options.uMaxBodyBytes = kMaxVersionBody;
            m_pHttp->SetOptions(options);
        }
    }
    IVxHttp::Request request;
    request.strMethod = "GET";
    request.strHost = strHost;
    request.usPort = usPort;
    request.strAction = strTarget;
    if (!m_pHttp || !m_pHttp->SendRequest(request)) {
        OnFailed();
        return;
    }
    // The id read back from the sent request marks which answer Poll delivers.
    m_uReqId = request.uReqId;
}

void CVersionCheck::Poll() {
    if (!m_pHttp || !m_uReqId) return;
    IVxHttp::Request* pRequest = m_pHttp->PopRequest();
    if (!pRequest) return;
    const bool bCurrent = pRequest->uReqId == m_uReqId;
    // Only a 2xx status counts: 200 and 204 give 2, while 304 or 404 lead to failure.
    const bool bOk = pRequest->IsSucc() && pRequest->objResponse.nStatus / 100 == 2;
    // The body is kept before the request is freed, because OnFinished reads it from m_vecData.
    if (bCurrent) m_vecData = pRequest->objResponse.vecBody;
    VX_DELETE(pRequest);
    if (!bCurrent) return;  // an earlier check that a new one replaced
    // The id is cleared first, so IsRunning is false before any alert or relay.
    m_uReqId = 0;
    if (bOk) OnFinished();
    else OnFailed();
}

void CVersionCheck::OnFailed() { PostNoUpdate(); }

void CVersionCheck::OnFinished() {
    Json j;
    if (!ParseJsonObject(std::string(m_vecData.begin(), m_vecData.end()), j)) {
        OnFailed();
        return;
    }
    long long llVersion = 0, llSize = 0;
    if (!JsonInt(j, "version", llVersion)) {
        // The scripts wait for an answer: a document without a version counts as none.
        WriteLog("Host: version check: the answer has no \"version\"");
        OnFailed();
        return;
    }
    // Only a strictly newer version prompts: with 12 installed, an answer of 12 or 11 posts "no
    // update".
    if (!(m_nInstalledVersion < llVersion)) {
        OnFailed();
        return;
    }
    JsonInt(j, "size", llSize);
    char szMessage[256];
    // The size in bytes is shown in megabytes with two decimals, so 5242880 shows as 5.00; a
    // missing size shows 0.00.
    snprintf(szMessage, sizeof(szMessage), "发现新版本(%.2f M)，是否前往更新",
             static_cast<float>(llSize) / 1024 / 1024);
    CHostApplication::Alert alert;
    alert.strTitle = "更新";
    alert.strMessage = szMessage;
    alert.vecButtons = {"取消", "更新"};
    // The handler is static and captures nothing, so no live CVersionCheck is needed when the
    // player answers.
    alert.onAnswer = OnAlertAnswer;
    CHostApplication::Get().ShowAlert(std::move(alert));
}

void CVersionCheck::OnAlertAnswer(int nButton) {
    // Both buttons end the application: the player cannot go on with an old version.
    if (nButton == 1) {
        CPlatformServices* pServices = CPlatformServices::GetInstance();
        const Json sdkInfo = pServices ? pServices->Config().GetItemFromSdkConfig("sdkInfo") : Json();
        const std::string strUrl = JsonTextOr(sdkInfo, "checkUpdateUrl");
        if (!strUrl.empty()) CHostApplication::Get().OpenURL(strUrl);
        CHostApplication::Get().Exit(0);
    } else if (nButton == 0) {
        CHostApplication::Get().Exit(0);
    }
}
