// CControlCommands: the control surface's commands, one line each ("background",
// "memory-warning 2", "tap 10 20", ...): a verb, a space and its argument. The text
// entry commands go to the field being edited, the verbs of the table below to the
// application controller, anything else to the platform services.
#pragma once

#include <string>

class CAppController;

class CControlCommands {
public:
    explicit CControlCommands(CAppController& app) : m_app(app) {}

    // Runs one command line; false for an unknown verb (logged on standard error).
    bool Run(const std::string& strLine);

private:
    // A verb's handler: its argument is the rest of the line after the first space.
    typedef void (*Handler)(CAppController& app, const std::string& strArg);
    struct Entry {
        const char* pszVerb;
        Handler pfnHandler;
    };
    static const Entry s_entries[];

    CAppController& m_app;
};
