// The Linux host's application delegate: the launch sequence, the frame loop's end
// conditions, the lifecycle events and the control commands.
#include "launch/CAppController.h"

#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "VxEvtArgs.h"
#include "director/CCDirector.h"
#include "host/CLifecycleControl.h"
#include "host/CLogEcho.h"
#include "host/CTextEntryControl.h"
#include "misc/CRelayEvent.h"
#include "platform/CCDefaultsStore.h"
#include "platform/CCEGLView.h"
#include "platform/CCFrameClock.h"
#include "platform/CCGLSurfaceView.h"
#include "relay/CEnvRelay.h"
#include "services/CHostApplication.h"
#include "services/CPlatformServices.h"
#include "signal/SignalHandler.h"

using namespace e2d;

volatile sig_atomic_t CAppController::s_bQuit = 0;

namespace {

void PostDeviceToken(int nKind, const std::string& strText) {
    VxRelayEvtArgs args(RELAY_EVENT_DEVICE_TOKEN, nKind, 0, VxString(strText));
    GetEnvRelay()->PostRelayEvent(args);
}

// Why no screenshot could be written at the path: the system's reason for not
// creating the file there, else the writing itself failed.
std::string WhyNotWritten(const std::string& strPath) {
    int fd = open(strPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) {
        close(fd);
        unlink(strPath.c_str());
        return "writing the PNG failed";
    }
    if (errno == EEXIST) fd = open(strPath.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return strerror(errno);
    close(fd);
    return "writing the PNG failed";
}

// "1 frame", "2 frames".
std::string Count(long lCount, const char* pszOne, const char* pszMany) {
    return std::to_string(lCount) + " " + (lCount == 1 ? pszOne : pszMany);
}

}  // namespace

std::string CanonicalJson(const std::string& strText) {
    const nlohmann::json json = nlohmann::json::parse(strText, nullptr, false);
    if (json.is_discarded()) return std::string();
    return json.dump();
}

CAppController::CAppController(AppDelegate& app)
    : m_app(app),
      m_lFramesDrawn(0),
      m_bInBackground(false),
      m_bStopping(false),
      m_bShellStarted(false),
      m_bDefaultsWarned(false) {}

CAppController::~CAppController() { m_app.SetFrameListener(nullptr); }

void CAppController::RequestQuit() { s_bQuit = 1; }

// The phone's system console: standard error here, one line each, silent with --quiet.
void CAppController::Console(const char* pszFormat, ...) {
    if (m_options.bQuiet) return;
    char szLine[1024];
    va_list args;
    va_start(args, pszFormat);
    vsnprintf(szLine, sizeof(szLine), pszFormat, args);
    va_end(args);
    for (char* p = szLine; *p; ++p)
        if (*p == '\n' || *p == '\r') *p = ' ';
    fprintf(stderr, "rozodaru: %s\n", szLine);
}

// ===== launch =====

bool CAppController::Launch(const CHostOptions& options, const CHostDevice& device) {
    m_options = options;
    // 1. Crash reports go to the log of the Documents directory.
    char szAppInfo[1024];
    FormatCrashAppInfo(szAppInfo, sizeof(szAppInfo), device.strDisplayName.c_str(), device.strShortVersion.c_str(),
                       device.strVersion.c_str(), device.strDeviceName.c_str(), device.strSystemName.c_str(),
                       device.strSystemVersion.c_str());
    SetCrashAppInfo(szAppInfo);
    SetCrashLogDir(device.strDocPath.c_str());
    InstallSignalHandlers();

    // 2, 3. The surface: RGBA8 colour, 16-bit depth, no multisampling.
    CCGLViewOptions viewOptions;
    viewOptions.width = options.nWidth;
    viewOptions.height = options.nHeight;
    viewOptions.window = options.bWindow;
    viewOptions.stencil = false;
    viewOptions.samples = 0;
    if (!device.strDisplayName.empty()) viewOptions.title = device.strDisplayName;
    CCGLSurfaceView* pSurface = CCGLSurfaceView::create(viewOptions);
    if (!pSurface) {
        fprintf(stderr, "rozodaru: no GL surface (%s); see the lines above\n",
                options.bWindow ? "window" : "offscreen");
        return false;
    }
    // A window was asked for: drawing offscreen instead would be a different run.
    if (options.bWindow && !pSurface->isWindow()) {
        fprintf(stderr, "rozodaru: --window: no window could be made (see the lines above)\n");
        return false;
    }
    if (!options.strScreenshot.empty()) pSurface->setKeepLastFrame(true);
    CCEGLView::sharedOpenGLView();

    // 4. The root view controller over the view, in pixels.
    m_pRootViewController.reset(new CRootViewController(device, pSurface->getWidth(), pSurface->getHeight()));

    // 6. The engine application; the frame loop starts only after the launch returns,
    // so everything below runs before the first frame.
    m_app.SetFrameListener(this);
    if (!m_app.applicationDidFinishLaunching()) return false;

    // 8. The shell and the platform's start-up. A shell that does not start leaves
    // the engine drawing (the log says why).
    m_bShellStarted = m_pRootViewController->initMisc();
    // A folder whose packages hold no start-up script is no game: refused before the
    // first frame, rather than a run that draws nothing and calls it done.
    if (!GetEnvRelay()->HasStartUpScript()) {
        fprintf(stderr, "rozodaru: not a game bundle: no package of '%s' holds the start-up script (HostAdapter)\n",
                device.strResPath.c_str());
        return false;
    }
    if (!m_bShellStarted)
        fprintf(stderr, "rozodaru: the shell did not start; see the log in %s\n", device.strDocPath.c_str());

    // 9, 10. Remote notifications and the badge: tokens and notifications arrive
    // through the control surface here.
    CHostApplication::Get().SetBadgeNumber(0);
    if (!options.strControl.empty()) {
        m_pControl.reset(new CLifecycleControl());
        std::string strError;
        if (!m_pControl->Open(options.strControl, strError)) {
            fprintf(stderr, "rozodaru: %s\n", strError.c_str());
            m_pControl.reset();
        }
    }
    // 11. Launched with options: posted after the start-up event.
    if (!options.strLaunchOptions.empty())
        PostDeviceToken(DEVICE_TOKEN_LAUNCH, CanonicalJson(options.strLaunchOptions));
    return true;
}

// ===== the run =====

bool CAppController::Run() {
    if (!s_bQuit && m_options.lFrames != 0 && !StrictStop()) CCFrameClock::sharedFrameClock()->startMainLoop();
    return EndRun();
}

bool CAppController::StrictStop() const { return m_options.bStrict && GetEnvRelay()->ScriptErrorCount() > 0; }

void CAppController::StopLoop() {
    m_bStopping = true;
    CCFrameClock::sharedFrameClock()->stop();
}

bool CAppController::OnRefresh() {
    if (m_bStopping) return false;
    if (m_pControl) {
        for (const std::string& strLine : m_pControl->Poll()) HandleCommand(strLine);
    }
    if (CPlatformServices* pServices = CPlatformServices::GetInstance()) pServices->Pump();
    // The window closed (the director ended), a quit was asked for, or a script
    // raised under --strict.
    if (s_bQuit || m_bStopping || StrictStop() || !CCDirector::hasSharedDirector() || !CCGLSurfaceView::sharedView()) {
        StopLoop();
        return false;
    }
    // In the background the display link stands still: no tick, no frame.
    return !m_bInBackground;
}

void CAppController::OnFrameDrawn() {
    ++m_lFramesDrawn;
    if (m_options.lFrames > 0 && m_lFramesDrawn >= m_options.lFrames) StopLoop();
}

bool CAppController::EndRun() {
    if (!m_bInBackground) {
        WillResignActive();
        DidEnterBackground();
    }
    // One last tick delivers the background event: the scripts can save their state.
    CEnvRelay* pRelay = GetEnvRelay();
    pRelay->OnProcess();
    const char* pszDocs = m_pRootViewController ? m_pRootViewController->GetDevice().strDocPath.c_str() : "";
    if (!pRelay->SaveVariables())
        fprintf(stderr, "rozodaru: warning: the variables could not be saved in %svar/\n", pszDocs);
    // What the scripts stored in the user defaults during that tick reaches the disk too.
    SaveUserDefaults();
    std::string strShot = "none";
    bool bShotWritten = true;
    if (!m_options.strScreenshot.empty()) {
        CCGLSurfaceView* pSurface = CCGLSurfaceView::sharedView();
        // Without a drawn frame there is nothing to show: the surface's untouched
        // contents are not a screenshot.
        if (m_lFramesDrawn == 0) strShot = "not written (no frame drawn)";
        else if (pSurface && pSurface->saveScreenshot(m_options.strScreenshot)) strShot = m_options.strScreenshot;
        else strShot = "not written (" + WhyNotWritten(m_options.strScreenshot) + ")";
        bShotWritten = strShot == m_options.strScreenshot;
    }
    WillTerminate();

    // The run failed when the scripts never started: the frames were drawn, as the
    // device would, but nothing of the game ran.
    bool bFailed = !bShotWritten;
    if (!m_bShellStarted || pRelay->StartUpFailed()) {
        fprintf(stderr, "rozodaru: the start-up script did not run: %s\n",
                !m_bShellStarted ? "the shell did not start"
                                 : "HostAdapter did not load or its OnSysStartup raised (the log says why)");
        bFailed = true;
    }
    const unsigned uErrors = pRelay->ScriptErrorCount();
    if (m_options.bStrict && uErrors > 0) {
        // The last tick (the background event) may add to the one that ended the run.
        fprintf(stderr, "rozodaru: --strict: the run ended at the first script error (%s in all)\n",
                Count(uErrors, "error", "errors").c_str());
        bFailed = true;
    }
    // Lines logged before the Documents folder was known reached no file.
    const std::string strLog = CLogEcho::LastFile();
    const std::string strLogSaid = !strLog.empty() ? "log: " + strLog
                                   : CLogEcho::MessageCount() == 0
                                       ? "no log: nothing went wrong"
                                       : "no log file: what was logged came before it was open";
    printf("rozodaru: %s drawn; screenshot: %s; saved variables in %s; %s\n",
           Count(m_lFramesDrawn, "frame", "frames").c_str(), strShot.c_str(), pszDocs, strLogSaid.c_str());
    fflush(stdout);
    return !bFailed;
}

// ===== lifecycle =====

void CAppController::WillResignActive() {
    if (CCDirector::hasSharedDirector()) CCDirector::sharedDirector()->pause();
}

void CAppController::DidBecomeActive() {
    if (m_pRootViewController) m_pRootViewController->didBecomeActive();
    if (CCDirector::hasSharedDirector()) CCDirector::sharedDirector()->resume();
}

void CAppController::DidEnterBackground() {
    m_bInBackground = true;
    if (CCDirector::hasSharedDirector()) m_app.applicationDidEnterBackground();
    else GetEnvRelay()->OnEnterBackground();
    // The platform's own store saves when the application leaves the foreground: a
    // process ended in the background keeps what the scripts stored without a flush.
    SaveUserDefaults();
}

void CAppController::SaveUserDefaults() {
    CCDefaultsStore& store = CCDefaultsStore::shared();
    if (store.synchronize() || m_bDefaultsWarned) return;
    m_bDefaultsWarned = true;  // once a run: every later save would fail the same way
    const std::string strPath = store.filePath();
    fprintf(stderr, "rozodaru: warning: the user defaults could not be saved %s\n",
            strPath.empty() ? "(no Documents directory)" : ("in " + strPath).c_str());
}

void CAppController::WillEnterForeground() {
    m_bInBackground = false;
    if (CCDirector::hasSharedDirector()) m_app.applicationWillEnterForeground();
    else GetEnvRelay()->OnEnterForeground();
}

void CAppController::DidReceiveMemoryWarning(int nLevel) {
    if (CPlatformServices* pServices = CPlatformServices::GetInstance()) pServices->Probe().SetPressureLevel(nLevel);
    GetEnvRelay()->OnMemoryLow(nLevel);
    if (CCDirector::hasSharedDirector()) CCDirector::sharedDirector()->purgeCachedData();
}

void CAppController::DidRegisterForRemoteNotifications(const std::string& strToken) {
    Console("My token is: %s", strToken.c_str());
    PostDeviceToken(DEVICE_TOKEN_REGISTER, strToken);
}

void CAppController::DidFailToRegisterForRemoteNotifications(const std::string& strError) {
    Console("Failed to get token, error: %s", strError.c_str());
    PostDeviceToken(DEVICE_TOKEN_FAIL, strError);
}

void CAppController::DidReceiveRemoteNotification(const std::string& strPayload) {
    Console("apns -> didReceiveRemoteNotification,Receive Data: %s", strPayload.c_str());
    CHostApplication::Get().SetBadgeNumber(0);
    PostDeviceToken(DEVICE_TOKEN_RECEIVE, CanonicalJson(strPayload));
}

void CAppController::DidReceiveLocalNotification() { CHostApplication::Get().SetBadgeNumber(0); }

bool CAppController::HandleOpenURL(const std::string& strUrl) {
    return m_pRootViewController && m_pRootViewController->handleOpenURL(strUrl);
}

void CAppController::WillTerminate() {}

// ===== the keyboard (no on-screen one here: the control surface stands in) =====

void CAppController::KeyboardShows(int nHeight) {
    CCGLSurfaceView* pView = CCGLSurfaceView::sharedView();
    if (!pView) return;
    pView->becomeFirstResponder();
    const float w = static_cast<float>(pView->getWidth()), h = static_cast<float>(pView->getHeight());
    const CCRect hidden(0, h, w, static_cast<float>(nHeight)), shown(0, h - nHeight, w, static_cast<float>(nHeight));
    pView->keyboardNotification(CCGLSurfaceView::kKeyboardWillShow, hidden, shown, 0.25f);
    pView->keyboardNotification(CCGLSurfaceView::kKeyboardDidShow, hidden, shown, 0.25f);
}

void CAppController::KeyboardHides() {
    CCGLSurfaceView* pView = CCGLSurfaceView::sharedView();
    if (!pView) return;
    pView->resignFirstResponder();
    const float w = static_cast<float>(pView->getWidth()), h = static_cast<float>(pView->getHeight());
    const CCRect gone(0, h, w, 0);
    pView->keyboardNotification(CCGLSurfaceView::kKeyboardWillHide, gone, gone, 0.25f);
    pView->keyboardNotification(CCGLSurfaceView::kKeyboardDidHide, gone, gone, 0.25f);
}

// ===== control commands =====

bool CAppController::HandleCommand(const std::string& strLine) {
    const size_t space = strLine.find(' ');
    const std::string strVerb = strLine.substr(0, space);
    const std::string strArg = space == std::string::npos ? std::string() : strLine.substr(space + 1);
    std::string strMessage;
    const CTextEntryControl::Result eTyped = CTextEntryControl::Handle(strVerb, strArg, strMessage);
    if (eTyped != CTextEntryControl::kNotMine) {
        // What no field could take is said; the run goes on.
        if (!strMessage.empty()) fprintf(stderr, "rozodaru: %s\n", strMessage.c_str());
    } else if (strVerb == "background") {
        WillResignActive();
        DidEnterBackground();
    } else if (strVerb == "foreground") {
        WillEnterForeground();
        DidBecomeActive();
    } else if (strVerb == "inactive") {
        WillResignActive();
    } else if (strVerb == "active") {
        DidBecomeActive();
    } else if (strVerb == "memory-warning") {
        DidReceiveMemoryWarning(strArg.empty() ? 1 : atoi(strArg.c_str()));
    } else if (strVerb == "device-token") {
        DidRegisterForRemoteNotifications(strArg);
    } else if (strVerb == "device-token-fail") {
        DidFailToRegisterForRemoteNotifications(strArg);
    } else if (strVerb == "notification") {
        DidReceiveRemoteNotification(strArg);
    } else if (strVerb == "local-notification") {
        DidReceiveLocalNotification();
    } else if (strVerb == "open-url") {
        if (HandleOpenURL(strArg)) {
            printf("open-url %s: taken\n", strArg.c_str());
        } else {
            const CPlatformServices* pServices = CPlatformServices::GetInstance();
            printf("open-url %s: not taken: %s\n", strArg.c_str(),
                   pServices ? pServices->WhyNotOpened(strArg).c_str() : "the platform services did not start");
        }
    } else if (strVerb == "keyboard-show") {
        KeyboardShows(atoi(strArg.c_str()));
    } else if (strVerb == "keyboard-hide") {
        KeyboardHides();
    } else if (strVerb == "tap") {
        // A finger down and up at a surface pixel (from the top left).
        float x = 0, y = 0;
        CCGLSurfaceView* pView = CCGLSurfaceView::sharedView();
        if (pView && sscanf(strArg.c_str(), "%f %f", &x, &y) == 2) {
            pView->touchEnd(pView->touchBegin(x, y), x, y);
        } else {
            fprintf(stderr, "rozodaru: tap wants X Y in surface pixels, not '%s'\n", strArg.c_str());
        }
    } else if (strVerb == "quit") {
        StopLoop();
    } else if (!CPlatformServices::GetInstance() || !CPlatformServices::GetInstance()->HandleCommand(strVerb, strArg)) {
        fprintf(stderr, "rozodaru: unknown control command '%s'\n", strLine.c_str());
        return false;
    }
    fflush(stdout);
    return true;
}
