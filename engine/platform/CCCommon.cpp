// Console lines on standard output and the process-wide engine log hook.
#include "platform/CCCommon.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

namespace e2d {

const char* engineVersion() { return "2.2.3"; }

namespace {
// Atomic: the texture loader thread reports through the hook too.
std::atomic<CCLogHookFunc> s_pfnLogHook{nullptr};
}  // namespace

void CCLog(const char* pszFormat, ...) {
    char szBuf[kCCMaxLogLen] = "";
    va_list ap;
    va_start(ap, pszFormat);
    if (pszFormat != nullptr) {
        std::vsnprintf(szBuf, sizeof(szBuf), pszFormat, ap);
    }
    va_end(ap);
    // One call, so that lines written from two threads do not interleave.
    std::printf("Engine: %s\n", szBuf);
    std::fflush(stdout);
}

void CCLuaLog(const char* pszText) {
    std::printf("%s\n", pszText != nullptr ? pszText : "");
    std::fflush(stdout);
}

void CCSetLogHook(CCLogHookFunc pfnHook) { s_pfnLogHook.store(pfnHook, std::memory_order_release); }

CCLogHookFunc CCGetLogHook() { return s_pfnLogHook.load(std::memory_order_acquire); }

}  // namespace e2d
