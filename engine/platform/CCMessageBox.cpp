// CCMessageBox: a console line, then the host's handler.
#include "platform/CCMessageBox.h"

#include <atomic>

#include "platform/CCCommon.h"

namespace e2d {

namespace {
// Atomic so that a handler installed from one thread is seen whole by a message box shown on
// another.
std::atomic<CCMessageBoxHandler> s_pfnHandler{nullptr};
}  // namespace

void CCMessageBox(const char* pszMsg, const char* pszTitle) {
    const char* pszShownMsg = pszMsg != nullptr ? pszMsg : "";
    const char* pszShownTitle = pszTitle != nullptr ? pszTitle : "";
    CCLog("Message box: [%s] %s (OK)", pszShownTitle, pszShownMsg);
    // The handler is loaded once, so a concurrent CCSetMessageBoxHandler cannot change it between
    // the test and the call.
    if (CCMessageBoxHandler pfnHandler = s_pfnHandler.load()) {
        pfnHandler(pszShownTitle, pszShownMsg);
    }
}

void CCSetMessageBoxHandler(CCMessageBoxHandler pfnHandler) { s_pfnHandler.store(pfnHandler); }

}  // namespace e2d
