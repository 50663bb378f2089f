// WeChat sharing glue.
#include "sharing/CWeixinMgr.h"

#include <unistd.h>

#include "VxEvtArgs.h"
#include "misc/CRelayEvent.h"
#include "relay/CEnvRelay.h"
#include "services/CConfigSources.h"

std::unique_ptr<CWeixinMgr> CWeixinMgr::Create(CConfigSources& config, const std::string& strResPath,
                                               const std::string& strDocPath) {
    // The id may be a string or a number, and a number is dumped as text (12345 gives "12345").
    // Any other JSON type gives an empty id, and the client decides whether to accept it.
    const Json id = config.GetItemFromSdkConfig("weixinId");
    const std::string strId = id.is_string() ? id.get<std::string>() : id.is_number() ? JsonDump(id) : "";
    // When the client refuses the id, no manager is made.
    if (!CWeixinClient::Get().RegisterApp(strId)) return nullptr;
    std::unique_ptr<CWeixinMgr> p(new CWeixinMgr(strResPath, strDocPath));
    // The client holds a raw pointer to this manager, which gets the replies. The destructor
    // clears it only while it still points here, so a newer manager keeps its place.
    CWeixinClient::Get().pResponder = p.get();
    return p;
}

CWeixinMgr::CWeixinMgr(const std::string& strResPath, const std::string& strDocPath)
    : m_strResPath(strResPath), m_strDocPath(strDocPath) {}

CWeixinMgr::~CWeixinMgr() {
    if (CWeixinClient::Get().pResponder == this) CWeixinClient::Get().pResponder = nullptr;
}

void CWeixinMgr::WeixinShareContent(const std::string& strJson) {
    Json j;
    // Text that is not a JSON object is treated as an empty object. It then has no "Scene", so it
    // shares an empty text message when WeChat can share.
    if (!ParseJsonObject(strJson, j)) j = Json::object();
    std::string strScene;
    const bool bHasScene = JsonText(j, "Scene", strScene);
    const CWeixinClient& client = CWeixinClient::Get();
    // Sharing goes ahead only when WeChat is installed and its open API is available, and the
    // scripts did not ask for "GetWeixinInfo"; in every other case the install record is reported
    // instead.
    if ((!bHasScene || strScene != "GetWeixinInfo") && client.bInstalled && client.bOpenApi) {
        // ChooseScene must run first, because ChooseShareType copies m_nScene into the message.
        ChooseScene(j);
        ChooseShareType(JsonTextOr(j, "ShareType"), j);
    } else {
        GetWeixinInfo();
    }
}

void CWeixinMgr::ChooseScene(const Json& payload) {
    std::string strScene;
    // The scene is reset on each call, so a missing or unknown "Scene" means friends and never the
    // previous share's scene.
    m_nScene = WeixinFriends;
    if (!JsonText(payload, "Scene", strScene)) return;
    if (strScene == "Sessin") m_nScene = WeixinSessin;
    else if (strScene == "Favorites") m_nScene = WeixinFavorites;
}

void CWeixinMgr::ChooseShareType(const std::string& strType, const Json& payload) {
    CWeixinClient::Message message;
    message.nScene = m_nScene;
    // Only "Link" and "Video" build a media message. Any other type, including an empty one, sends
    // the "Text" field as plain text.
    if (strType == "Link" || strType == "Video") {
        const bool bLink = strType == "Link";
        message.strKind = bLink ? "webpage" : "video";
        message.strTitle = JsonTextOr(payload, "Title");
        message.strDescription = JsonTextOr(payload, "Desc");
        message.strThumbnail = getImagePath(JsonTextOr(payload, "ImagePath"));
        message.strUrl = JsonTextOr(payload, bLink ? "PageUrl" : "VideoUrl");
    } else {
        message.strKind = "text";
        message.bTextOnly = true;
        message.strText = JsonTextOr(payload, "Text");
    }
    CWeixinClient::Get().Send(message);
}

std::string CWeixinMgr::getImagePath(const std::string& strName) const {
    if (IsSafeRelativePath(strName)) {
        // The bundle copy is tried before the one under Documents "Patch/", and the first readable
        // file wins. For example, "a.png" gives strResPath + "a.png" when that file is readable.
        for (const std::string& strPath : {m_strResPath + strName, m_strDocPath + "Patch/" + strName})
            if (access(strPath.c_str(), R_OK) == 0) return strPath;
    }
    return m_strResPath + "Icon.png";
}

void CWeixinMgr::onResp(int nErrorCode) {
    Json j = Json::object();
    // The code goes as a string, so 0 gives {"WeixinCode":"0"}.
    j["WeixinCode"] = std::to_string(nErrorCode);
    OnSendInfo(JsonDump(j));
}

void CWeixinMgr::GetWeixinInfo() {
    const CWeixinClient& client = CWeixinClient::Get();
    m_weixinVersion = client.strApiVersion;
    m_weixinDown = client.strInstallUrl;
    m_bInstall = client.bInstalled;
    m_bOpenApi = client.bOpenApi;
    Json j = Json::object();
    j["WeixinVersion"] = m_weixinVersion;
    j["WeixinInstallUrl"] = m_weixinDown;
    // The flags go as the strings "1" and "0", not as JSON booleans.
    j["bWeixinInstall"] = m_bInstall ? "1" : "0";
    j["bWeixinOpenApi"] = m_bOpenApi ? "1" : "0";
    OnSendInfo(JsonDump(j));
}

// This manager is passed so that the client's reply comes back through onResp.
bool CWeixinMgr::handleOpenURL(const std::string& strUrl) { return CWeixinClient::Get().HandleOpenURL(strUrl, this); }

void CWeixinMgr::OnSendInfo(const std::string& strText) {
    VxRelayEvtArgs args(RELAY_EVENT_WEIXIN_SHARE_RST, 0, 0, VxString(strText));
    GetEnvRelay()->PostRelayEvent(args);
}
