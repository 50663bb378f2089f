// Test helper: the log's messages read back whole.
#pragma once

#include <string>
#include <vector>

#include "LogCapture.h"

namespace rztest {

// The log's messages, each whole: a message with line breaks (a traceback) spans
// several lines of the file, the last one carrying the date suffix.
inline std::vector<std::string> WholeMessages(const LogCapture& log) {
    std::vector<std::string> out;
    std::string strPending;
    for (const std::string& line : log.Lines()) {
        size_t uCut = line.rfind(" -- ");
        if (uCut == std::string::npos) {
            strPending += line + "\n";
            continue;
        }
        out.push_back(strPending + line.substr(0, uCut));
        strPending.clear();
    }
    return out;
}

}  // namespace rztest
