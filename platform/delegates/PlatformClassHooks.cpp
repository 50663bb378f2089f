// The table of class-level hooks, empty unless one is registered.
#include "delegates/PlatformClassHooks.h"

#include <map>

namespace {

std::map<std::string, PlatformClassHooks>& Table() {
    // The map is a function-local static, so it exists on first use.
    static std::map<std::string, PlatformClassHooks> s_table;
    return s_table;
}

}  // namespace

PlatformClassHooks PlatformClassHooks::Find(const std::string& strClassName) {
    auto it = Table().find(strClassName);
    // A copy is returned; an unknown name gives both hooks null.
    return it != Table().end() ? it->second : PlatformClassHooks();
}

void PlatformClassHooks::Register(const std::string& strClassName, const PlatformClassHooks& hooks) {
    // One hook set is enough to keep the entry; both null removes it, and registering again
    // replaces earlier hooks.
    if (hooks.pfnOpenUrl == nullptr && hooks.pfnActive == nullptr) Table().erase(strClassName);
    else Table()[strClassName] = hooks;
}
