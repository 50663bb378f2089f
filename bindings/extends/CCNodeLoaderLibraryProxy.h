// CCNodeLoaderLibraryProxy: a node-loader library that asks the script's hook for a
// loader the first time the reader meets a class name it has none for, so that scripts
// register loaders for their own class names on demand. A name is asked for at most
// once, until it is unregistered; stock and directly registered names never.
#pragma once

#include <map>
#include <string>

#include "ccb/CCNodeLoaderLibrary.h"

class CCNodeLoaderLibraryProxy : public e2d::extension::CCNodeLoaderLibrary {
public:
    CCNodeLoaderLibraryProxy() : m_handler(0) {}
    // Releases the hook, then the loaders.
    ~CCNodeLoaderLibraryProxy() override;

    // A new empty library without a hook, autoreleased.
    static CCNodeLoaderLibraryProxy* library();
    // The same with the stock loaders registered.
    static CCNodeLoaderLibraryProxy* newDefaultCCNodeLoaderLibrary();

    // The handler id becomes the hook; one already set is logged and overwritten, not
    // released.
    void hook(int handler);
    // Releases the hook and forgets the names the script was asked for.
    void unhook();
    int getHandler() const { return m_handler; }

    void registerCCNodeLoader(const char* pClassName, e2d::extension::CCNodeLoader* pCCNodeLoader) override;
    void unregisterCCNodeLoader(const char* pClassName) override;
    // Asks the hook (library, class name) about a name neither registered nor asked
    // for before, then answers the library's loader for it.
    e2d::extension::CCNodeLoader* getCCNodeLoader(const char* pClassName) override;

private:
    int m_handler;
    // Class name -> false: registered here; true: the script was asked for it.
    std::map<std::string, bool> m_mapLoaderNames;
};
