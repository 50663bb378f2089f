// Stand-ins for the sharing services' client libraries: the micro-blog client and
// the WeChat client. Each keeps what it was given (credentials, requests, messages)
// and lets tests fire the callbacks the real service would make.
#pragma once

#include <string>
#include <vector>

#include "services/JsonPayload.h"
#include "host/RecentCalls.h"

class CWeiboClientDelegate {
public:
    virtual ~CWeiboClientDelegate() {}
    // Logged in with these credentials (the tokens are secrets).
    virtual void OnLoggedIn(const std::string& strUserId, const std::string& strAccessToken,
                            const std::string& strExpiration, const std::string& strRefreshToken) = 0;
    virtual void OnLoggedOut() = 0;
    virtual void OnLoginCancelled() = 0;
    virtual void OnLoginFailed(const std::string& strError) = 0;
    virtual void OnTokenInvalid(const std::string& strError) = 0;
    // A request to "<suffix>" finished with a result object, or failed.
    virtual void OnRequestFinished(const std::string& strUrl, const Json& result) = 0;
    virtual void OnRequestFailed(const std::string& strUrl, const std::string& strError) = 0;
};

// The micro-blog client library stand-in (one process-wide).
class CWeiboClient {
public:
    struct Request {
        std::string strUrl;
        std::string strMethod;
        Json params;
    };
    static CWeiboClient& Get();
    void Reset();

    void Create(const std::string& strKey, const std::string& strSecret, const std::string& strRedirect,
                CWeiboClientDelegate* pDelegate);
    void SetAuth(const std::string& strToken, const std::string& strExpiration, const std::string& strUserId);
    void LogIn() { ++nLogins; }
    void SendRequest(const std::string& strUrl, const std::string& strMethod, const Json& params);
    // The URL is the client's when it carries its redirect URI.
    bool HandleOpenURL(const std::string& strUrl) const;

    std::string strAppKey, strAppSecret, strRedirectUri;  // credentials: never logged
    std::string strAccessToken, strExpiration, strUserId;
    int nLogins = 0;
    std::vector<Request> vecRequests;
    CWeiboClientDelegate* pDelegate = nullptr;

private:
    CWeiboClient() {}
};

class CWeixinResponder {
public:
    virtual ~CWeixinResponder() {}
    // A send-message response with its error code.
    virtual void onResp(int nErrorCode) = 0;
};

// The WeChat client library stand-in (one process-wide).
class CWeixinClient {
public:
    struct Message {
        int nScene = 0;
        bool bTextOnly = false;
        std::string strText;
        std::string strTitle, strDescription, strThumbnail;  // thumbnail: the image file chosen
        std::string strKind;                                 // "text", "webpage", "video"
        std::string strUrl;
    };
    static CWeixinClient& Get();
    void Reset();

    // Registers the application id; false when empty or refused.
    bool RegisterApp(const std::string& strAppId);
    void Send(const Message& message) { PushRecentCall(vecSent, message); }
    // The responder of the URL's answer; true when it was WeChat's.
    bool HandleOpenURL(const std::string& strUrl, CWeixinResponder* pResponder);
    // Test: WeChat comes back with the answer to the last message.
    void FireResponse(int nErrorCode);

    std::string strRegisteredId;
    bool bInstalled = true;
    bool bOpenApi = true;
    bool bRefuseRegistration = false;
    std::string strApiVersion = "1.5";
    std::string strInstallUrl = "http://weixin.qq.com/";
    std::vector<Message> vecSent;
    CWeixinResponder* pResponder = nullptr;

private:
    CWeixinClient() {}
};
