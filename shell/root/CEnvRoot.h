// CEnvRoot: the root of the shell and the one object the platform layer talks to.
// It creates and releases the shell's services in fixed orders, runs the logic tick
// and the full reload, keeps the device identity the platform handed over (it
// survives reloads), answers the pacing queries and routes the engine's error reports.
#pragma once

#include "StringT.h"
#include "TSingleton.h"
#include "misc/CCalcuSpeed.h"
#include "misc/CTouchEvent.h"
#include "root/IEnvAdapter.h"

class CEnvRoot : public IEnvAdapter, public IInputEventListener, public TSingleton<CEnvRoot> {
public:
    CEnvRoot();
    // Frees the fields only; the services stay as they are.
    virtual ~CEnvRoot();

    // ===== IEnvAdapter =====
    bool Init(const ENV_INIT_INFO& rInfo) override;
    void Release() override;
    void OnProcess() override;
    void Reserved1() override {}
    void OnMemoryLow(int nLevel) override;
    void UpdateMemInfo(unsigned uMemUsed, unsigned uMemVirtual, unsigned uMemAvailble, int nWarningLev,
                       float fCpuUsage) override;
    void Reserved2() override {}
    void ChangeGameViewSize(int nWidth, int nHeight) override;
    void RegisterReflect(int nId, const VxEvtFunc& handler) override;
    unsigned GetDrawInterval() override { return m_uDrawInterval; }
    unsigned GetLogicFps() override { return m_uLogicFps; }
    void OnNetworkStatusChanged(int nStatus, int nPrevious) override;
    void OnEnterBackground() override;
    void OnEnterForeground() override;
    void SetSdkFuncStatus(const StringT<char>& strName, int nStatus) override;
    void OnAvaliableStorageSize(int nSize) override;
    void SetReturnString(const StringT<char>& strText) override { m_strReturn = strText; }
    ITouchEventListener* GetTouchEvent() override { return &m_TouchEvent; }
    IInputEventListener* GetInputListener() override { return this; }
    IRelayEventListener* GetRelayEvent() override;

    // ===== IInputEventListener =====
    // Key 41 calls Lua OnSwitchConsole(); 1 for every key.
    int OnKey(int nKey) override;
    int OnKeyUp(int) override { return 1; }
    int OnChar(int) override { return 1; }
    int OnText(const char*) override { return 1; }
    int OnImeState(int) override { return 0; }

    // ===== members the scripts use =====
    static int IsDevMode() { return 0; }
    const StringT<char>& GetUniqueId() const { return m_strUniqueId; }
    const StringT<char>& GetMacAddr() const { return m_strMacAddr; }
    const StringT<char>& GetVersionName() const { return m_strVersionName; }
    const StringT<char>& GetIdfa() const { return m_strIdfa; }
    // The keychain value of the key through reflect id 29; empty when no handler answers.
    const StringT<char>& GetKeychainItem(const StringT<char>& strKey);
    // Writes keychain items (a JSON object of keys and values) through reflect id 30;
    // the handler's answer, 0 without one.
    int SetKeychainItem(const StringT<char>& strText);
    // Asks for a full reload at the start of the next tick.
    void SetReloadAll() { m_bReloadAll = true; }
    bool IsReloading() const { return m_bReloadAll; }

private:
    // The full reload: release and init again keeping the identity and the platform's
    // reflect registrations, then the start-up script.
    void ReloadAll();
    // Drains the touch queue into CheckOperate() calls.
    void ProcessTouches();
    // The init record a reload starts from, rebuilt from the fields and the variables.
    void RebuildInitInfo(ENV_INIT_INFO& rInfo) const;
    // Step 6 and 7 of start-up: the version check and the system variables.
    void WriteSystemVariables(const ENV_INIT_INFO& rInfo);
    // Logic rate and drawing interval from the System table's first record.
    void ReadPacing();
    // Posts a relay event with empty parameters.
    void PostRelay(int nType);

    CTouchEvent m_TouchEvent;
    CCalcuSpeed m_CalcuSpeed;
    bool m_bReloadAll;
    StringT<char> m_strUniqueId;
    StringT<char> m_strVersionName;
    unsigned m_uDrawInterval;
    unsigned m_uLogicFps;
    StringT<char> m_strIdfa;
    StringT<char> m_strReturn;
    StringT<char> m_strMacAddr;
};

// The engine log hook the shell installs: the report goes to the scripts'
// __G__TRACKBACK__ once the Lua host exists, to the log before that.
// Reports made on threads other than the one that installed it go to the log.
void EnvEngineErrorSink(const char* pszFormat, ...);
// Installs EnvEngineErrorSink as the engine log hook, owned by the calling thread.
void EnvInstallEngineErrorSink();
