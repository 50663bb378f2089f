// The Linux host's application delegate: the launch sequence and the lifecycle events.
#include "launch/CAppController.h"

#include <stdarg.h>
#include <stdio.h>

#include "director/CCDirector.h"
#include "host/CLifecycleControl.h"
#include "launch/BundleChecks.h"
#include "launch/LaunchOptions.h"
#include "misc/CRelayEvent.h"
#include "platform/CCDefaultsStore.h"
#include "platform/CCEGLView.h"
#include "platform/CCGLSurfaceView.h"
#include "relay/CEnvRelay.h"
#include "services/CHostApplication.h"
#include "services/CPlatformServices.h"
#include "signal/SignalHandler.h"

using namespace e2d;

volatile sig_atomic_t CAppController::s_bQuit = 0;

CAppController::CAppController(AppDelegate& app)
    : m_app(app),
      m_lFramesDrawn(0),
      m_bInBackground(false),
      m_bStopping(false),
      m_bShellStarted(false),
      m_bDefaultsWarned(false),
      m_commands(*this) {}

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

    // 2. The surface the options ask for.
    CCGLSurfaceView* pSurface = CCGLSurfaceView::create(SurfaceOptions(options, device));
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

    // 3. The root view controller over the view, in pixels.
    m_pRootViewController.reset(new CRootViewController(device, pSurface->getWidth(), pSurface->getHeight()));

    // 4. The engine application; the frame loop starts only after the launch returns,
    // so everything below runs before the first frame.
    m_app.SetFrameListener(this);
    if (!m_app.applicationDidFinishLaunching()) return false;

    // 5. The shell and the platform's start-up. A shell that does not start leaves
    // the engine drawing (the log says why).
    m_bShellStarted = m_pRootViewController->initMisc();
    // 6. A folder whose packages hold no start-up script is no game: refused before
    // the first frame, rather than a run that draws nothing and calls it done.
    if (!HoldsStartUpScript(device)) return false;
    if (!m_bShellStarted)
        fprintf(stderr, "rozodaru: the shell did not start (the log says why)\n");

    // 7. Remote notifications and the badge: tokens and notifications arrive
    // through the control surface here.
    CHostApplication::Get().SetBadgeNumber(0);
    m_commands.SetFrame(options.nAskedWidth > 0 ? options.nAskedWidth : options.nWidth,
                        options.nAskedHeight > 0 ? options.nAskedHeight : options.nHeight);
    if (!options.strControl.empty()) {
        m_pControl.reset(new CLifecycleControl());
        std::string strError;
        if (!m_pControl->Open(options.strControl, strError)) {
            fprintf(stderr, "rozodaru: %s\n", strError.c_str());
            m_pControl.reset();
        }
    }
    // 8. Launched with options: posted after the start-up event.
    if (!options.strLaunchOptions.empty())
        PostDeviceToken(DEVICE_TOKEN_LAUNCH, CanonicalJson(options.strLaunchOptions));
    return true;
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

void CAppController::WillTerminate() {
    // The shell's orderly end, once, and what the scripts stored on their way out.
    GetEnvRelay()->ShutDown();
    SaveUserDefaults();
}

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

bool CAppController::HandleCommand(const std::string& strLine) { return m_commands.Run(strLine); }
