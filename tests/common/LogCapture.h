// Test helper: points the log at a fresh directory with an empty repeat ring and a
// fixed clock, and reads back the messages written there.
#pragma once
#include <time.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "FrameworkTestEnv.h"
#include "TempDir.h"
#include "VxLog.h"
#include "VxLogHooks.h"

namespace rztest {

// Local time of a calendar date, as the log's clock hands it out.
inline time_t LocalTime(int year, int month, int day, int hour, int min, int sec) {
    struct tm t = {};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = min;
    t.tm_sec = sec;
    t.tm_isdst = -1;
    return mktime(&t);
}

class LogCapture {
public:
    LogCapture() {
        EnsureFramework();
        SetLogPath(m_dir.path().c_str());
        VxLogResetRing();
        SetNow(LocalTime(2014, 3, 7, 9, 5, 3));
        VxLogSetTimeSource(&Now);
    }
    ~LogCapture() {
        VxLogSetTimeSource(nullptr);
        SetLogPath(EnsureFramework().c_str());
    }

    static void SetNow(time_t t) { NowValue() = t; }
    const TempDir& Dir() const { return m_dir; }

    // Every line of every file in the directory (files in name order), suffix kept.
    std::vector<std::string> Lines() const {
        std::vector<std::string> files;
        for (const auto& e : std::filesystem::directory_iterator(m_dir.path())) files.push_back(e.path());
        std::sort(files.begin(), files.end());
        std::vector<std::string> lines;
        for (const auto& f : files) {
            std::istringstream in(TempDir::read(f));
            for (std::string line; std::getline(in, line);) lines.push_back(line);
        }
        return lines;
    }
    // The messages alone: each line without its " -- <date> <time>" suffix.
    std::vector<std::string> Messages() const {
        std::vector<std::string> out;
        for (const auto& line : Lines()) {
            size_t cut = line.rfind(" -- ");
            out.push_back(cut == std::string::npos ? line : line.substr(0, cut));
        }
        return out;
    }

private:
    static time_t& NowValue() {
        static time_t s_now = 0;
        return s_now;
    }
    static time_t Now() { return NowValue(); }

    TempDir m_dir;
};

}  // namespace rztest
