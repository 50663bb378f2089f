// CLifecycleControl: lifecycle commands for tests and scripted runs, one a line, read
// without blocking from standard input or a file (a FIFO works) once per refresh.
#pragma once

#include <string>
#include <vector>

class CLifecycleControl {
public:
    // "-" for standard input, else a path; false (with a message) when it cannot be opened.
    bool Open(const std::string& strSource, std::string& strError);
    ~CLifecycleControl();

    // The complete lines that arrived since the last call (without their newlines).
    std::vector<std::string> Poll();

private:
    int m_fd = -1;
    bool m_bOwned = false;
    bool m_bEnded = false;
    std::string m_strPending;
};
