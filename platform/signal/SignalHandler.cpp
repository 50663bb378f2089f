// The crash handler. What it writes is made of texts kept in static buffers and of
// numbers formatted by hand; the backtrace goes straight to the file descriptors.
// After writing it restores the default action and raises the signal again, so the
// process ends by its signal (core dump, exit status) as it would have without it.
#include "signal/SignalHandler.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <initializer_list>

namespace {

const int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP, SIGSYS};

// Frames of the handler itself above the interrupted code: OnSignal and the
// kernel's signal trampoline.
const int kHandlerFrames = 2;

char s_szLogDir[4096];
char s_szAppInfo[1024];
long s_lUtcOffset = 0;  // seconds east of UTC, taken by SetCrashLogDir
std::atomic<int> s_nSignals{0};
char s_altStack[64 * 1024];

// ===== async-signal-safe output =====

// A fixed buffer that texts and numbers are appended to.
struct SafeText {
    char sz[4608];
    size_t n = 0;

    void Add(const char* psz) {
        while (*psz && n + 1 < sizeof(sz)) sz[n++] = *psz++;
        sz[n] = '\0';
    }
    void AddInt(long lValue) {
        char digits[24];
        int nDigits = 0;
        const bool bNegative = lValue < 0;
        unsigned long u = bNegative ? 0ul - static_cast<unsigned long>(lValue) : static_cast<unsigned long>(lValue);
        do {
            digits[nDigits++] = static_cast<char>('0' + u % 10);
            u /= 10;
        } while (u != 0);
        if (bNegative) digits[nDigits++] = '-';
        char sz1[2] = {0, 0};
        while (nDigits > 0) {
            sz1[0] = digits[--nDigits];
            Add(sz1);
        }
    }
};

void WriteAll(int fd, const char* p, size_t n) {
    while (n > 0) {
        const ssize_t w = ::write(fd, p, n);
        if (w <= 0) return;
        p += w;
        n -= static_cast<size_t>(w);
    }
}

// The local civil date and time of a moment (days from 1970-01-01 to y-m-d by the
// usual proleptic Gregorian arithmetic; no library call, no lock).
void LocalDateTime(long& y, long& m, long& d, long& hh, long& mm, long& ss) {
    const long t = static_cast<long>(time(nullptr)) + s_lUtcOffset;
    long days = t / 86400, secs = t % 86400;
    if (secs < 0) {
        secs += 86400;
        days -= 1;
    }
    hh = secs / 3600;
    mm = secs / 60 % 60;
    ss = secs % 60;
    const long z = days + 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const long doe = z - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y = yoe + era * 400 + (m <= 2 ? 1 : 0);
}

// Writes the report to one descriptor: the reason, the description, the backtrace
// lines and, for the log file, the line's date.
void WriteReport(int fd, const SafeText& head, void* const* frames, int nFrames, const SafeText* pTail) {
    WriteAll(fd, head.sz, head.n);
    if (nFrames > 0) backtrace_symbols_fd(frames, nFrames, fd);
    if (pTail) WriteAll(fd, pTail->sz, pTail->n);
}

void Report(int nSignal) {
    SafeText head;
    head.Add("Unhandled exception Signal ");
    head.AddInt(nSignal);
    head.Add(" was raised.\n");
    head.Add(s_szAppInfo);
    head.Add(", ");

    void* frames[kHandlerFrames + kCrashBacktraceLines];
    int nFrames = backtrace(frames, kHandlerFrames + kCrashBacktraceLines) - kHandlerFrames;
    void* const* pFrames = frames + kHandlerFrames;
    if (nFrames < 0) nFrames = 0;

    SafeText console;
    console.Add("Crash!!!! ");
    console.Add(head.sz);
    WriteReport(STDERR_FILENO, console, pFrames, nFrames, nullptr);

    if (s_szLogDir[0] == '\0') return;
    long y, m, d, hh, mm, ss;
    LocalDateTime(y, m, d, hh, mm, ss);
    SafeText path;
    path.Add(s_szLogDir);
    path.Add("/");
    path.AddInt(y);
    path.Add("_");
    path.AddInt(m);
    path.Add("_");
    path.AddInt(d);
    path.Add(".log");
    SafeText tail;
    tail.Add(" -- ");
    for (long v : {y, m}) {
        tail.AddInt(v);
        tail.Add("-");
    }
    tail.AddInt(d);
    tail.Add(" ");
    tail.AddInt(hh);
    tail.Add(":");
    tail.AddInt(mm);
    tail.Add(":");
    tail.AddInt(ss);
    tail.Add("\n");
    const int fd = ::open(path.sz, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return;
    WriteReport(fd, head, pFrames, nFrames, &tail);
    ::close(fd);
}

void OnSignal(int nSignal) {
    if (s_nSignals.fetch_add(1) < kMaxLoggedSignals) Report(nSignal);
    // Die by the signal now: with the default action back, the raised signal ends the
    // process as soon as this handler returns (a fault raises itself again anyway).
    signal(nSignal, SIG_DFL);
    raise(nSignal);
}

void CopyText(char* pszOut, size_t uSize, const char* pszText) {
    snprintf(pszOut, uSize, "%s", pszText ? pszText : "");
}

}  // namespace

void InstallSignalHandlers() {
    // backtrace loads its unwinder on first use, which allocates: do it here, not in
    // the handler.
    void* frames[2];
    backtrace(frames, 2);

    stack_t altStack = {};
    altStack.ss_sp = s_altStack;
    altStack.ss_size = sizeof(s_altStack);
    sigaltstack(&altStack, nullptr);

    struct sigaction action = {};
    action.sa_handler = OnSignal;
    action.sa_flags = SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int nSignal : kFatalSignals) sigaction(nSignal, &action, nullptr);
    signal(SIGPIPE, SIG_IGN);
}

void SetCrashLogDir(const char* pszDir) {
    CopyText(s_szLogDir, sizeof(s_szLogDir), pszDir);
    const time_t now = time(nullptr);
    struct tm local;
    if (localtime_r(&now, &local)) s_lUtcOffset = local.tm_gmtoff;
}

void SetCrashAppInfo(const char* pszText) { CopyText(s_szAppInfo, sizeof(s_szAppInfo), pszText); }

void FormatCrashAppInfo(char* pszOut, unsigned uSize, const char* pszName, const char* pszShortVersion,
                        const char* pszVersion, const char* pszDevice, const char* pszSystem,
                        const char* pszSystemVersion) {
    auto s = [](const char* p) { return p ? p : ""; };
    snprintf(pszOut, uSize, "App : %s %s(%s)\nDevice : %s\nOS Version : %s %s\n", s(pszName), s(pszShortVersion),
             s(pszVersion), s(pszDevice), s(pszSystem), s(pszSystemVersion));
}
