// PlatformProtocol: the store-platform delegate the scripts' account and store
// requests go to (login, logout, user centre, exit, version check), chosen at
// start-up by "PlatformClassName" from a fixed table of known delegates.
#pragma once

#include <memory>
#include <string>

class PlatformProtocol {
public:
    virtual ~PlatformProtocol() {}
    // Configures the store platform from a JSON text; false when it does not parse.
    virtual bool initSdk(const std::string& strJson) = 0;
    // Starts the version check of {"versionUrl"}.
    virtual void doUpdate(const std::string& strJson) = 0;
    virtual void doLogin(const std::string& strText) = 0;
    virtual void doLoginComplete(const std::string& strText) = 0;
    virtual bool isLogin() = 0;
    virtual void doLogout() = 0;
    // Leaves the application (exit code 0, through the host's exit hook).
    virtual void doExit() = 0;
    // Opens the store platform's user centre.
    virtual void doEnter(const std::string& strText) = 0;
    virtual bool handleOpenURL(const std::string& strUrl) = 0;
    // Main-thread pump of asynchronous work (the version check's connection).
    virtual void Poll() = 0;
};

// The delegate of a known class name ("OxPlatformDelegate", "PpPlatformDelegate");
// null for any other name. nInstalledVersion: the integer of the short version.
std::unique_ptr<PlatformProtocol> CreatePlatformDelegate(const std::string& strClassName, int nInstalledVersion);
