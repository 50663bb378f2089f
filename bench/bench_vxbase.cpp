// Framework base hot paths against plain references measured in the same run:
// the allocator (tracking off and on) against malloc/free, and the log writer's
// repeat drop and file append against snprintf and a plain fopen/fputs/fclose.
#include <benchmark/benchmark.h>

#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>

#include "IVxMemery.h"
#include "VxLog.h"
#include "base/CVxMemery.h"

namespace {

std::string LogDir() {
    static std::string s_dir = [] {
        char tmpl[] = "/tmp/rz-bench-XXXXXX";
        const char* dir = mkdtemp(tmpl);
        return std::string(dir ? dir : "/tmp");
    }();
    return s_dir;
}

// ---- allocator ----

void Alloc_Reference_malloc(benchmark::State& state) {
    for (auto _ : state) {
        void* p = malloc(64);
        benchmark::DoNotOptimize(p);
        free(p);
    }
}

void Alloc_CVxMemery(benchmark::State& state) {
    CVxMemery mem("bench");
    mem.EnableTrack(state.range(0) != 0);
    for (auto _ : state) {
        void* p = mem.Alloc(64, __FILE__, __LINE__);
        benchmark::DoNotOptimize(p);
        mem.Free(p);
    }
}

// ---- log ----

void Log_Reference_snprintf(benchmark::State& state) {
    char buf[1024];
    for (auto _ : state) {
        snprintf(buf, sizeof(buf), "VxNet: select failed %d on socket %s", 4, "game");
        benchmark::DoNotOptimize(buf);
    }
}

void Log_RepeatDropped(benchmark::State& state) {
    SetLogPath(LogDir().c_str());
    WriteLog("VxNet: select failed %d on socket %s", 4, "game");
    for (auto _ : state) WriteLog("VxNet: select failed %d on socket %s", 4, "game");
}

void Log_Reference_fopen(benchmark::State& state) {
    std::string file = LogDir() + "/reference.log";
    long n = 0;
    for (auto _ : state) {
        FILE* f = fopen(file.c_str(), "a+");
        if (f) {
            fprintf(f, "message %ld -- 2014-3-7 9:5:3\n", ++n);
            fclose(f);
        }
    }
}

void Log_Append(benchmark::State& state) {
    SetLogPath(LogDir().c_str());
    long n = 0;
    for (auto _ : state) WriteLog("message %ld", ++n);
}

BENCHMARK(Alloc_Reference_malloc);
BENCHMARK(Alloc_CVxMemery)->Arg(0)->Arg(1);
BENCHMARK(Log_Reference_snprintf);
BENCHMARK(Log_RepeatDropped);
BENCHMARK(Log_Reference_fopen);
BENCHMARK(Log_Append);

// Prints, after the table, each measured path's time over its reference's.
class CRatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) m_times[run.benchmark_name()] = run.GetAdjustedCPUTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        Ratio("Alloc_CVxMemery/0", "Alloc_Reference_malloc");
        Ratio("Alloc_CVxMemery/1", "Alloc_Reference_malloc");
        Ratio("Log_RepeatDropped", "Log_Reference_snprintf");
        Ratio("Log_Append", "Log_Reference_fopen");
    }

private:
    void Ratio(const std::string& path, const std::string& reference) {
        auto a = m_times.find(path), b = m_times.find(reference);
        if (a == m_times.end() || b == m_times.end() || b->second <= 0) return;
        printf("ratio %-22s / %-24s = %.2f\n", path.c_str(), reference.c_str(), a->second / b->second);
    }
    std::map<std::string, double> m_times;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    CRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::error_code ec;
    if (LogDir().rfind("/tmp/rz-bench-", 0) == 0) std::filesystem::remove_all(LogDir(), ec);
    return 0;
}
