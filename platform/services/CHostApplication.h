// CHostApplication: the application-level services of the phone as the Linux host
// gives them: icon badge, idle timer, the system's URL opener (recorded, handed to
// xdg-open only when asked for), the process exit (through a hook tests replace) and
// headless alerts (printed, answered by a programmed button or by a test).
#pragma once

#include <functional>
#include <string>
#include <vector>

class CHostApplication {
public:
    // An alert waiting for its answer.
    struct Alert {
        std::string strTitle;
        std::string strMessage;
        std::vector<std::string> vecButtons;  // index 0 is the cancel button
        std::function<void(int nButton)> onAnswer;
    };
    typedef void (*ExitHook)(int nCode);

    // The process's instance.
    static CHostApplication& Get();
    // Back to the start state (tests).
    void Reset();

    // ===== badge and idle timer =====
    void SetBadgeNumber(int n) { m_nBadge = n; }
    int GetBadgeNumber() const { return m_nBadge; }
    void SetIdleTimerDisabled(bool b) { m_bIdleTimerDisabled = b; }
    bool IsIdleTimerDisabled() const { return m_bIdleTimerDisabled; }

    // ===== the system's URL opener =====
    // Records the URL; with SetLaunchUrls(true), or ROZODARU_OPEN_URLS=1 in the
    // environment, also runs "xdg-open URL" (no shell).
    void OpenURL(const std::string& strUrl);
    const std::vector<std::string>& OpenedUrls() const { return m_vecOpenedUrls; }
    void SetLaunchUrls(bool b) { m_bLaunchUrls = b; }

    // ===== leaving the application =====
    // Calls the exit hook (the C library's exit by default).
    void Exit(int nCode);
    void SetExitHook(ExitHook pfn) { m_pfnExit = pfn; }

    // ===== alerts =====
    // Prints the alert to standard output and keeps it; with a programmed answer the
    // answer is given at once.
    void ShowAlert(Alert alert);
    // The alerts not answered yet, oldest first.
    const std::vector<Alert>& PendingAlerts() const { return m_vecAlerts; }
    // Answers the oldest pending alert with the button; false when none waits.
    bool AnswerAlert(int nButton);
    // Every later alert is answered at once with the button; -1 leaves them waiting.
    void SetAlertAnswer(int nButton) { m_nAlertAnswer = nButton; }

private:
    CHostApplication() { Reset(); }

    int m_nBadge;
    bool m_bIdleTimerDisabled;
    bool m_bLaunchUrls;
    int m_nAlertAnswer;
    ExitHook m_pfnExit;
    std::vector<std::string> m_vecOpenedUrls;
    std::vector<int> m_vecOpeners;  // xdg-open processes not yet reaped
    std::vector<Alert> m_vecAlerts;
};
