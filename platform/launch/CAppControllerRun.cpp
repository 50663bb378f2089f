// The Linux host's application delegate: the frame loop, its end conditions and the
// end of the run.
#include "launch/CAppController.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include "director/CCDirector.h"
#include "host/CLifecycleControl.h"
#include "host/CLogEcho.h"
#include "platform/CCFrameClock.h"
#include "platform/CCGLSurfaceView.h"
#include "relay/CEnvRelay.h"
#include "services/CPlatformServices.h"

using namespace e2d;

namespace {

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
    // A drag under way moves on (and the lines kept for its end run) before new lines.
    m_commands.Step();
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
    // What went wrong is above; the closing line names the log that keeps it.
    const char* pszStartUp = !m_bShellStarted ? "the shell did not start" : pRelay->StartUpFailure();
    if (pszStartUp) {
        fprintf(stderr, "rozodaru: the start-up script did not run: %s\n", pszStartUp);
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
