// Test helper: captures standard output, where the engine's CCLog lines go, for
// the length of a scope.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace rztest {

class StdoutCapture {
public:
    StdoutCapture() { testing::internal::CaptureStdout(); }
    ~StdoutCapture() {
        if (!m_bTaken) testing::internal::GetCapturedStdout();
    }
    StdoutCapture(const StdoutCapture&) = delete;
    StdoutCapture& operator=(const StdoutCapture&) = delete;

    // Ends the capture and answers everything written since it began.
    std::string Take() {
        m_bTaken = true;
        return testing::internal::GetCapturedStdout();
    }
    // Ends the capture and answers the lines written, without their newlines.
    std::vector<std::string> TakeLines() {
        std::istringstream in(Take());
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

private:
    bool m_bTaken = false;
};

}  // namespace rztest
