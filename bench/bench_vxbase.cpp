// Framework base hot paths against plain references measured in the same run:
// the allocator (tracking off and on) against malloc/free, and the log writer's
// repeat drop and file append against snprintf and a plain fopen/fputs/fclose.
#include <benchmark/benchmark.h>

#include "RatioReporter.h"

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

// Made once, on the first call, with mkdtemp; if that fails, falls back to /tmp. Shared by all log
// benchmarks.
std::string LogDir() {
    static std::string s_dir = [] {
        char tmpl[] = "/tmp/rz-bench-XXXXXX";
        const char* dir = mkdtemp(tmpl);
        // mkdtemp fills in tmpl in place, so the name is copied into the string before tmpl goes
        // out of scope.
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

// Arg 0 runs with tracking off and 1 with it on. Allocations are the same 64 bytes as the malloc
// reference.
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
    // One write before the loop, so every timed call repeats the last message.
    WriteLog("VxNet: select failed %d on socket %s", 4, "game");
    for (auto _ : state) WriteLog("VxNet: select failed %d on socket %s", 4, "game");
}

void Log_Reference_fopen(benchmark::State& state) {
    // Opens, appends to and closes the file for each message: the plain path that Log_Append is
    // compared with.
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
    // The counter makes each message differ from the one before, so none is a repeat.
    for (auto _ : state) WriteLog("message %ld", ++n);
}

BENCHMARK(Alloc_Reference_malloc);
BENCHMARK(Alloc_CVxMemery)->Arg(0)->Arg(1);
BENCHMARK(Log_Reference_snprintf);
BENCHMARK(Log_RepeatDropped);
BENCHMARK(Log_Reference_fopen);
BENCHMARK(Log_Append);

void PrintSummary(const rzbench::CRatioReporter& r) {
    r.TimeRatio("Alloc_CVxMemery/0", "Alloc_Reference_malloc");
    r.TimeRatio("Alloc_CVxMemery/1", "Alloc_Reference_malloc");
    r.TimeRatio("Log_RepeatDropped", "Log_Reference_snprintf");
    r.TimeRatio("Log_Append", "Log_Reference_fopen");
}

}  // namespace

int main(int argc, char** argv) {
    const int rc = rzbench::RunWithRatios(argc, argv, PrintSummary);
    std::error_code ec;
    // Removes the folder only when it was made by mkdtemp; the /tmp fallback does not start with
    // this prefix.
    if (LogDir().rfind("/tmp/rz-bench-", 0) == 0) std::filesystem::remove_all(LogDir(), ec);
    return rc;
}
