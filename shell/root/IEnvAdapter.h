// The shell as the platform layer sees it: the init record the platform fills, the
// adapter it drives (start-up, logic tick, notifications, pacing answers) and the
// key-input listener.
#pragma once

#include "StringT.h"

class VxEvtFunc;
class ITouchEventListener;
class IRelayEventListener;

// Network statuses handed to OnNetworkStatusChanged.
enum {
    NETWORK_NONE = 0,
    NETWORK_WIFI = 1,
    NETWORK_MOBILE = 2,
    NETWORK_OTHER = 3,
};

// What the platform knows at start-up; read by Init (and rebuilt by a reload).
struct ENV_INIT_INFO {
    int nWidth = 0;                  // view width in pixels
    int nHeight = 0;                 // view height in pixels
    StringT<char> strResPath;        // resource directory (bundle), ending with "/"
    StringT<char> strDocPath;        // documents directory, ending with "/"
    StringT<char> strDeviceName;     // hardware model identifier
    int nVersion = 0;                // integer value of the application's short version
    StringT<char> strUniqueId;       // device UUID
    StringT<char> strVersionName;    // bundle version string
    StringT<char> strOperatorPath;   // operator directory from the platform configuration
    StringT<char> strPkgIdentifier;  // bundle identifier
    StringT<char> strIdfa;           // advertising identifier
    StringT<char> strDeviceVer;      // system version
    int nExeVer = 0;                 // shell build number
    StringT<char> strIdfv;           // vendor identifier
    StringT<char> strMacAddr;        // MAC address text
    StringT<char> strPatchPath;      // patch directory (downloads overriding the packages), ending with "/"
};

// Key input from hosts that deliver it; only OnKey has an effect.
class IInputEventListener {
public:
    virtual int OnKey(int nKey) = 0;
    virtual int OnKeyUp(int nKey) = 0;
    virtual int OnChar(int nChar) = 0;
    virtual int OnText(const char* pszText) = 0;
    virtual int OnImeState(int nState) = 0;

protected:
    ~IInputEventListener() {}
};

// The shell root seen from the platform. Created by CreateInstance, reached through
// GetInstance; every call is made on the main thread.
class IEnvAdapter {
public:
    // Start-up: creates the services in their fixed order; false at the first failure.
    virtual bool Init(const ENV_INIT_INFO& rInfo) = 0;
    // Releases the services in their fixed order (part of a reload).
    virtual void Release() = 0;
    // One logic tick: pending reload, touch queue, relay queue, Lua OnProcess, network.
    virtual void OnProcess() = 0;
    virtual void Reserved1() = 0;
    // Lua OnMemoryLow(level), at once.
    virtual void OnMemoryLow(int nLevel) = 0;
    // Stores fresh memory figures for the utility service.
    virtual void UpdateMemInfo(unsigned uMemUsed, unsigned uMemVirtual, unsigned uMemAvailble, int nWarningLev,
                               float fCpuUsage) = 0;
    virtual void Reserved2() = 0;
    // Lua ChangeGameViewSize(width, height), at once.
    virtual void ChangeGameViewSize(int nWidth, int nHeight) = 0;
    // Registers a clone of the handler for a reflect id; registrations survive reloads.
    virtual void RegisterReflect(int nId, const VxEvtFunc& handler) = 0;
    // Milliseconds between drawn frames.
    virtual unsigned GetDrawInterval() = 0;
    // Logic ticks per second.
    virtual unsigned GetLogicFps() = 0;
    // Lua OnNetworkStatusChanged(status, previous), at once (NETWORK_* values).
    virtual void OnNetworkStatusChanged(int nStatus, int nPrevious) = 0;
    // Queue relay events 10 and 11 for the next tick.
    virtual void OnEnterBackground() = 0;
    virtual void OnEnterForeground() = 0;
    // Lua SetSdkFuncStatus(name, status), at once.
    virtual void SetSdkFuncStatus(const StringT<char>& strName, int nStatus) = 0;
    // Lua OnAvaliableStorageSize(size), at once.
    virtual void OnAvaliableStorageSize(int nSize) = 0;
    // The text a reflect handler hands back during its call (keychain reads).
    virtual void SetReturnString(const StringT<char>& strText) = 0;
    // The touch-sample queue the host pushes into (owned by the shell).
    virtual ITouchEventListener* GetTouchEvent() = 0;
    // The key-input listener (the shell itself).
    virtual IInputEventListener* GetInputListener() = 0;
    // The relay queue the host posts into; null while it does not exist.
    virtual IRelayEventListener* GetRelayEvent() = 0;

    // Creates the one shell root; true when it exists.
    static bool CreateInstance();
    // Destroys it (the services are not released).
    static void ReleaseInstance();
    // The shell root, or null (logged) when none was created.
    static IEnvAdapter* GetInstance();

protected:
    ~IEnvAdapter() {}
};
