// The engine's console output (CCLog, CCLuaLog) and its log hook: the one
// process-wide function through which engine code reports errors to the shell.
#pragma once

namespace e2d {

// Receiver of engine error reports, called like printf.
typedef void (*CCLogHookFunc)(const char* pszFormat, ...);

// Size of CCLog's message buffer; longer messages are cut to one byte less.
constexpr unsigned int kCCMaxLogLen = 16384;

// Writes "Engine: ", the formatted message (cut at kCCMaxLogLen - 1 bytes) and a
// newline to standard output, as one line.
void CCLog(const char* pszFormat, ...) __attribute__((format(printf, 1, 2)));
// Writes the text and a newline to standard output; a null text writes an empty line.
void CCLuaLog(const char* pszText);

// The engine's version text, "2.2.3".
const char* engineVersion();

// Installs the engine log hook (null empties it); the next report goes to the new one.
void CCSetLogHook(CCLogHookFunc pfnHook);
// The current engine log hook, null while none is installed.
CCLogHookFunc CCGetLogHook();

// Reports through the engine log hook with the format and arguments unchanged;
// dropped while the hook is empty.
template <typename... Args>
inline void CCLogHookReport(const char* pszFormat, Args... args) {
    if (CCLogHookFunc pfnHook = CCGetLogHook()) {
        pfnHook(pszFormat, args...);
    }
}

}  // namespace e2d
