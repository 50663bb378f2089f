// CLifecycleControl: lifecycle commands for tests and scripted runs, one a line, read
// without blocking from standard input or a file (a FIFO works) once per refresh.
#pragma once

#include <string>
#include <vector>

class CLifecycleControl {
public:
    // "-" for standard input, else a path; false (with a message) when it cannot be opened.
    bool Open(const std::string& strSource, std::string& strError);
    // Closes an opened file; gives standard input its blocking mode back.
    ~CLifecycleControl();

    // The complete lines that arrived since the last call (without their newlines).
    std::vector<std::string> Poll();

private:
    int m_fd = -1;
    bool m_bOwned = false;
    bool m_bEnded = false;
    bool m_bSkipping = false;  // inside a line too long to be a command
    // Standard input's file flags before Open, restored by the destructor.
    int m_nStdinFlags = -1;
    std::string m_strPending;
};
