// Runs a command-line tool as a child process and collects its exit status, standard
// output and standard error; optionally under a file size limit, to make writes fail.
#pragma once
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "TempDir.h"

namespace rztest {

// Full path of a tool built in this build tree (RZ_TOOLS_DIR is relative to the folder
// of the running test executable).
inline std::string ToolPath(const char* szName) {
    char buf[4096];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof(buf) - 1);
    std::string strDir = n > 0 ? std::string(buf, (size_t)n) : std::string(".");
    strDir.erase(strDir.rfind('/') == std::string::npos ? 0 : strDir.rfind('/'));
    return strDir + "/" RZ_TOOLS_DIR "/" + szName;
}

struct ToolResult {
    int nStatus = -1;  // exit status; -1 when the tool did not exit normally
    std::string strOut;
    std::string strErr;
};

// Runs strTool with the arguments (no shell). uFileSizeLimit > 0 caps the size of any
// file the tool writes, so that a write past it fails with EFBIG.
inline ToolResult RunTool(const std::string& strTool, const std::vector<std::string>& vecArgs,
                          rlim_t uFileSizeLimit = 0) {
    TempDir io;
    const std::string strOut = io / "out", strErr = io / "err";
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(strTool.c_str()));
    for (const std::string& s : vecArgs) argv.push_back(const_cast<char*>(s.c_str()));
    argv.push_back(nullptr);
    ToolResult result;
    pid_t pid = fork();
    if (pid == 0) {
        int nOut = open(strOut.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int nErr = open(strErr.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int nNull = open("/dev/null", O_RDONLY);
        if (nOut < 0 || nErr < 0 || nNull < 0) _exit(127);
        dup2(nNull, 0);
        dup2(nOut, 1);
        dup2(nErr, 2);
        if (uFileSizeLimit) {
            signal(SIGXFSZ, SIG_IGN);
            struct rlimit lim = {uFileSizeLimit, uFileSizeLimit};
            setrlimit(RLIMIT_FSIZE, &lim);
        }
        execv(argv[0], argv.data());
        _exit(127);
    }
    if (pid < 0) return result;
    int nWait = 0;
    while (waitpid(pid, &nWait, 0) < 0) {
        if (errno != EINTR) return result;
    }
    result.nStatus = WIFEXITED(nWait) ? WEXITSTATUS(nWait) : -1;
    result.strOut = TempDir::read(strOut);
    result.strErr = TempDir::read(strErr);
    return result;
}

// Names in a directory (no recursion), sorted; empty for a missing directory.
inline std::vector<std::string> ListDir(const std::string& strDir) {
    std::vector<std::string> vecNames;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(strDir, ec), end; !ec && it != end; it.increment(ec))
        vecNames.push_back(it->path().filename().string());
    std::sort(vecNames.begin(), vecNames.end());
    return vecNames;
}

}  // namespace rztest
