// The control surface's command table and the handlers of its lifecycle, keyboard,
// URL, touch and key commands.
#include "launch/CControlCommands.h"

#include <stdio.h>
#include <stdlib.h>

#include "host/CTextEntryControl.h"
#include "launch/CAppController.h"
#include "platform/CCGLSurfaceView.h"
#include "platform/CCX11Window.h"
#include "services/CPlatformServices.h"

using namespace e2d;

namespace {

using Target = CControlCommands::Target;

// A drag's length when the command gives none.
const int kDragMillis = 250;

// The same resign-then-background pair that EndRun runs when a run ends in the foreground;
// Foreground runs its own pair in the reverse sense.
void Background(const Target& target, const std::string&) {
    target.app.WillResignActive();
    target.app.DidEnterBackground();
}

void Foreground(const Target& target, const std::string&) {
    target.app.WillEnterForeground();
    target.app.DidBecomeActive();
}

void Inactive(const Target& target, const std::string&) { target.app.WillResignActive(); }

void Active(const Target& target, const std::string&) { target.app.DidBecomeActive(); }

// With no argument the level is 1; a non-numeric argument gives atoi's 0, so "memory-warning x"
// posts level 0 and "memory-warning 2abc" posts level 2.
void MemoryWarning(const Target& target, const std::string& strArg) {
    target.app.DidReceiveMemoryWarning(strArg.empty() ? 1 : atoi(strArg.c_str()));
}

void DeviceToken(const Target& target, const std::string& strArg) {
    target.app.DidRegisterForRemoteNotifications(strArg);
}

void DeviceTokenFail(const Target& target, const std::string& strArg) {
    target.app.DidFailToRegisterForRemoteNotifications(strArg);
}

void Notification(const Target& target, const std::string& strArg) { target.app.DidReceiveRemoteNotification(strArg); }

void LocalNotification(const Target& target, const std::string&) { target.app.DidReceiveLocalNotification(); }

// The answer goes to standard output, not standard error: taken, or the platform services' reason
// for refusing, or that they never started.
void OpenUrl(const Target& target, const std::string& strArg) {
    if (target.app.HandleOpenURL(strArg)) {
        printf("open-url %s: taken\n", strArg.c_str());
        return;
    }
    const CPlatformServices* pServices = CPlatformServices::GetInstance();
    printf("open-url %s: not taken: %s\n", strArg.c_str(),
           pServices ? pServices->WhyNotOpened(strArg).c_str() : "the platform services did not start");
}

// The height is atoi of the whole argument, so a missing or non-numeric height shows the keyboard
// with a height of 0.
void KeyboardShow(const Target& target, const std::string& strArg) { target.app.KeyboardShows(atoi(strArg.c_str())); }

void KeyboardHide(const Target& target, const std::string&) { target.app.KeyboardHides(); }

// The commands' coordinates are pixels of the frame asked for, from the top left.
void Tap(const Target& target, const std::string& strArg) {
    float x = 0, y = 0;
    // Both coordinates must be read; text after them is not checked, so "tap 10 20 30" taps at 10,
    // 20. Without a GL view the tap fails with the same message.
    if (sscanf(strArg.c_str(), "%f %f", &x, &y) != 2 || !target.touches.Tap(x, y))
        fprintf(stderr, "rozodaru: tap wants X Y in frame pixels, not '%s'\n", strArg.c_str());
}

void Drag(const Target& target, const std::string& strArg) {
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int nMillis = kDragMillis;
    char cEnd = 0;
    // cEnd turns any text after the optional milliseconds into a sixth field, which makes nRead 6
    // and refuses the line; with four numbers nMillis keeps kDragMillis, so "drag 0 0 100 0" moves
    // over 250 ms. A length of 0 is allowed and takes one step.
    const int nRead = sscanf(strArg.c_str(), "%f %f %f %f %d %c", &x1, &y1, &x2, &y2, &nMillis, &cEnd);
    if ((nRead != 4 && nRead != 5) || nMillis < 0 || !target.touches.Drag(x1, y1, x2, y2, nMillis))
        fprintf(stderr, "rozodaru: drag wants X1 Y1 X2 Y2 [MS] in frame pixels and milliseconds, not '%s'\n",
                strArg.c_str());
}

void Touch(const Target& target, const std::string& strArg) {
    char szPhase[8] = {0};
    float x = 0, y = 0;
    int nFinger = 0;
    char cEnd = 0;
    // %7s stops at seven characters, the size of szPhase less its terminator; a missing ID leaves
    // finger 0, and cEnd, as in Drag, turns trailing text into a fifth field and a refusal.
    const int nRead = sscanf(strArg.c_str(), "%7s %f %f %d %c", szPhase, &x, &y, &nFinger, &cEnd);
    const std::string strPhase = szPhase;
    const bool bPhase = strPhase == "down" || strPhase == "move" || strPhase == "up";
    if ((nRead != 3 && nRead != 4) || !bPhase) {
        fprintf(stderr, "rozodaru: touch wants down|move|up X Y [ID] in frame pixels, not '%s'\n", strArg.c_str());
        return;
    }
    const CTouchPlayer::Phase ePhase = strPhase == "down"   ? CTouchPlayer::kDown
                                       : strPhase == "move" ? CTouchPlayer::kMove
                                                            : CTouchPlayer::kUp;
    const char* pszWhy = "";
    if (!target.touches.Touch(ePhase, x, y, nFinger, pszWhy))
        fprintf(stderr, "rozodaru: touch %s: %s\n", strArg.c_str(), pszWhy);
}

// A key as the window hands it on: to the field being edited, the text view, or the
// keypad.
void Key(const Target&, const std::string& strArg) {
    const unsigned long uKeySym = CCX11Window::keySymNamed(strArg);
    CCGLSurfaceView* pView = CCGLSurfaceView::sharedView();
    // A keysym of 0 or a missing GL view both print the list of accepted names.
    if (uKeySym == 0 || !pView) {
        fprintf(stderr,
                "rozodaru: key wants Left, Right, Up, Down, Back, Menu, Return, Escape, BackSpace or one "
                "printable character, not '%s'\n",
                strArg.c_str());
        return;
    }
    CCX11Window::pressKey(*pView, uKeySym);
}

// Only ends the frame loop; Run still calls EndRun afterwards, so the background event, the saving
// and the screenshot still happen.
void Quit(const Target& target, const std::string&) { target.app.StopLoop(); }

}  // namespace

// RunNow searches this table linearly and does not stop at the first match, so a verb listed twice
// would resolve to its last entry; a verb the text-entry handler claims never reaches the table.
const CControlCommands::Entry CControlCommands::s_entries[] = {
    {"background", Background},
    {"foreground", Foreground},
    {"inactive", Inactive},
    {"active", Active},
    {"memory-warning", MemoryWarning},
    {"device-token", DeviceToken},
    {"device-token-fail", DeviceTokenFail},
    {"notification", Notification},
    {"local-notification", LocalNotification},
    {"open-url", OpenUrl},
    {"keyboard-show", KeyboardShow},
    {"keyboard-hide", KeyboardHide},
    {"tap", Tap},
    {"drag", Drag},
    {"touch", Touch},
    {"key", Key},
    {"quit", Quit},
};

bool CControlCommands::Run(const std::string& strLine) {
    // Once a drag plays or any line already waits, each new line queues behind them, so lines keep
    // their arrival order; a queued line answers true even when its verb will turn out unknown.
    if (m_touches.IsDragging() || !m_kept.empty()) {
        m_kept.push_back(strLine);
        return true;
    }
    return RunNow(strLine);
}

void CControlCommands::Step() {
    m_touches.Step();
    // The drag advances first; if it ended this frame, the kept lines run in order until one of
    // them starts a new drag, which then holds back the rest. RunNow's answers are dropped here,
    // but unknown verbs are still logged.
    while (!m_touches.IsDragging() && !m_kept.empty()) {
        const std::string strLine = m_kept.front();
        m_kept.pop_front();
        RunNow(strLine);
    }
}

bool CControlCommands::RunNow(const std::string& strLine) {
    // The verb is everything before the first space and the argument everything after it:
    // "open-url a b" gives the argument "a b", "memory-warning  2" gives " 2", and a line with no
    // space gets an empty argument.
    const size_t space = strLine.find(' ');
    const std::string strVerb = strLine.substr(0, space);
    const std::string strArg = space == std::string::npos ? std::string() : strLine.substr(space + 1);
    std::string strMessage;
    // The text-entry handler sees every line first; any answer but kNotMine ends the line here.
    if (CTextEntryControl::Handle(strVerb, strArg, strMessage) != CTextEntryControl::kNotMine) {
        // What no field could take is said; the run goes on.
        if (!strMessage.empty()) fprintf(stderr, "rozodaru: %s\n", strMessage.c_str());
        // Standard output is flushed after each handled line, so what a handler printed is visible
        // before the next line runs.
        fflush(stdout);
        return true;
    }
    const Entry* pEntry = nullptr;
    for (const Entry& entry : s_entries)
        if (strVerb == entry.pszVerb) pEntry = &entry;
    if (pEntry) {
        pEntry->pfnHandler(Target{m_app, m_touches}, strArg);
    } else if (!CPlatformServices::GetInstance() || !CPlatformServices::GetInstance()->HandleCommand(strVerb, strArg)) {
        fprintf(stderr, "rozodaru: unknown control command '%s'\n", strLine.c_str());
        return false;
    }
    fflush(stdout);
    return true;
}
