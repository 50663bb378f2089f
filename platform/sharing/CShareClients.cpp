// Stand-ins of the sharing services' client libraries.
#include "sharing/CShareClients.h"

#include "host/RecentCalls.h"

CWeiboClient& CWeiboClient::Get() {
    static CWeiboClient s_client;
    return s_client;
}

// Replaces every field with a fresh default object.
void CWeiboClient::Reset() { *this = CWeiboClient(); }

void CWeiboClient::Create(const std::string& strKey, const std::string& strSecret, const std::string& strRedirect,
                          CWeiboClientDelegate* pNewDelegate) {
    // Create resets first, so earlier auth, login count, requests and delegate are dropped.
    Reset();
    strAppKey = strKey;
    strAppSecret = strSecret;
    strRedirectUri = strRedirect;
    pDelegate = pNewDelegate;
}

void CWeiboClient::SetAuth(const std::string& strToken, const std::string& strExp, const std::string& strUser) {
    strAccessToken = strToken;
    strExpiration = strExp;
    strUserId = strUser;
}

void CWeiboClient::SendRequest(const std::string& strUrl, const std::string& strMethod, const Json& params) {
    PushRecentCall(vecRequests, Request{strUrl, strMethod, params});
}

bool CWeiboClient::HandleOpenURL(const std::string& strUrl) const {
    // A prefix match on the redirect URI. An empty redirect URI never matches.
    return !strRedirectUri.empty() && strUrl.compare(0, strRedirectUri.size(), strRedirectUri) == 0;
}

CWeixinClient& CWeixinClient::Get() {
    static CWeixinClient s_client;
    return s_client;
}

void CWeixinClient::Reset() { *this = CWeixinClient(); }

bool CWeixinClient::RegisterApp(const std::string& strAppId) {
    // On refusal the previously registered id is kept.
    if (strAppId.empty() || bRefuseRegistration) return false;
    strRegisteredId = strAppId;
    return true;
}

bool CWeixinClient::HandleOpenURL(const std::string& strUrl, CWeixinResponder* pNewResponder) {
    // size() + 3 covers the three characters of "://". A URL that does not match leaves the
    // earlier responder in place.
    if (strRegisteredId.empty() || strUrl.compare(0, strRegisteredId.size() + 3, strRegisteredId + "://") != 0)
        return false;
    pResponder = pNewResponder;
    return true;
}

void CWeixinClient::FireResponse(int nErrorCode) {
    // Without a responder the response is dropped.
    if (pResponder) pResponder->onResp(nErrorCode);
}
