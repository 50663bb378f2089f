// The two platform delegates: OxPlatformDelegate, for builds without a store, whose
// login succeeds at once, and PpPlatformDelegate, which drives the store platform's
// client library and relays its results. Both carry the version check.
#pragma once

#include "delegates/CStoreClient.h"
#include "delegates/CVersionCheck.h"
#include "delegates/PlatformProtocol.h"

// What both delegates share: the version check and the exit.
class CPlatformDelegateBase : public PlatformProtocol {
public:
    explicit CPlatformDelegateBase(int nInstalledVersion) : m_versionCheck(nInstalledVersion) {}
    void doUpdate(const std::string& strJson) override { m_versionCheck.Start(strJson); }
    void doExit() override;
    void Poll() override { m_versionCheck.Poll(); }

protected:
    CVersionCheck m_versionCheck;
};

class OxPlatformDelegate : public CPlatformDelegateBase {
public:
    using CPlatformDelegateBase::CPlatformDelegateBase;
    // True when the text parses as JSON; nothing else.
    bool initSdk(const std::string& strJson) override;
    // Relay 1 (0, 0, empty) at once.
    void doLogin(const std::string& strText) override;
    void doLoginComplete(const std::string&) override {}
    bool isLogin() override { return true; }
    // Relay 2 (0, 0, empty) at once.
    void doLogout() override;
    void doEnter(const std::string&) override {}
    bool handleOpenURL(const std::string&) override { return false; }
};

class PpPlatformDelegate : public CPlatformDelegateBase, private CStoreClientListener {
public:
    using CPlatformDelegateBase::CPlatformDelegateBase;
    ~PpPlatformDelegate() override;
    // Configures the store client with "AppId" and "AppKey" (both, else the default
    // settings), drops the version data and asks for the store's update check.
    bool initSdk(const std::string& strJson) override;
    void doLogin(const std::string& strText) override;
    void doLoginComplete(const std::string&) override {}
    bool isLogin() override;
    // Asks the store to log out while logged in; its log-off callback posts relay 2.
    void doLogout() override;
    void doEnter(const std::string& strText) override;
    bool handleOpenURL(const std::string&) override { return true; }
    // The store's log-out notification, for an observer that registers it: relay 2
    // (0, 0, empty), as the log-off callback posts.
    void observeLogoutResult();
    // An alert titled with the text and one button "确定" (OK).
    void messageBox(const std::string& strTitle);

private:
    // Relay 1 with {"checkSidFuncParam": ticket}.
    void OnLoginSucceeded(const std::string& strTicket) override;
    // Relay 2 (0, 0, empty).
    void OnLoggedOff() override;
};
