// Class-level hooks the class named by "PlatformClassName" may answer: one when another
// program opens a URL ("handleOpenURLArray:platform:") and one when the application
// becomes active ("didBecomeActive:platform:"). No class of this system answers them,
// so the lookups find nothing unless a hook is registered for the class name.
#pragma once

#include <string>

class CHostApplication;
class PlatformProtocol;

struct PlatformClassHooks {
    // Given the URL and the application (the pair the phone hands over as an array),
    // and the platform delegate.
    typedef void (*OpenUrlHook)(const std::string& strUrl, CHostApplication* pApp, PlatformProtocol* pDelegate);
    // Given the application and the platform delegate.
    typedef void (*ActiveHook)(CHostApplication* pApp, PlatformProtocol* pDelegate);

    OpenUrlHook pfnOpenUrl = nullptr;
    ActiveHook pfnActive = nullptr;

    // The hooks of the class name; none registered gives empty hooks.
    static PlatformClassHooks Find(const std::string& strClassName);
    // Registers (or with empty hooks removes) the hooks of a class name.
    static void Register(const std::string& strClassName, const PlatformClassHooks& hooks);
};
