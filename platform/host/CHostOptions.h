// The client's command line: the bundle to run, headless or windowed, frame size,
// how long to run, the screenshot, the Documents directory and the lifecycle
// control surface.
#pragma once

#include <string>
#include <vector>

struct CHostOptions {
    std::string strBundle;  // the resource directory; empty: the sample bundle
    bool bWindow = false;   // an X11 window instead of the offscreen surface
    int nWidth = 640;       // frame size in pixels
    int nHeight = 960;
    // The frame size asked for when the window was made smaller to fit the screen (0:
    // nWidth and nHeight): the control surface's coordinates stay in its pixels.
    int nAskedWidth = 0;
    int nAskedHeight = 0;
    long lFrames = -1;             // stop after this many drawn frames; < 0: run until told
    std::string strScreenshot;     // PNG of the last frame, written at the end
    std::string strDocuments;      // the Documents directory; empty: the default
    std::string strControl;        // lifecycle commands: "-" standard input, else a file or FIFO
    std::string strLaunchOptions;  // JSON object of launch options (posted as relay 6/2)
    bool bQuiet = false;           // log lines only in the log, not also on standard error
    bool bStrict = false;          // the first script error ends the run with status 1
    bool bHelp = false;

    // Parses argv; false with a one-line message naming the wrong argument.
    bool Parse(int argc, const char* const* argv, std::string& strError);
    // The usage text of --help.
    static const char* Usage();
};

// "WxH" with both in 1..16384; false for anything else.
bool ParseFrameSize(const std::string& strText, int& nWidth, int& nHeight);
// Scales a frame larger than the screen down to fit it, keeping its aspect (each side
// rounded down, at least 1); true when it changed.
bool FitFrameToScreen(int& nWidth, int& nHeight, int nScreenWidth, int nScreenHeight);
