// CCMessageBox: the engine's alert. There is no dialog on this host: the title
// and message go to standard output as a console line and to a handler the
// host may install (to record or show it); the call returns at once.
#pragma once

namespace e2d {

// Receives each message box (title and message, never null).
typedef void (*CCMessageBoxHandler)(const char* pszTitle, const char* pszMessage);

// A null message or title is shown empty.
void CCMessageBox(const char* pszMsg, const char* pszTitle);
// Installs the host's handler (null removes it).
void CCSetMessageBoxHandler(CCMessageBoxHandler pfnHandler);

}  // namespace e2d
