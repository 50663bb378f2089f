// The store platform's client library stand-in.
#include "delegates/CStoreClient.h"

// Deployment values; a build for a store sets its own.
long long CStoreClient::s_llDefaultAppId = 1000;
std::string CStoreClient::s_strDefaultAppKey = "00000000000000000000000000000000";

CStoreClient& CStoreClient::Get() {
    static CStoreClient s_client;
    return s_client;
}

// Assigning a fresh client clears the configuration, the listener, the login state and all
// counters.
void CStoreClient::Reset() { *this = CStoreClient(); }

void CStoreClient::Configure(long long llId, const std::string& strKey, CStoreClientListener* pNewListener) {
    llAppId = llId;
    strAppKey = strKey;
    pListener = pNewListener;
    // Each configuration turns both flags on, whatever they were before.
    bLongPolling = true;
    bLoginAgainAfterLogout = true;
}

void CStoreClient::FireLoginSucceeded(const std::string& strTicket) {
    // The state changes before the listener hears, so a listener that asks isLogin already sees a
    // login.
    nLoginState = 1;
    if (pListener) pListener->OnLoginSucceeded(strTicket);
}

void CStoreClient::FireLoggedOff() {
    nLoginState = 0;
    if (pListener) pListener->OnLoggedOff();
}

void CStoreClient::Logout() {
    // The counter rises before the log-off fires, and the log-off runs the listener at once.
    ++nLogouts;
    FireLoggedOff();
}
