// Micro-blog sharing glue.
#include "sharing/CSinaWeiboDelegate.h"

#include <stdio.h>

#include "services/CConfigSources.h"
#include "services/CHostApplication.h"

namespace {

// The authorisation entry of the user defaults; nothing in the game writes it.
std::unique_ptr<SinaWeiboDelegate::AuthData> s_pAuth;

// Matching by suffix lets a full request URL match the short path names used in the callbacks. A
// suffix longer than the text never matches.
bool EndsWith(const std::string& str, const char* pszSuffix) {
    const std::string strSuffix = pszSuffix;
    return str.size() >= strSuffix.size() &&
           str.compare(str.size() - strSuffix.size(), strSuffix.size(), strSuffix) == 0;
}

// The format takes one %s. snprintf cuts the message to 1023 characters plus the terminator, and
// the alert has a single OK button.
void ShowPostAlert(const char* pszFormat, const std::string& strText) {
    char szMessage[1024];
    snprintf(szMessage, sizeof(szMessage), pszFormat, strText.c_str());
    CHostApplication::Alert alert;
    alert.strTitle = "Alert";
    alert.strMessage = szMessage;
    alert.vecButtons = {"OK"};
    CHostApplication::Get().ShowAlert(std::move(alert));
}

// A format without %s ignores the argument. The newline and flush make each line appear at once.
void Console(const char* pszFormat, const std::string& strArg = std::string()) {
    printf(pszFormat, strArg.c_str());
    printf("\n");
    fflush(stdout);
}

typedef std::unique_ptr<WeiboProtocol> (*WeiboFactory)(CConfigSources& config);

std::unique_ptr<WeiboProtocol> MakeSina(CConfigSources& config) {
    return std::unique_ptr<WeiboProtocol>(new SinaWeiboDelegate(config));
}

// The share services the scripts may name: never a class made from any other name.
const struct {
    const char* pszName;
    WeiboFactory pfnCreate;
} kWeiboServices[] = {
    {"SinaWeiboDelegate", MakeSina},
};

}  // namespace

// An unknown name gives nullptr.
std::unique_ptr<WeiboProtocol> CreateWeiboDelegate(const std::string& strName, CConfigSources& config) {
    for (const auto& service : kWeiboServices)
        if (strName == service.pszName) return service.pfnCreate(config);
    return nullptr;
}

// Missing keys become empty strings through JsonTextOr. Create resets the single process-wide
// client and registers this object, so the newest delegate replaces any earlier one. The stored
// auth is applied only when all three fields are non-empty.
SinaWeiboDelegate::SinaWeiboDelegate(CConfigSources& config) {
    const Json sina = config.GetItemFromSdkConfig("sinaWeibo");
    CWeiboClient::Get().Create(JsonTextOr(sina, "key"), JsonTextOr(sina, "secret"), JsonTextOr(sina, "url"), this);
    if (s_pAuth && !s_pAuth->strAccessToken.empty() && !s_pAuth->strExpiration.empty() && !s_pAuth->strUserId.empty())
        CWeiboClient::Get().SetAuth(s_pAuth->strAccessToken, s_pAuth->strExpiration, s_pAuth->strUserId);
}

SinaWeiboDelegate::~SinaWeiboDelegate() {
    // The pointer is cleared only when it is still this object's, so destroying an older delegate
    // does not unhook a newer one.
    if (CWeiboClient::Get().pDelegate == this) CWeiboClient::Get().pDelegate = nullptr;
}

// The text is kept because the post is sent only later, from OnLoggedIn.
void SinaWeiboDelegate::enter(const std::string& strText) {
    m_strPostStatusText = strText;
    CWeiboClient::Get().LogIn();
}

bool SinaWeiboDelegate::handleOpenURL(const std::string& strUrl) { return CWeiboClient::Get().HandleOpenURL(strUrl); }

// The auth entry is shared by every instance; log-out and an invalid token both remove it.
void SinaWeiboDelegate::removeAuthData() { s_pAuth.reset(); }
void SinaWeiboDelegate::SetAuthData(const AuthData& data) { s_pAuth.reset(new AuthData(data)); }
bool SinaWeiboDelegate::HasAuthData() { return s_pAuth != nullptr; }

// The credentials received here are neither stored nor passed to SetAuth. The kept text is posted
// even when it is empty.
void SinaWeiboDelegate::OnLoggedIn(const std::string& strUserId, const std::string&, const std::string& strExpiration,
                                   const std::string&) {
    // The access and refresh tokens are secrets: the console line names them hidden.
    printf("sinaweiboDidLogIn userID = %s accesstoken = <hidden> expirationDate = %s refresh_token = <hidden>\n",
           strUserId.c_str(), strExpiration.c_str());
    fflush(stdout);
    Json params = Json::object();
    params["status"] = m_strPostStatusText;
    CWeiboClient::Get().SendRequest("statuses/update.json", "POST", params);
}

void SinaWeiboDelegate::OnLoggedOut() {
    Console("sinaweiboDidLogOut");
    removeAuthData();
}

void SinaWeiboDelegate::OnLoginCancelled() { Console("sinaweiboLogInDidCancel"); }

void SinaWeiboDelegate::OnLoginFailed(const std::string& strError) {
    Console("sinaweibo logInDidFailWithError %s", strError);
}

void SinaWeiboDelegate::OnTokenInvalid(const std::string& strError) {
    Console("sinaweiboAccessTokenInvalidOrExpired %s", strError);
    removeAuthData();
}

// The callback dispatches on the URL suffix; other URLs are ignored. A successful post shows the
// result's "text" (empty when missing) and clears the kept text.
void SinaWeiboDelegate::OnRequestFinished(const std::string& strUrl, const Json& result) {
    if (EndsWith(strUrl, "users/show.json")) {
        m_userInfo = result;
    } else if (EndsWith(strUrl, "statuses/user_timeline.json")) {
        // contains is checked first because the const operator[] may only read a key that exists;
        // a missing entry stores null.
        m_statuses = result.is_object() && result.contains("statuses") ? result["statuses"] : Json();
    } else if (EndsWith(strUrl, "statuses/update.json")) {
        ShowPostAlert("Post status \"%s\" succeed!", JsonTextOr(result, "text"));
        m_strPostStatusText.clear();
    } else if (EndsWith(strUrl, "statuses/upload.json")) {
        ShowPostAlert("Post image status \"%s\" succeed!", JsonTextOr(result, "text"));
        m_strPostImageStatusText.clear();
    }
}

// User info and the timeline reset to null. A failed post keeps its text, shows it in the alert
// and writes the error to the console.
void SinaWeiboDelegate::OnRequestFailed(const std::string& strUrl, const std::string& strError) {
    if (EndsWith(strUrl, "users/show.json")) {
        m_userInfo = Json();
    } else if (EndsWith(strUrl, "statuses/user_timeline.json")) {
        m_statuses = Json();
    } else if (EndsWith(strUrl, "statuses/update.json")) {
        ShowPostAlert("Post status \"%s\" failed!", m_strPostStatusText);
        Console("Post status failed with error : %s", strError);
    } else if (EndsWith(strUrl, "statuses/upload.json")) {
        ShowPostAlert("Post image status \"%s\" failed!", m_strPostImageStatusText);
        Console("Post image status failed with error : %s", strError);
    }
}
