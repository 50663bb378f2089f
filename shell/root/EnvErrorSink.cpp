// The engine log hook the shell installs: formats the engine's report and hands it to
// the scripts' __G__TRACKBACK__, or to the log while no Lua host exists and for
// reports made on other threads.
#include <stdarg.h>
#include <stdio.h>

#include <atomic>
#include <thread>

#include "VxLog.h"
#include "lua/CVxLua.h"
#include "platform/CCCommon.h"
#include "root/CEnvRoot.h"

namespace {

const size_t kSinkBufferSize = 16384;
// A report made while __G__TRACKBACK__ runs (it may call the engine) is dropped
// instead of recursing.
thread_local bool s_bInSink = false;
// The thread that owns the Lua state: reports from others (the texture loader's)
// must not enter it.
std::atomic<std::thread::id> s_mainThread;

}  // namespace

void EnvInstallEngineErrorSink() {
    s_mainThread.store(std::this_thread::get_id());
    e2d::CCSetLogHook(&EnvEngineErrorSink);
}

void EnvEngineErrorSink(const char* pszFormat, ...) {
    if (s_bInSink || pszFormat == nullptr) return;
    char szText[kSinkBufferSize];
    va_list args;
    va_start(args, pszFormat);
    vsnprintf(szText, sizeof szText, pszFormat, args);
    va_end(args);

    const std::thread::id owner = s_mainThread.load();
    if (owner != std::thread::id() && owner != std::this_thread::get_id()) {
        WriteLog("%s", szText);
        return;
    }
    CVxLua* pLua = CVxLua::GetSingletonPtr();
    if (pLua == nullptr) {
        WriteLog("%s", szText);
        return;
    }
    s_bInSink = true;
    pLua->CallTrackback(szText);
    s_bInSink = false;
}
