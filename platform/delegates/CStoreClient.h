// CStoreClient: stand-in for the store platform's client library: it keeps its
// configuration and what was asked of it (login view, user centre, log-out, update
// check); tests fire its callbacks (a login succeeding, a log-off).
#pragma once

#include <string>

class CStoreClientListener {
public:
    virtual ~CStoreClientListener() {}
    virtual void OnLoginSucceeded(const std::string& strTicket) = 0;
    virtual void OnLoggedOff() = 0;
};

class CStoreClient {
public:
    // The process's client.
    static CStoreClient& Get();
    void Reset();

    // Configuration by the delegate's initSdk.
    void Configure(long long llAppId, const std::string& strAppKey, CStoreClientListener* pListener);
    void CheckUpdate() { ++nUpdateChecks; }
    void ShowLoginView() { ++nLoginViews; }
    void ShowUserCenter() { ++nUserCenters; }
    // The stand-in's store logs out at once: the log-off callback follows.
    void Logout();

    // Test-driven callbacks: the login succeeds with a ticket, or the account logs off.
    void FireLoginSucceeded(const std::string& strTicket);
    void FireLoggedOff();

    long long llAppId = 0;
    std::string strAppKey;  // a credential: never logged
    bool bLongPolling = false;
    bool bLoginAgainAfterLogout = false;
    int nLoginState = 0;  // non-zero while logged in
    int nUpdateChecks = 0, nLoginViews = 0, nUserCenters = 0, nLogouts = 0;
    CStoreClientListener* pListener = nullptr;

    // Settings: the application id and key used when initSdk's payload has none.
    static long long s_llDefaultAppId;
    static std::string s_strDefaultAppKey;

private:
    CStoreClient() {}
};
