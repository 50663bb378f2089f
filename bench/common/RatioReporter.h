// Console reporter shared by the benchmark programs: remembers the fastest repetition
// of every benchmark and, after the table, prints the program's comparisons against
// the references measured in the same run.
#pragma once
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace rzbench {

class CRatioReporter : public benchmark::ConsoleReporter {
public:
    typedef std::function<void(const CRatioReporter&)> Summary;

    explicit CRatioReporter(Summary fnSummary) : m_fnSummary(std::move(fnSummary)) {}

    // Wall time for benchmarks run with UseRealTime (their name says "real_time"),
    // CPU time otherwise; the fastest repetition wins, since the machine may be shared.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate) continue;
            const std::string name = run.benchmark_name();
            const double t =
                name.find("real_time") != std::string::npos ? run.GetAdjustedRealTime() : run.GetAdjustedCPUTime();
            auto it = m_times.find(name);
            if (it == m_times.end() || t < it->second) m_times[name] = t;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        if (m_fnSummary) m_fnSummary(*this);
        std::fflush(stdout);
    }

    // The recorded time of a benchmark, in its display unit; false when missing.
    bool Time(const std::string& name, double* pTime) const {
        auto it = m_times.find(name);
        if (it == m_times.end() || it->second <= 0) return false;
        *pTime = it->second;
        return true;
    }

    // "ratio <path> / <reference> = t(path)/t(reference) x the time <note>"
    void TimeRatio(const std::string& path, const std::string& reference, const char* note = "") const {
        double tp, tr;
        if (Time(path, &tp) && Time(reference, &tr)) {
            std::printf("ratio %-44s / %-40s = %7.3f x the time %s\n", path.c_str(), reference.c_str(), tp / tr, note);
        }
    }

    // "ratio <path> / <reference> = t(reference)/t(path) x the speed <note>"
    void SpeedRatio(const std::string& path, const std::string& reference, const char* note = "") const {
        double tp, tr;
        if (Time(path, &tp) && Time(reference, &tr)) {
            std::printf("ratio %-44s / %-40s = %7.3f x the speed %s\n", path.c_str(), reference.c_str(), tr / tp, note);
        }
    }

private:
    Summary m_fnSummary;
    std::map<std::string, double> m_times;
};

// Initialises Google Benchmark, runs the selected benchmarks with the ratio reporter
// and shuts the library down; returns the process exit code. vecDefaults are flags
// taken before the command line's own, which win over them.
inline int RunWithRatios(int argc, char** argv, CRatioReporter::Summary fnSummary,
                         std::vector<std::string> vecDefaults = {}) {
    std::vector<char*> vecArgs(argv, argv + argc);
    for (size_t i = 0; i < vecDefaults.size(); ++i) vecArgs.insert(vecArgs.begin() + 1 + i, &vecDefaults[i][0]);
    argc = (int)vecArgs.size();
    vecArgs.push_back(nullptr);
    argv = vecArgs.data();
    benchmark::Initialize(&argc, argv);
    CRatioReporter reporter(std::move(fnSummary));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace rzbench
