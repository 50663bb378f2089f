// CEnvRelay: the platform layer's one door into the game shell. It starts the shell
// with the device's init record, runs its logic tick, posts relay events for the
// scripts, registers reflect handlers, passes on lifecycle, memory and network news,
// and reads files through the resource packages. One instance, made on first use.
#pragma once

#include "StringT.h"
#include "root/IEnvAdapter.h"

class VxEvtArgs;
class VxEvtFunc;

class CEnvRelay {
public:
    CEnvRelay();
    // A facade over a shell made elsewhere (tests); not owned until the destructor,
    // which releases it as it would its own.
    explicit CEnvRelay(IEnvAdapter* pShell);
    // ShutDown (the facade lives as long as the process: in a run, the end of the run
    // has shut the shell down already).
    virtual ~CEnvRelay();
    // The shell's orderly end: its release (the scripts' OnSysShutdown, the services in
    // their order, the variables saved), then the shell is destroyed; every later call
    // finds no shell. Once: nothing without a shell.
    void ShutDown();

    // Hands the binding modules to the shell's Lua stack, creates the allocator
    // ("EnvMac") and the shell, and starts the shell with the
    // record made from the arguments; 1 on success, 0 on failure. A null text
    // becomes the empty text; the patch path is the documents path + "Patch/".
    int Init(float fWidth, float fHeight, const char* pszResPath, const char* pszDocPath, const char* pszDeviceName,
             int nVersion, const char* pszVersionName, const char* pszUniqueId, const char* pszMacAddr,
             const char* pszOperatorPath, const char* pszPkgIdentifier, const char* pszIdfa, const char* pszIdfv,
             const char* pszDeviceVer, int nExeVer);
    // The init record Init hands to the shell, from Init's arguments.
    static ENV_INIT_INFO MakeInitInfo(float fWidth, float fHeight, const char* pszResPath, const char* pszDocPath,
                                      const char* pszDeviceName, int nVersion, const char* pszVersionName,
                                      const char* pszUniqueId, const char* pszMacAddr, const char* pszOperatorPath,
                                      const char* pszPkgIdentifier, const char* pszIdfa, const char* pszIdfv,
                                      const char* pszDeviceVer, int nExeVer);

    // One logic tick of the shell; nothing without a shell.
    void OnProcess();
    // Copies a relay record into the shell's relay queue; without a shell or a queue,
    // or for a record of another kind, the post is dropped with a log line.
    void PostRelayEvent(VxEvtArgs& args);
    // Registers a copy of the handler for the reflect id with the shell.
    void RegisterReflect(int nId, const VxEvtFunc& handler);
    // The shell's drawing interval in ms and logic rate; 0 without a shell.
    int GetDrawInterval();
    int GetLogicFps();
    // The scripts' OnMemoryLow(level), at once.
    void OnMemoryLow(int nLevel);
    // Memory and CPU figures stored for the scripts.
    void UpdateMemInfo(int nResident, int nVirtual, int nFree, int nLevel, float fCpuPercent);
    // Relay events 10 and 11 for the scripts' next tick.
    void OnEnterBackground();
    void OnEnterForeground();
    // (status, last status) to the shell, then status is remembered; nothing without a shell.
    void OnNetworkStatusChanged(int nStatus);
    // The text a script's pending query reads back (null: empty).
    void SetReturnString(const char* pszText);
    // A resource file's whole content as the packages resolve it; empty when missing.
    VxString GetPackFile(const char* pszPath);
    // GetPackFile, descrambled by the utility service; empty for a null path.
    VxString GetPackFileDecrypted(const char* pszPath);
    // The framework's descrambler on the text (null: empty).
    VxString Decrypt(const char* pszText);

    // The Linux host's end of a run: the system variables are written to their file;
    // false when they could not be (the log says which file).
    bool SaveVariables();
    // How the scripts fared: why the start-up script did not run ("HostAdapter did not
    // load", or its OnSysStartup raised), null when it ran or was not started; the
    // errors the scripts raised so far.
    const char* StartUpFailure() const;
    // Whether the mounted resources hold the start-up script (HostAdapter).
    bool HasStartUpScript() const;
    unsigned ScriptErrorCount() const;
    // The shell, or null before Init and when it failed early.
    IEnvAdapter* GetShell() const { return m_pShell; }

private:
    IEnvAdapter* m_pShell;
    int m_nLastNetworkStatus;
};

// The one facade, created on first call.
CEnvRelay* GetEnvRelay();
// Destroys the facade (its destructor releases the shell); the next GetEnvRelay makes
// a fresh one. Tests only.
void ResetEnvRelay();
