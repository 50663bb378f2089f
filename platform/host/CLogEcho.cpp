// The log observer of the client.
#include "host/CLogEcho.h"

#include <stdio.h>

#include <atomic>
#include <mutex>

#include "VxLog.h"

namespace {

std::atomic<bool> s_bEcho{false};
std::atomic<unsigned> s_uMessages{0};
std::mutex s_fileLock;
std::string s_strLastFile;

// Runs under the log's lock, on whichever thread logged.
void Observe(const char* pszMessage, const char* pszFile) {
    s_uMessages.fetch_add(1);
    if (pszFile) {
        std::lock_guard<std::mutex> guard(s_fileLock);
        s_strLastFile = pszFile;
    }
    if (s_bEcho.load()) fprintf(stderr, "rozodaru: log: %s\n", pszMessage);
}

}  // namespace

void CLogEcho::Install(bool bEcho) {
    s_bEcho.store(bEcho);
    SetLogObserver(&Observe);
}

unsigned CLogEcho::MessageCount() { return s_uMessages.load(); }

std::string CLogEcho::LastFile() {
    std::lock_guard<std::mutex> guard(s_fileLock);
    return s_strLastFile;
}
