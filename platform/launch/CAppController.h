// CAppController: the application delegate of the Linux host. Launch builds the GL
// surface (offscreen or an X11 window), runs the engine application, starts the shell
// through the root view controller, checks the bundle and opens the control surface;
// Run is the frame loop and the end of the run. Every lifecycle event (from the
// control surface, signals or the window) becomes calls on the engine, the root view
// controller or the shell facade. The start-up is in CAppController.cpp, the frame loop
// and the end of the run in CAppControllerRun.cpp, the control commands in
// CControlCommands.
#pragma once

#include <signal.h>

#include <memory>
#include <string>

#include "host/CHostDevice.h"
#include "host/CHostOptions.h"
#include "launch/CControlCommands.h"
#include "launch/CRootViewController.h"
#include "pacing/AppDelegate.h"

class CLifecycleControl;

class CAppController : private IFrameListener {
public:
    explicit CAppController(AppDelegate& app);
    ~CAppController();

    // The launch sequence; false (with a message on standard error) when the GL surface
    // cannot be made, a window was asked for and none could be made, the engine
    // application does not finish launching, or the bundle holds no start-up script.
    // A shell that fails to start leaves the engine drawing; a control surface that
    // cannot be opened is said and the run goes on without it.
    bool Launch(const CHostOptions& options, const CHostDevice& device);
    // The frame loop until the run ends (frame count, quit command, SIGINT or SIGTERM,
    // window closed), then EndRun; answers what EndRun answers.
    bool Run();
    // The end of a run: the scripts hear of the background at one last tick, the
    // variables are saved and the screenshot written; false (said on standard error)
    // when a screenshot was asked for and none could be written, the start-up script
    // did not run, or under --strict a script raised.
    bool EndRun();
    // Asks the loop to end (async-signal-safe: SIGINT and SIGTERM call it).
    static void RequestQuit();

    // ===== lifecycle =====
    void WillResignActive();
    void DidBecomeActive();
    void DidEnterBackground();
    void WillEnterForeground();
    void DidReceiveMemoryWarning(int nLevel);
    void DidRegisterForRemoteNotifications(const std::string& strToken);
    void DidFailToRegisterForRemoteNotifications(const std::string& strError);
    // strPayload: a JSON object text; posted as canonical JSON, or empty when it does not parse.
    void DidReceiveRemoteNotification(const std::string& strPayload);
    void DidReceiveLocalNotification();
    bool HandleOpenURL(const std::string& strUrl);
    void WillTerminate();
    // The keyboard's notifications as the phone sends them: it shows with the height
    // in pixels (the GL view takes the text), or hides.
    void KeyboardShows(int nHeight);
    void KeyboardHides();

    // Runs one control command ("background", "memory-warning 2", ...); false for an
    // unknown one (logged on standard error).
    bool HandleCommand(const std::string& strLine);
    // Ends the frame loop after the frame being made.
    void StopLoop();

    long GetFramesDrawn() const { return m_lFramesDrawn; }
    bool IsInBackground() const { return m_bInBackground; }
    CRootViewController* GetRootViewController() const { return m_pRootViewController.get(); }

private:
    bool OnRefresh() override;
    void OnFrameDrawn() override;
    // Writes the user defaults when they changed; a warning on standard error (once)
    // when they cannot be.
    void SaveUserDefaults();
    // --strict and a script raised.
    bool StrictStop() const;
    // A console line on standard error (none with --quiet).
    void Console(const char* pszFormat, ...) __attribute__((format(printf, 2, 3)));

    AppDelegate& m_app;
    CHostOptions m_options;
    std::unique_ptr<CRootViewController> m_pRootViewController;
    std::unique_ptr<CLifecycleControl> m_pControl;
    long m_lFramesDrawn;
    bool m_bInBackground;
    bool m_bStopping;
    bool m_bShellStarted;
    bool m_bDefaultsWarned;
    CControlCommands m_commands;

    static volatile sig_atomic_t s_bQuit;
};
