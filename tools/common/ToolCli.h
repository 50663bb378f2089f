// Exit statuses and messages shared by the command-line tools: 0 done, 1 failed (with
// the file and the reason), 2 wrong command line (what was wrong, in one line).
#pragma once
#include <stdio.h>
#include <string.h>

#include <string>

// True when any argument asks for the usage.
inline bool ToolWantsHelp(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (strcmp(argv[i], "--help") == 0 || strcmp(argv[i], "-h") == 0) return true;
    return false;
}

// The usage on standard output; the status for --help.
inline int ToolHelp(const char* szUsage) {
    fputs(szUsage, stdout);
    return 0;
}

// "TOOL: what was wrong (see TOOL --help)" on standard error; the status for a wrong
// command line. The usage itself is --help's.
inline int ToolUsageError(const char* szTool, const std::string& strWhat) {
    fprintf(stderr, "%s: %s (see %s --help)\n", szTool, strWhat.c_str(), szTool);
    return 2;
}

// "TOOL: error" on standard error; the status for a failure.
inline int ToolFailure(const char* szTool, const std::string& strError) {
    fprintf(stderr, "%s: %s\n", szTool, strError.c_str());
    return 1;
}
