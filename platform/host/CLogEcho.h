// CLogEcho: what the log took during this run. Every message the daily log takes is
// counted and its file remembered, so the end of a run can say whether there is a log
// to read; unless quiet, each message (a script error with its traceback) is also
// written to standard error, where a developer running the client sees it at once.
#pragma once

#include <string>

class CLogEcho {
public:
    // Starts watching the log; bEcho: also write each message to standard error.
    static void Install(bool bEcho);
    // Messages the log took since Install.
    static unsigned MessageCount();
    // The file the last message went to; empty when none was written.
    static std::string LastFile();
};
