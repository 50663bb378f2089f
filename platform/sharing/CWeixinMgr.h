// CWeixinMgr: WeChat sharing. Turns the scripts' share payloads into WeChat messages
// (text, link, video) for the chosen scene and reports results and the install state
// to the scripts as relay event 15.
#pragma once

#include <memory>
#include <string>

#include "sharing/CShareClients.h"

class CConfigSources;

class CWeixinMgr : private CWeixinResponder {
public:
    enum { WeixinSessin = 0, WeixinFriends = 1, WeixinFavorites = 2 };

    // Registers "weixinId" of the SDK configuration with the client; null when it is
    // missing or refused. strResPath and strDocPath end with "/".
    static std::unique_ptr<CWeixinMgr> Create(CConfigSources& config, const std::string& strResPath,
                                              const std::string& strDocPath);
    ~CWeixinMgr() override;

    // {"Scene", "ShareType", ...}: shares, or reports the install record when the
    // scripts asked for "GetWeixinInfo" or WeChat cannot share.
    void WeixinShareContent(const std::string& strJson);
    // Relay 15 with {"WeixinVersion", "WeixinInstallUrl", "bWeixinInstall", "bWeixinOpenApi"}.
    void GetWeixinInfo();
    bool handleOpenURL(const std::string& strUrl);
    int Scene() const { return m_nScene; }

    // The thumbnail file of an image name: the bundle's, else "Patch/" under the
    // Documents directory, else the bundle's "Icon.png". Names with ".." or a
    // leading "/" are refused (the icon is used).
    std::string getImagePath(const std::string& strName) const;

private:
    CWeixinMgr(const std::string& strResPath, const std::string& strDocPath);
    void ChooseScene(const Json& payload);
    void ChooseShareType(const std::string& strType, const Json& payload);
    void onResp(int nErrorCode) override;
    // Relay 15 (0, 0, text).
    static void OnSendInfo(const std::string& strText);

    std::string m_strResPath, m_strDocPath;
    std::string m_weixinVersion, m_weixinDown;
    bool m_bInstall = false, m_bOpenApi = false;
    int m_nScene = WeixinFriends;
};
