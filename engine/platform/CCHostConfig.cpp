// CCHostConfig: the process-wide host configuration behind one lock.
#include "platform/CCHostConfig.h"

#include <mutex>

namespace e2d {

namespace {

// Guards every read and write of the configuration returned by current().
std::mutex s_mutex;

// A function-local static, built on first use, so no other static's initialisation order matters.
CCHostConfig& current() {
    static CCHostConfig s_config;
    return s_config;
}

void dropTrailingSlashes(std::string& strDir) {
    // The size check keeps a lone root: "/" stays "/", while "/data/app//" becomes "/data/app".
    while (strDir.size() > 1 && strDir.back() == '/') {
        strDir.pop_back();
    }
}

}  // namespace

// Returns a copy taken under the lock, so the caller never sees a half-written replacement.
CCHostConfig CCHost::config() {
    std::lock_guard<std::mutex> oLock(s_mutex);
    return current();
}

void CCHost::setConfig(const CCHostConfig& oConfig) {
    // Directories are normalised on a copy outside the lock, and only the final assignment is
    // locked.
    CCHostConfig oCopy = oConfig;
    for (std::string* pDir : {&oCopy.strResourceDir, &oCopy.strDocumentsDir, &oCopy.strCachesDir, &oCopy.strTempDir}) {
        dropTrailingSlashes(*pDir);
    }
    std::lock_guard<std::mutex> oLock(s_mutex);
    current() = oCopy;
}

void CCHost::resetConfig() { setConfig(CCHostConfig()); }

// One pointer-to-member getter serves every directory accessor and copies just that string under
// the lock.
std::string CCHost::field(std::string CCHostConfig::*pMember) {
    std::lock_guard<std::mutex> oLock(s_mutex);
    return current().*pMember;
}

}  // namespace e2d
