// Command-line parsing of the client.
#include "host/CHostOptions.h"

#include <errno.h>
#include <stdlib.h>
#include <string.h>

namespace {

// Upper bound for each side of --size; since ParseSide refuses anything above it, the products in
// FitFrameToScreen stay far inside long long.
const int kMaxFrameSide = 16384;

// Parses the side in [psz, pszEnd): the first character must be a digit, so a sign or the leading
// space strtol would skip is refused, and strtol must stop exactly at pszEnd; for "640x960" the
// first span stops at the 'x' and gives 640, while "0" or "16385" fail the 1..16384 range.
bool ParseSide(const char* psz, const char* pszEnd, int& nOut) {
    if (psz == pszEnd || *psz < '0' || *psz > '9') return false;
    char* pszStop = nullptr;
    // strtol sets errno only on overflow, so it is cleared first or a stale value would reject a
    // good number.
    errno = 0;
    const long l = strtol(psz, &pszStop, 10);
    if (errno != 0 || pszStop != pszEnd || l < 1 || l > kMaxFrameSide) return false;
    nOut = static_cast<int>(l);
    return true;
}

// Like ParseSide but over the whole text with no range: any non-negative decimal that fits a long,
// so "0" is accepted; "-1", "+5" and " 5" fail the first-digit check, and "10 " fails because
// strtol stops before the end.
bool ParseCount(const std::string& strText, long& lOut) {
    if (strText.empty() || strText[0] < '0' || strText[0] > '9') return false;
    char* pszStop = nullptr;
    errno = 0;
    const long l = strtol(strText.c_str(), &pszStop, 10);
    if (errno != 0 || *pszStop != '\0') return false;
    lOut = l;
    return true;
}

}  // namespace

// Splits at the first 'x', so "x960" fails on an empty first span and "640x960x2" fails because
// strtol stops inside "960x2"; the outputs are written only when both sides parse.
bool ParseFrameSize(const std::string& strText, int& nWidth, int& nHeight) {
    const size_t x = strText.find('x');
    if (x == std::string::npos) return false;
    const char* psz = strText.c_str();
    int w = 0, h = 0;
    if (!ParseSide(psz, psz + x, w) || !ParseSide(psz + x + 1, psz + strText.size(), h)) return false;
    nWidth = w;
    nHeight = h;
    return true;
}

// Leaves the size alone and returns false when the screen size is unknown (zero or negative) or
// the frame already fits on both sides.
bool FitFrameToScreen(int& nWidth, int& nHeight, int nScreenWidth, int nScreenHeight) {
    if (nScreenWidth <= 0 || nScreenHeight <= 0 || (nWidth <= nScreenWidth && nHeight <= nScreenHeight)) return false;
    // The smaller of the two ratios, compared in integers: w/W < h/H.
    const long long w = nWidth, h = nHeight;
    // Cross-multiplied ratio test, true when the width is the tighter limit; e.g. 640x960 on a
    // 1920x800 screen gives 1843200 > 512000, so it scales by height to 533x800 (640*800/960
    // rounded down).
    const bool bByWidth = static_cast<long long>(nScreenWidth) * h <= static_cast<long long>(nScreenHeight) * w;
    if (bByWidth) {
        nHeight = static_cast<int>(h * nScreenWidth / w);
        nWidth = nScreenWidth;
    } else {
        nWidth = static_cast<int>(w * nScreenHeight / h);
        nHeight = nScreenHeight;
    }
    // A very thin frame can round to zero: 16384x1 on a 1000-wide screen gives a height of
    // 1*1000/16384 = 0, raised here to 1.
    if (nWidth < 1) nWidth = 1;
    if (nHeight < 1) nHeight = 1;
    return true;
}

const char* CHostOptions::Usage() {
    return "usage: rozodaru [options] [BUNDLE]\n"
           "Runs the game bundle in the resource directory BUNDLE (packages, ini/data.ini,\n"
           "platformConfig.plist, Info.plist); without BUNDLE, the sample bundle built with\n"
           "the client. Headless (an offscreen EGL surface) unless --window is given.\n"
           "options:\n"
           "  --window              open an X11 window (needs DISPLAY): the pointer is the\n"
           "                        touch, the keyboard types text\n"
           "  --size WxH            frame size in pixels (default 640x960)\n"
           "  --frames N            stop after N drawn frames\n"
           "  --screenshot FILE.png write the last frame drawn to FILE.png at the end\n"
           "  --documents DIR       the Documents directory (saved variables, patches, the\n"
           "                        log), owner-only; default\n"
           "                        $XDG_DATA_HOME/rozodaru/<bundle id>/\n"
           "  --quiet               log lines go to the log only (by default each line of\n"
           "                        the log, a script error with its traceback, is also\n"
           "                        written to standard error), and the platform's console\n"
           "                        lines (device tokens, notifications) are not written\n"
           "  --strict              end the run with status 1 at the first script error\n"
           "  --control FILE|-      lifecycle commands, one a line, from FILE (a FIFO works)\n"
           "                        or standard input: background, foreground, inactive,\n"
           "                        active, memory-warning [LEVEL], device-token TEXT,\n"
           "                        device-token-fail TEXT, notification JSON,\n"
           "                        local-notification, open-url URL, keyboard-show HEIGHT,\n"
           "                        keyboard-hide, quit; fingers and keys, X and Y in\n"
           "                        pixels of the --size frame from the top left (also in\n"
           "                        a window scaled to fit the screen): tap X Y, drag X1\n"
           "                        Y1 X2 Y2 [MS] (down, moved over MS milliseconds of\n"
           "                        frames, default 250, up; later lines wait for its end),\n"
           "                        touch down|move|up X Y [ID] (ID tells fingers apart,\n"
           "                        default 0), key NAME (Left, Right, Up, Down, Back,\n"
           "                        Menu, Return, Escape, BackSpace or one printable\n"
           "                        character, as the window's keys); the platform\n"
           "                        services' stand-ins:\n"
           "                        alert-answer N, alert-auto N, store-login TICKET,\n"
           "                        store-logoff, weixin-answer CODE, network\n"
           "                        none|wifi|cellular|0-3 (NETWORK_NONE,\n"
           "                        NETWORK_WIFI, NETWORK_MOBILE, NETWORK_OTHER);\n"
           "                        for the edit box being edited: type TEXT (key by\n"
           "                        key), paste TEXT, delete-backward [N], return,\n"
           "                        end-editing; keyboard-height PIXELS (default 432)\n"
           "  --launch-options JSON launched with these options (posted to the scripts)\n"
           "  --help                this text\n"
           "SIGINT and SIGTERM end the run cleanly: the scripts hear of the background,\n"
           "the variables are saved; a second one stops a run that hangs at once.\n"
           "Environment: ROZODARU_NET_INTERFACE names the interface whose hardware address\n"
           "stands for the device's (default: the first one that is not loopback);\n"
           "ROZODARU_OPEN_URLS=1 hands opened URLs to xdg-open.\n"
           "Exit status: 0 done; 1 not started (no bundle, no window, no GL surface), the\n"
           "start-up script did not load or its OnSysStartup raised, a script error under\n"
           "--strict, or the screenshot not written; 2 wrong command line.\n";
}

// Walks argv from index 1; value() takes the next argument and advances i, so "--size 800x600"
// uses two slots, and a repeated option simply overwrites the earlier value.
bool CHostOptions::Parse(int argc, const char* const* argv, std::string& strError) {
    for (int i = 1; i < argc; ++i) {
        const std::string strArg = argv[i];
        // Worked out before value() can advance i; when the option is the last argument, value()
        // fails with "needs a value" instead of reading past argv.
        const bool bHasValue = i + 1 < argc;
        auto value = [&](std::string& strOut) {
            if (!bHasValue) {
                strError = strArg + " needs a value";
                return false;
            }
            strOut = argv[++i];
            return true;
        };
        std::string strValue;
        // Only sets the flag; parsing continues, so a later bad argument still makes Parse return
        // false.
        if (strArg == "--help" || strArg == "-h") {
            bHelp = true;
        } else if (strArg == "--window") {
            bWindow = true;
        } else if (strArg == "--size") {
            if (!value(strValue)) return false;
            if (!ParseFrameSize(strValue, nWidth, nHeight)) {
                strError = "--size wants WxH with sides from 1 to 16384, not '" + strValue + "'";
                return false;
            }
        } else if (strArg == "--frames") {
            if (!value(strValue)) return false;
            if (!ParseCount(strValue, lFrames)) {
                strError = "--frames wants a count, not '" + strValue + "'";
                return false;
            }
        } else if (strArg == "--screenshot") {
            if (!value(strScreenshot)) return false;
            // At least one character must come before ".png", so ".png" alone is refused, and the
            // comparison is case-sensitive, so "shot.PNG" is refused too.
            if (strScreenshot.size() < 5 || strScreenshot.compare(strScreenshot.size() - 4, 4, ".png") != 0) {
                strError = "--screenshot writes a PNG file: the name must end in .png, not '" + strScreenshot + "'";
                return false;
            }
        } else if (strArg == "--documents") {
            if (!value(strDocuments)) return false;
            // An empty value is refused because an empty strDocuments means the default directory,
            // which would silently override what was asked.
            if (strDocuments.empty()) {
                strError = "--documents needs a directory, not the empty text";
                return false;
            }
        } else if (strArg == "--quiet") {
            bQuiet = true;
        } else if (strArg == "--strict") {
            bStrict = true;
        } else if (strArg == "--control") {
            // The source is not opened or checked here; any text, including "-" for standard
            // input, is accepted.
            if (!value(strControl)) return false;
        } else if (strArg == "--launch-options") {
            if (!value(strLaunchOptions)) return false;
        } else if (strArg.size() > 1 && strArg[0] == '-') {
            strError = "unknown option '" + strArg + "'";
            return false;
        } else if (!strBundle.empty()) {
            strError = "one bundle only, got '" + strBundle + "' and '" + strArg + "'";
            return false;
        } else {
            strBundle = strArg;
        }
    }
    // Only the command line's form is checked; whether the bundle, control source or screenshot
    // path can be used is left to later steps.
    return true;
}
