// The crash handler: a fatal signal leaves a line with the signal number, the
// application's description and the backtrace in the day's log file and on standard
// error, then the process dies by that signal. Everything the handler writes is
// prepared beforehand, so it runs with async-signal-safe calls only.
#pragma once

// Installs the handler on SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP and SIGSYS
// (on an alternate stack, so a stack overflow is reported too) and ignores SIGPIPE;
// every other signal keeps its disposition.
void InstallSignalHandlers();
// The directory of the daily log files the handler appends to (the framework's log
// directory); null or empty: nothing is written to a file. Also takes the local
// time zone's offset now, for the line's date.
void SetCrashLogDir(const char* pszDir);
// The application's description written after the reason ("App : ...\nDevice : ...\n
// OS Version : ...\n"); cut at 1 KB.
void SetCrashAppInfo(const char* pszText);
// "App : %s %s(%s)\nDevice : %s\nOS Version : %s %s\n" filled in.
void FormatCrashAppInfo(char* pszOut, unsigned uSize, const char* pszName, const char* pszShortVersion,
                        const char* pszVersion, const char* pszDevice, const char* pszSystem,
                        const char* pszSystemVersion);

// Signals beyond this count are not written (their default action still runs).
const int kMaxLoggedSignals = 10;
// Backtrace lines written, below the handler's own frames.
const int kCrashBacktraceLines = 5;
