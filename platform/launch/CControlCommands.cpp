// The control surface's command table and the handlers of its lifecycle, keyboard,
// URL and touch commands.
#include "launch/CControlCommands.h"

#include <stdio.h>
#include <stdlib.h>

#include "host/CTextEntryControl.h"
#include "launch/CAppController.h"
#include "platform/CCGLSurfaceView.h"
#include "services/CPlatformServices.h"

using namespace e2d;

namespace {

void Background(CAppController& app, const std::string&) {
    app.WillResignActive();
    app.DidEnterBackground();
}

void Foreground(CAppController& app, const std::string&) {
    app.WillEnterForeground();
    app.DidBecomeActive();
}

void Inactive(CAppController& app, const std::string&) { app.WillResignActive(); }

void Active(CAppController& app, const std::string&) { app.DidBecomeActive(); }

void MemoryWarning(CAppController& app, const std::string& strArg) {
    app.DidReceiveMemoryWarning(strArg.empty() ? 1 : atoi(strArg.c_str()));
}

void DeviceToken(CAppController& app, const std::string& strArg) { app.DidRegisterForRemoteNotifications(strArg); }

void DeviceTokenFail(CAppController& app, const std::string& strArg) {
    app.DidFailToRegisterForRemoteNotifications(strArg);
}

void Notification(CAppController& app, const std::string& strArg) { app.DidReceiveRemoteNotification(strArg); }

void LocalNotification(CAppController& app, const std::string&) { app.DidReceiveLocalNotification(); }

void OpenUrl(CAppController& app, const std::string& strArg) {
    if (app.HandleOpenURL(strArg)) {
        printf("open-url %s: taken\n", strArg.c_str());
        return;
    }
    const CPlatformServices* pServices = CPlatformServices::GetInstance();
    printf("open-url %s: not taken: %s\n", strArg.c_str(),
           pServices ? pServices->WhyNotOpened(strArg).c_str() : "the platform services did not start");
}

void KeyboardShow(CAppController& app, const std::string& strArg) { app.KeyboardShows(atoi(strArg.c_str())); }

void KeyboardHide(CAppController& app, const std::string&) { app.KeyboardHides(); }

// A finger down and up at a surface pixel (from the top left).
void Tap(CAppController&, const std::string& strArg) {
    float x = 0, y = 0;
    CCGLSurfaceView* pView = CCGLSurfaceView::sharedView();
    if (pView && sscanf(strArg.c_str(), "%f %f", &x, &y) == 2) {
        pView->touchEnd(pView->touchBegin(x, y), x, y);
    } else {
        fprintf(stderr, "rozodaru: tap wants X Y in surface pixels, not '%s'\n", strArg.c_str());
    }
}

void Quit(CAppController& app, const std::string&) { app.StopLoop(); }

}  // namespace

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
    {"quit", Quit},
};

bool CControlCommands::Run(const std::string& strLine) {
    const size_t space = strLine.find(' ');
    const std::string strVerb = strLine.substr(0, space);
    const std::string strArg = space == std::string::npos ? std::string() : strLine.substr(space + 1);
    std::string strMessage;
    if (CTextEntryControl::Handle(strVerb, strArg, strMessage) != CTextEntryControl::kNotMine) {
        // What no field could take is said; the run goes on.
        if (!strMessage.empty()) fprintf(stderr, "rozodaru: %s\n", strMessage.c_str());
        fflush(stdout);
        return true;
    }
    const Entry* pEntry = nullptr;
    for (const Entry& entry : s_entries)
        if (strVerb == entry.pszVerb) pEntry = &entry;
    if (pEntry) {
        pEntry->pfnHandler(m_app, strArg);
    } else if (!CPlatformServices::GetInstance() || !CPlatformServices::GetInstance()->HandleCommand(strVerb, strArg)) {
        fprintf(stderr, "rozodaru: unknown control command '%s'\n", strLine.c_str());
        return false;
    }
    fflush(stdout);
    return true;
}
