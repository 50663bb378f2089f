// CPlatformServices: the device services the root view controller carries for the
// reflect handlers and the service glue: configuration sources, keychain, memory and
// network probes, local notifications, the advertising interstitial, web views, the
// platform delegate and the sharing objects. One instance, made by the root view
// controller; the handlers reach it through GetInstance.
#pragma once

#include <memory>
#include <string>

#include "delegates/PlatformProtocol.h"
#include "host/CHostDevice.h"
#include "services/CConfigSources.h"
#include "services/CDeviceProbe.h"
#include "services/CKeychain.h"
#include "services/CLocalNotifications.h"
#include "services/CWebViews.h"

class CWeixinMgr;
class WeiboProtocol;

class CPlatformServices {
public:
    // nWidth x nHeight: the view in pixels; the screen's scale turns them into points.
    CPlatformServices(const CHostDevice& device, int nWidth, int nHeight, float fScale = 2.0f);
    ~CPlatformServices();

    // The instance the handlers use (set by the constructor, cleared by the destructor).
    static CPlatformServices* GetInstance();

    // ===== start-up =====
    // The platform delegate named by "PlatformClassName" (none for an unknown name).
    void CreatePlatformDelegate();
    // The conversion tracker and the two analytics services from the SDK configuration.
    void StartOutsideServices();
    // Creates the web views.
    void initSubView();

    // ===== keychain =====
    // "accessGroup" of "ini/misc.ini" + the bundle id; false without an "accessGroup".
    bool AccessGroup(std::string& strGroup);
    bool GetKeychainItem(const std::string& strKey, std::string& strValue);
    bool SetKeychainItem(const std::string& strKey, const std::string& strValue);
    // Stores every entry of a JSON object; false when the text does not parse or an
    // item could not be stored.
    bool OnProcKeychainItem(const std::string& strJson);
    // The device UUID, made once and kept (also without an access group).
    std::string GetUUID();

    // ===== device =====
    bool OnProcUpdateMemroy();
    bool OnProcCheckNetwork();
    bool OnProcKeepScreenOn(bool bOn);
    bool AddLocalNotification(const std::string& strJson) { return m_notifications.Add(strJson); }
    bool DelLocalNotification(const std::string& strJson) { return m_notifications.Delete(strJson); }

    // ===== advertising =====
    bool OnProcOpenChartboost(bool bOpen);
    bool IsOpenChartboost() const { return m_bOpenChartboost; }
    // Starts the network and shows an interstitial when configured and allowed.
    void showChartboost();

    // ===== platform delegate and sharing =====
    bool initSdk(const std::string& strJson);
    bool OnProcWeiboShare(const std::string& strJson);
    bool OnProcShareWeixin(const std::string& strJson);
    bool handleOpenURL(const std::string& strUrl);
    // Why handleOpenURL did not take the URL, one clause per handler asked.
    std::string WhyNotOpened(const std::string& strUrl) const;
    void didBecomeActive();
    // Main-thread pump once per refresh: the version check, due local notifications.
    void Pump();
    // A control command that drives the stand-ins' callbacks: "alert-answer N",
    // "alert-auto N", "store-login TICKET", "store-logoff", "weixin-answer CODE",
    // "network none|wifi|cellular|N" (says what it set). False for another verb; a
    // known verb with a wrong argument is refused on standard error.
    bool HandleCommand(const std::string& strVerb, const std::string& strArg);

    PlatformProtocol* GetPlatformDelegate() const { return m_pPlatformDelegate.get(); }
    WeiboProtocol* GetWeiboDelegate() const { return m_pWeiboDelegate.get(); }
    CWeixinMgr* GetWeixin() const { return m_pWeixin.get(); }
    CConfigSources& Config() { return m_config; }
    CKeychain& Keychain() { return m_keychain; }
    CDeviceProbe& Probe() { return m_probe; }
    CLocalNotifications& Notifications() { return m_notifications; }
    CWebViews& WebViews() { return m_webViews; }
    const CHostDevice& Device() const { return m_device; }

private:
    // The control surface's "network" command: the status the probe reports from now on.
    void ForceNetwork(const std::string& strArg);
    CHostDevice m_device;
    int m_nWidth, m_nHeight;
    float m_fScale;
    CConfigSources m_config;
    CKeychain m_keychain;
    CDeviceProbe m_probe;
    CLocalNotifications m_notifications;
    CWebViews m_webViews;
    bool m_bOpenChartboost = false;
    std::unique_ptr<PlatformProtocol> m_pPlatformDelegate;
    std::unique_ptr<WeiboProtocol> m_pWeiboDelegate;
    std::unique_ptr<CWeixinMgr> m_pWeixin;
};
