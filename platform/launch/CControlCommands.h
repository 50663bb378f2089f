// CControlCommands: the control surface's commands, one line each ("background",
// "memory-warning 2", "tap 10 20", ...): a verb, a space and its argument. The text
// entry commands go to the field being edited, the verbs of the table below to the
// application controller, the keys and fingers to the GL view, anything else to the
// platform services. While a drag plays, the lines that come wait for its end.
#pragma once

#include <deque>
#include <string>

#include "launch/CTouchPlayer.h"

class CAppController;

class CControlCommands {
public:
    explicit CControlCommands(CAppController& app) : m_app(app) {}

    // The frame the commands' coordinates are in: the size the command line asked for.
    void SetFrame(int nWidth, int nHeight) { m_touches.SetFrame(nWidth, nHeight); }

    // Runs one command line (or keeps it for the end of the drag under way); false for
    // an unknown verb (logged on standard error).
    bool Run(const std::string& strLine);
    // Once a frame: the drag under way moves on; at its end the lines kept run.
    void Step();

    // What a verb's handler acts on.
    struct Target {
        CAppController& app;
        CTouchPlayer& touches;
    };

private:
    bool RunNow(const std::string& strLine);

    // A verb's handler: its argument is the rest of the line after the first space.
    typedef void (*Handler)(const Target& target, const std::string& strArg);
    struct Entry {
        const char* pszVerb;
        Handler pfnHandler;
    };
    static const Entry s_entries[];

    CAppController& m_app;
    CTouchPlayer m_touches;
    std::deque<std::string> m_kept;  // lines that came during a drag
};
