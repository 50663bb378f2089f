// The log writer: daily files "<dir>/<y>_<m>_<d>.log", a five-slot repeat ring, and
// one process-wide mutex so that every thread may write; no heap use per message.
#include "VxLog.h"
#include "VxLogHooks.h"

#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <stdarg.h>
#include <stdio.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

namespace {

const int kMsgSize = 1024;  // message buffer: at most 1,023 characters kept
const int kRingSlots = 5;
const int kNameSize = 512;  // file-name buffer
const int kLineSize = kMsgSize + 64;

pthread_mutex_t s_mutex = PTHREAD_MUTEX_INITIALIZER;
char s_szLogDir[4096];  // empty until SetLogPath
char s_szMessage[kMsgSize];
char s_aszRing[kRingSlots][kMsgSize];
int s_nRingIndex = 0;
char s_szFileName[kNameSize];
char s_szLine[kLineSize];
time_t (*s_pfnNow)(void) = nullptr;
void (*s_pfnObserver)(const char*, const char*) = nullptr;

// The ring holds the last five messages entered; true when msg is one of them.
bool IsRepeat(const char* msg) {
    for (int i = 0; i < kRingSlots; ++i) {
        if (strcmp(s_aszRing[i], msg) == 0) return true;
    }
    return false;
}

void EnterRing(const char* msg) {
    memcpy(s_aszRing[s_nRingIndex], msg, strlen(msg) + 1);
    s_nRingIndex = (s_nRingIndex + 1) % kRingSlots;
}

// Writes the whole buffer, going on after short writes and interruptions; false when
// a write failed.
bool WriteAll(int fd, const char* buf, size_t len) {
    while (len > 0) {
        ssize_t n = ::write(fd, buf, len);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        buf += n;
        len -= (size_t)n;
    }
    return true;
}

// Appends s_szMessage with its time stamp to the day's file; called under s_mutex.
// True when the whole line was written (s_szFileName then names the file).
bool AppendMessage() {
    if (s_szLogDir[0] == '\0') return false;  // directory not known yet: the message is dropped
    time_t now = s_pfnNow ? s_pfnNow() : time(nullptr);
    struct tm local;
    if (!localtime_r(&now, &local)) return false;
    unsigned year = (unsigned)(local.tm_year + 1900), month = (unsigned)(local.tm_mon + 1);
    // A directory given with its trailing separator gets no second one.
    const size_t uDirLen = strlen(s_szLogDir);
    const char* pszSep = s_szLogDir[uDirLen - 1] == '/' ? "" : "/";
    int n = snprintf(s_szFileName, sizeof(s_szFileName), "%s%s%u_%u_%u.log", s_szLogDir, pszSep, year, month,
                     (unsigned)local.tm_mday);
    if (n < 0 || n >= kNameSize) return false;  // a name that does not fit is never cut short
    int fd = ::open(s_szFileName, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    n = snprintf(s_szLine, sizeof(s_szLine), "%s -- %d-%d-%d %d:%d:%d\n", s_szMessage, (int)year, (int)month,
                 local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    const bool bWritten = n > 0 && WriteAll(fd, s_szLine, n < kLineSize ? (size_t)n : (size_t)(kLineSize - 1));
    ::close(fd);
    return bWritten;
}

}  // namespace

extern "C" void SetLogPath(const char* dir) {
    if (!dir) return;
    pthread_mutex_lock(&s_mutex);
    snprintf(s_szLogDir, sizeof(s_szLogDir), "%s", dir);
    pthread_mutex_unlock(&s_mutex);
}

extern "C" void WriteLog(const char* fmt, ...) {
    if (!fmt) return;
    pthread_mutex_lock(&s_mutex);
    va_list args;
    va_start(args, fmt);
    if (vsnprintf(s_szMessage, sizeof(s_szMessage), fmt, args) < 0) s_szMessage[0] = '\0';
    va_end(args);
    s_szMessage[kMsgSize - 1] = '\0';
    if (!IsRepeat(s_szMessage)) {
        EnterRing(s_szMessage);
        const bool bWritten = AppendMessage();
        if (s_pfnObserver) s_pfnObserver(s_szMessage, bWritten ? s_szFileName : nullptr);
    }
    pthread_mutex_unlock(&s_mutex);
}

extern "C" void SetLogObserver(void (*pfnObserver)(const char* msg, const char* file)) {
    pthread_mutex_lock(&s_mutex);
    s_pfnObserver = pfnObserver;
    pthread_mutex_unlock(&s_mutex);
}

extern "C" void DbgPrtCon(const char* fmt, ...) {}
extern "C" void DbgPrtOut(const char* fmt, ...) {}

void VxLogSetTimeSource(time_t (*pfnNow)(void)) {
    pthread_mutex_lock(&s_mutex);
    s_pfnNow = pfnNow;
    pthread_mutex_unlock(&s_mutex);
}

void VxLogResetRing(void) {
    pthread_mutex_lock(&s_mutex);
    memset(s_aszRing, 0, sizeof(s_aszRing));
    s_nRingIndex = 0;
    pthread_mutex_unlock(&s_mutex);
}
