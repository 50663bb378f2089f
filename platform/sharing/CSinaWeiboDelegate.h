// Micro-blog sharing: WeiboProtocol, the interface of a sharing object made anew for
// every share from a fixed table of known services, and SinaWeiboDelegate, which
// logs in through the micro-blog client and posts the text; results show in alerts.
#pragma once

#include <memory>
#include <string>

#include "sharing/CShareClients.h"

class CConfigSources;

class WeiboProtocol {
public:
    virtual ~WeiboProtocol() {}
    // Keeps the text and asks the client to log in; the post follows the login.
    virtual void enter(const std::string& strText) = 0;
    virtual bool handleOpenURL(const std::string& strUrl) = 0;
};

// The sharing object of a known service name ("SinaWeiboDelegate"), initialised from
// the SDK configuration; null for any other name.
std::unique_ptr<WeiboProtocol> CreateWeiboDelegate(const std::string& strName, CConfigSources& config);

class SinaWeiboDelegate : public WeiboProtocol, private CWeiboClientDelegate {
public:
    // initWeibo: the client from "sinaWeibo" {"key", "secret", "url"} and the stored
    // authorisation, when complete.
    explicit SinaWeiboDelegate(CConfigSources& config);
    ~SinaWeiboDelegate() override;

    void enter(const std::string& strText) override;
    bool handleOpenURL(const std::string& strUrl) override;
    // Forgets the stored authorisation.
    static void removeAuthData();

    // The stored authorisation ("SinaWeiboAuthData" of the user defaults).
    struct AuthData {
        std::string strAccessToken, strExpiration, strUserId;
    };
    static void SetAuthData(const AuthData& data);
    static bool HasAuthData();

    const Json& UserInfo() const { return m_userInfo; }
    const Json& Statuses() const { return m_statuses; }
    const std::string& PostStatusText() const { return m_strPostStatusText; }

private:
    void OnLoggedIn(const std::string& strUserId, const std::string& strAccessToken, const std::string& strExpiration,
                    const std::string& strRefreshToken) override;
    void OnLoggedOut() override;
    void OnLoginCancelled() override;
    void OnLoginFailed(const std::string& strError) override;
    void OnTokenInvalid(const std::string& strError) override;
    void OnRequestFinished(const std::string& strUrl, const Json& result) override;
    void OnRequestFailed(const std::string& strUrl, const std::string& strError) override;

    Json m_userInfo;
    Json m_statuses;
    std::string m_strPostStatusText;
    std::string m_strPostImageStatusText;
};
