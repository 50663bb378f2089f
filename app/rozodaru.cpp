// rozodaru: the client. Runs a game bundle headless (an offscreen EGL surface) or in
// an X11 window; see --help.
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "host/CHostDevice.h"
#include "host/CHostOptions.h"
#include "host/CLogEcho.h"
#include "launch/CAppController.h"
#include "pacing/AppDelegate.h"
#include "platform/CCHostConfig.h"
#include "platform/CCX11Window.h"

namespace {

// The one engine application, made before main runs.
AppDelegate s_app;

void OnQuitSignal(int) {
    static const char kText[] = "rozodaru: ending the run (the same signal again stops it at once)\n";
    const ssize_t nWritten = write(STDERR_FILENO, kText, sizeof(kText) - 1);
    (void)nWritten;
    CAppController::RequestQuit();
}

// The first SIGINT or SIGTERM asks the frame loop to end; the handler then falls back
// to the default, so a second one ends a run that hangs (a script stuck in a loop never
// lets the loop look at the request). That holds during the orderly end too: a second
// signal there is the user's choice to give up OnSysShutdown and the saves for an end
// at once. Nothing of the client signals itself, so a run sent one signal ends orderly.
void InstallQuitSignals() {
    struct sigaction action = {};
    action.sa_handler = OnQuitSignal;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

// The host configuration the engine reads: bundle, Documents, caches, language, model.
void ConfigureHost(const CHostDevice& device) {
    e2d::CCHostConfig config;
    config.strResourceDir = device.strResPath;
    config.strDocumentsDir = device.strDocPath;
    config.strCachesDir = device.strDocPath + "Caches";
    const char* pszTmp = getenv("TMPDIR");
    config.strTempDir = pszTmp && *pszTmp ? pszTmp : "/tmp";
    const char* pszLang = getenv("LANG");
    if (pszLang && *pszLang && std::string(pszLang) != "C" && std::string(pszLang) != "POSIX")
        config.strLanguage = pszLang;
    config.strModelName = device.strDeviceName;
    e2d::CCHost::setConfig(config);
}

// --window: a window needs an X server; one larger than its screen is scaled down to
// fit, keeping the aspect (the control surface keeps the asked frame's coordinates).
// False (said on standard error) when there is no server.
bool FitWindow(CHostOptions& options) {
    int nScreenWidth = 0, nScreenHeight = 0;
    std::string strWhy;
    if (!e2d::CCX11Window::screenSize(nScreenWidth, nScreenHeight, strWhy)) {
        fprintf(stderr, "rozodaru: --window: no window: %s (without --window the run is headless)\n", strWhy.c_str());
        return false;
    }
    const int nWidth = options.nWidth, nHeight = options.nHeight;
    if (!FitFrameToScreen(options.nWidth, options.nHeight, nScreenWidth, nScreenHeight)) return true;
    options.nAskedWidth = nWidth;
    options.nAskedHeight = nHeight;
    fprintf(stderr, "rozodaru: %dx%d does not fit the %dx%d screen: the window is %dx%d\n", nWidth, nHeight,
            nScreenWidth, nScreenHeight, options.nWidth, options.nHeight);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    CHostOptions options;
    std::string strError;
    if (!options.Parse(argc, argv, strError)) {
        fprintf(stderr, "rozodaru: %s (see rozodaru --help)\n", strError.c_str());
        return 2;
    }
    if (options.bHelp) {
        fputs(CHostOptions::Usage(), stdout);
        return 0;
    }
    if (options.strBundle.empty()) options.strBundle = RZ_SAMPLE_BUNDLE_DIR;
    if (!CHostDevice::CheckBundle(options.strBundle, strError)) {
        fprintf(stderr, "rozodaru: %s\n", strError.c_str());
        return 1;
    }
    if (options.bWindow && !FitWindow(options)) return 1;
    InstallQuitSignals();
    CLogEcho::Install(!options.bQuiet);

    CHostDevice device;
    if (!device.Load(options.strBundle, options.strDocuments, strError)) {
        fprintf(stderr, "rozodaru: %s\n", strError.c_str());
        return 1;
    }
    ConfigureHost(device);

    CAppController controller(s_app);
    if (!controller.Launch(options, device)) return 1;
    // A run whose screenshot could not be written did not do what it was asked.
    return controller.Run() ? 0 : 1;
}
