// CVxLua: the shell's Lua host over the engine's main Lua state: standard libraries,
// the package searcher over the resource packages, the extra modules, the script
// entry points, and the one protected call through which the shell calls Lua.
#pragma once

#include "StringT.h"
#include "TSingleton.h"

struct lua_State;
class VxOpteEvtArgs;

class CVxLua : public TSingleton<CVxLua> {
public:
    // Takes the engine's shared Lua engine, makes it the current script engine and
    // keeps its state.
    CVxLua();
    // Calls OnSysShutdown when the scripts define it, then removes the script engine,
    // which closes the state.
    virtual ~CVxLua();
    // Opens the extra modules; true.
    virtual bool OpenModules();

    // Reopens the standard libraries, installs the package searcher and the search
    // path, then opens the modules.
    bool Init();
    // Requires "HostAdapter", then calls OnSysStartup; false when either failed.
    bool StartUp();
    // require(name) through the protected call; true on success.
    bool Require(const char* pszName);
    // Whether a module's file ("name.lua" or "name.dat" under a search-path template)
    // is among the mounted resources; a cheap test before anything is run.
    static bool ModuleExists(const char* pszName);
    lua_State* GetLuaState() { return L; }

    // Protected call of the function below the nArgs arguments on top, with a
    // traceback; errors are logged (cut to 1023 characters) and popped. The Lua status.
    static int SafeCall(lua_State* pState, int nArgs, int nResults);
    // The same for a call of the named global: when it is no function, the log line
    // says that the global is not defined.
    static int SafeCall(lua_State* pState, int nArgs, int nResults, const char* pszGlobal);
    // __G__TRACKBACK__(text) when the scripts define it, else the text.
    StringT<char> CallTrackback(const char* pszText);

    // Script entry points: each calls the Lua global of the same name; true when the
    // call succeeded.
    bool OnSysStartup();
    bool OnSysShutdown();
    bool OnProcess();
    bool CheckOperate();
    bool OnMemoryLow(int nLevel);
    bool OnSwitchConsole();
    bool ChangeGameViewSize(int nWidth, int nHeight);
    bool OnNetworkStatusChanged(int nStatus, int nPrevStatus);
    bool SetSdkFuncStatus(const char* pszName, int nStatus);
    bool OnAvaliableStorageSize(int nSize);
    bool OnLogin(int nParam1, const char* pszText);
    bool OnLogout();
    bool OnKeyboardInput(int nParam2);
    bool OnPackageUpdateFinish();
    bool OnDeviceToken(int nParam1, const char* pszText);
    bool StartIndicatorView();
    bool StopIndicatorView();
    bool OnServerLst(const char* pszText);
    bool OnEnterBackground();
    bool OnEnterForeground();
    bool CloseCallboard();
    bool Transmit(int nParam1, int nParam2, const char* pszText);
    bool SetFBShareRst(const char* pszText);
    bool SetWeixinShareRst(const char* pszText);
    // A touch record of the touch drain: ignored; 1.
    int OnOpteEvent(VxOpteEvtArgs& args);

    // ===== settings and state identity =====

    // The patch directory (ending with "/"), where downloaded updates land.
    static void SetPatchPath(const char* pszPatchPath);
    static const StringT<char>& GetPatchPath();
    // Allows precompiled chunks from the patch directory (refused by default).
    static void SetAllowPatchBytecode(bool bAllow);
    static bool GetAllowPatchBytecode();
    // The main state of the live host, null when there is none.
    static lua_State* LiveState() { return s_pLiveState; }
    // Number of the live host's state; every host gets a new one.
    static unsigned LiveGeneration() { return s_uGeneration; }
    // True while the host closes its state.
    static bool IsClosing() { return s_bClosing; }

    // ===== how the scripts fared, over every host of the process =====

    enum { STARTUP_NOT_RUN = 0, STARTUP_DONE = 1, STARTUP_NOT_LOADED = 2, STARTUP_RAISED = 3 };
    // The last StartUp's outcome: HostAdapter loaded and OnSysStartup returned, HostAdapter
    // did not load, or OnSysStartup raised (or is not defined).
    static int StartUpState() { return s_nStartUp; }
    // Script errors reported so far, by the shell's calls and the engine's.
    static unsigned ErrorCount();

private:
    // Calls the global with the arguments (ints as integers, texts as strings) and
    // no results through SafeCall; true on success.
    template <class... Args>
    bool CallGlobal(const char* pszName, Args... args);
    void Push(int nValue);
    void Push(const char* pszText);
    // The protected call of the function above the message handler at nHandler, with
    // the nArgs arguments on top; the handler leaves the stack, errors are logged (the
    // message names pszUndefined, when given, as the global that is not defined).
    static int CallAboveHandler(lua_State* pState, int nHandler, int nArgs, int nResults, const char* pszUndefined);

    lua_State* L;
    int m_nTracebackRef;     // SafeCall's message handler
    int m_nOnProcessKeyRef;  // the string "OnProcess"

    static lua_State* s_pLiveState;
    static unsigned s_uGeneration;
    static bool s_bClosing;
    static int s_nStartUp;
};
