// Application-level services of the Linux host.
#include "services/CHostApplication.h"

#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <string>

#include "VxLog.h"
#include "host/RecentCalls.h"

extern char** environ;

namespace {

void ExitProcess(int nCode) { exit(nCode); }

}  // namespace

CHostApplication& CHostApplication::Get() {
    // Built on the first call; its constructor runs Reset.
    static CHostApplication s_app;
    return s_app;
}

void CHostApplication::Reset() {
    m_nBadge = 0;
    m_bIdleTimerDisabled = false;
    // The environment is read again at each Reset, and only the exact text "1" turns launching on.
    // m_vecOpeners is not cleared, so openers already started are still reaped later.
    const char* pszOpen = getenv("ROZODARU_OPEN_URLS");
    m_bLaunchUrls = pszOpen && std::string(pszOpen) == "1";
    m_nAlertAnswer = -1;
    m_pfnExit = ExitProcess;
    m_vecOpenedUrls.clear();
    m_vecAlerts.clear();
}

void CHostApplication::OpenURL(const std::string& strUrl) {
    PushRecentCall(m_vecOpenedUrls, strUrl);
    printf("open URL: %s\n", strUrl.c_str());
    fflush(stdout);
    // Openers that ended since the last call are reaped.
    for (size_t i = 0; i < m_vecOpeners.size();) {
        // waitpid with WNOHANG answers 0 while the child runs. Any other answer, an exit or an
        // error, drops the entry.
        if (waitpid(m_vecOpeners[i], nullptr, WNOHANG) != 0) m_vecOpeners.erase(m_vecOpeners.begin() + i);
        else ++i;
    }
    // The URL has been recorded and printed even when it is not launched.
    if (!m_bLaunchUrls) return;
    // The URL is one argument of xdg-open, never a command line.
    char szTool[] = "xdg-open";
    char* argv[] = {szTool, const_cast<char*>(strUrl.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0)
        WriteLog("Host: xdg-open could not be started");
    else m_vecOpeners.push_back(pid);
}

void CHostApplication::Exit(int nCode) { m_pfnExit(nCode); }

void CHostApplication::ShowAlert(Alert alert) {
    printf("alert: %s | %s |", alert.strTitle.c_str(), alert.strMessage.c_str());
    for (size_t i = 0; i < alert.vecButtons.size(); ++i) printf(" [%zu] %s", i, alert.vecButtons[i].c_str());
    printf("\n");
    fflush(stdout);
    PushRecentCall(m_vecAlerts, std::move(alert));
    // AnswerAlert answers the oldest pending alert. That is this one only when no earlier alert
    // still waits.
    if (m_nAlertAnswer >= 0) AnswerAlert(m_nAlertAnswer);
}

bool CHostApplication::AnswerAlert(int nButton) {
    if (m_vecAlerts.empty()) return false;
    Alert alert = std::move(m_vecAlerts.front());
    // The alert leaves the list before its callback runs, so a callback that shows a new alert
    // does not touch the one being answered. The button number is passed on as given.
    m_vecAlerts.erase(m_vecAlerts.begin());
    if (alert.onAnswer) alert.onAnswer(nButton);
    return true;
}
