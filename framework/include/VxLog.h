// The framework's log: one appended line per message in a daily file under the
// log directory, and the check macros that write a fixed text and go on.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

// Sets the directory of the daily log files; NULL is ignored. Until it is set,
// messages enter the repeat ring but are written nowhere.
void SetLogPath(const char* dir);
// Formats one message (printf rules, cut at 1,023 characters) and appends it with
// the local date and time to "<dir>/<year>_<month>_<day>.log". Thread-safe.
void WriteLog(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// One observer of the log (NULL removes it): called with each message the log takes
// (repeats the ring drops are not), and the file it was appended to, NULL when none
// was written. It runs under the log's lock on the writing thread: it must not log.
void SetLogObserver(void (*pfnObserver)(const char* msg, const char* file));
// Trace sinks: accept a printf format and arguments and write nothing.
void DbgPrtCon(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void DbgPrtOut(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

#ifdef __cplusplus
}
#endif

// ASSERT(expr): logs "*ASSERT(expr) in <line> line of <file>*" when false; flow goes on.
#ifndef ASSERT
#define ASSERT(expr) \
    do { if (!(expr)) WriteLog("*ASSERT(%s) in %d line of %s*", #expr, __LINE__, __FILE__); } while (0)
#endif

// IF_NOT(expr) stmt;  logs "*IF_NOT(expr)* in <file>, <line>" and runs stmt when expr is false.
#define IF_NOT(expr) \
    if ((expr) ? false : (WriteLog("*IF_NOT(%s)* in %s, %d", #expr, __FILE__, __LINE__), true))

// IF_SUC(expr) stmt;  the success check: logs "*IF_SUC(expr)\xA1\xEF failed in <file>, <line>"
// and runs stmt when expr is false.
#define IF_SUC(expr) \
    if ((expr) ? false : (WriteLog("*IF_SUC(%s)\xA1\xEF failed in %s, %d", #expr, __FILE__, __LINE__), true))
