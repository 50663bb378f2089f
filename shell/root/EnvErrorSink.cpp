// The engine log hook the shell installs: formats the engine's report and hands it to
// the scripts' __G__TRACKBACK__, or to the log while no Lua host exists.
#include <stdarg.h>
#include <stdio.h>

#include "VxLog.h"
#include "lua/CVxLua.h"
#include "root/CEnvRoot.h"

namespace {

const size_t kSinkBufferSize = 16384;
// A report made while __G__TRACKBACK__ runs (it may call the engine) is dropped
// instead of recursing.
thread_local bool s_bInSink = false;

}  // namespace

void EnvEngineErrorSink(const char* pszFormat, ...) {
    if (s_bInSink || pszFormat == nullptr) return;
    char szText[kSinkBufferSize];
    va_list args;
    va_start(args, pszFormat);
    vsnprintf(szText, sizeof szText, pszFormat, args);
    va_end(args);

    CVxLua* pLua = CVxLua::GetSingletonPtr();
    if (pLua == nullptr) {
        WriteLog("%s", szText);
        return;
    }
    s_bInSink = true;
    pLua->CallTrackback(szText);
    s_bInSink = false;
}
