// Cold start: `rozodaru --frames 1` on the sample bundle, from exec to the exit after
// its first drawn frame, against LOVE 11 (a peer engine) drawing the first frame of a
// one-line main.lua and quitting. Both headless on the same EGL driver (the client's
// surfaceless EGL, LOVE through SDL's offscreen EGL driver), 640 x 960, no audio.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "RatioReporter.h"
#include "TempDir.h"

namespace {

const char kLove[] = "/usr/bin/love";

rztest::TempDir& Scratch() {
    static rztest::TempDir s_dir;
    return s_dir;
}

// Runs the program to its end with its output discarded; true when it exited 0.
bool RunQuietly(const std::vector<std::string>& vecArgs, const char* pszEnv = nullptr) {
    const pid_t pid = fork();
    if (pid == 0) {
        const int fd = ::open("/dev/null", O_WRONLY);
        dup2(fd, STDOUT_FILENO);
        dup2(fd, STDERR_FILENO);
        if (pszEnv) putenv(const_cast<char*>(pszEnv));
        std::vector<char*> argv;
        for (const std::string& s : vecArgs) argv.push_back(const_cast<char*>(s.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void ColdStart_Rozodaru(benchmark::State& state) {
    const std::vector<std::string> vecArgs = {
        RZ_CLIENT_EXE, "--frames", "1", "--size", "640x960", "--documents", Scratch() / "Documents"};
    for (auto _ : state) {
        if (!RunQuietly(vecArgs)) state.SkipWithError("rozodaru failed");
    }
}

void ColdStart_Reference_Love(benchmark::State& state) {
    if (access(kLove, X_OK) != 0) {
        state.SkipWithError("LOVE is not installed (apt-get install love)");
        return;
    }
    Scratch().write("love/main.lua", "function love.draw() love.event.quit() end\n");
    Scratch().write("love/conf.lua",
                    "function love.conf(t) t.modules.audio = false t.modules.sound = false "
                    "t.window.width = 640 t.window.height = 960 end\n");
    static char szDriver[] = "SDL_VIDEODRIVER=offscreen";
    const std::vector<std::string> vecArgs = {kLove, Scratch() / "love"};
    for (auto _ : state) {
        if (!RunQuietly(vecArgs, szDriver)) state.SkipWithError("love failed");
    }
}

BENCHMARK(ColdStart_Reference_Love)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(ColdStart_Rozodaru)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void PrintSummary(const rzbench::CRatioReporter& r) {
    r.TimeRatio("ColdStart_Rozodaru/iterations:20/real_time", "ColdStart_Reference_Love/iterations:20/real_time",
                "(aim < 1)");
}

}  // namespace

int main(int argc, char** argv) { return rzbench::RunWithRatios(argc, argv, PrintSummary); }
