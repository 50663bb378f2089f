// CRootViewController: the hub the platform layer starts from once the engine runs.
// Its initMisc gathers the init record's values, starts the shell through the facade,
// registers the reflect handlers and posts the start-up relay event. It also routes
// URLs opened by other programs and the did-become-active hooks.
#pragma once

#include <memory>
#include <string>

#include "host/CHostDevice.h"
#include "launch/CKeyboardRelay.h"

class CPlatformServices;

class CRootViewController {
public:
    // The shell's init record gets this as the platform layer's version.
    static constexpr int kExeVersion = 3;

    // The device's facts are copied; nWidth x nHeight is the view in pixels.
    CRootViewController(const CHostDevice& device, int nWidth, int nHeight);
    ~CRootViewController();

    // The instance recorded by initMisc, or null.
    static CRootViewController* GetInstance();

    // Start-up: records the instance, starts the shell with the device's values
    // (stops there when that fails), registers the reflect handlers, posts relay 4
    // (0, 0, empty), then observes the keyboard. True when everything ran.
    bool initMisc();
    // Set once the shell runs and the reflect handlers are registered.
    bool IsInit() const { return m_bInit; }

    // "platformConfig.plist" entry; empty for an empty or missing key.
    std::string GetItemFromPlatformCfg(const std::string& strKey) const;
    // The hooks of a return to the foreground: the advertising interstitial.
    void didBecomeActive();
    // Offers an opened URL to the sharing glue and the platform delegate; true when
    // one took it.
    bool handleOpenURL(const std::string& strUrl);
    // The device UUID kept in the keychain, made once.
    std::string GetUUID();
    // The device services the reflect handlers use (made by initMisc), or null.
    CPlatformServices* GetServices() const { return m_pServices.get(); }

    const CHostDevice& GetDevice() const { return m_device; }

    // A resource's text: through the resource packages once the shell runs, else (or
    // when the packages give nothing) as GetStringFromFile reads it (a Documents copy
    // over the bundle's); empty without an instance.
    static std::string GetStringFromPack(const std::string& strRelative);

    // ===== orientations: portrait only =====
    enum { kOrientationPortrait = 1, kOrientationPortraitUpsideDown = 2 };
    // True for portrait and portrait upside down.
    static bool shouldAutorotateToInterfaceOrientation(int nOrientation) {
        return nOrientation == kOrientationPortrait || nOrientation == kOrientationPortraitUpsideDown;
    }
    // The mask of the two portrait orientations (1 << 1 | 1 << 2).
    static int supportedInterfaceOrientations() { return 6; }
    static bool shouldAutorotate() { return true; }

private:
    CHostDevice m_device;
    int m_nWidth;
    int m_nHeight;
    bool m_bInit;
    std::unique_ptr<CPlatformServices> m_pServices;    // from the start of initMisc
    std::unique_ptr<CKeyboardRelay> m_pKeyboardRelay;  // from the end of initMisc
};
