// CCNodeLoaderLibrary: the node loaders by class name, as the reader asks for them,
// and the process-wide shared library.
#pragma once

#include <map>
#include <string>

#include "base/CCObject.h"

namespace e2d {
namespace extension {

class CCNodeLoader;

class CCNodeLoaderLibrary : public CCObject {
public:
    CCNodeLoaderLibrary() = default;
    ~CCNodeLoaderLibrary() override;

    // A new empty library (autoreleased).
    static CCNodeLoaderLibrary* library();
    // A new library (autoreleased) with the stock loaders.
    static CCNodeLoaderLibrary* newDefaultCCNodeLoaderLibrary();
    // The shared library, made with the stock loaders on first use.
    static CCNodeLoaderLibrary* sharedCCNodeLoaderLibrary();
    // Gives up the shared library's reference and empties the pointer; readers that
    // still hold the library keep it alive until they go.
    static void purgeSharedCCNodeLoaderLibrary();

    // Registers the stock loaders through registerCCNodeLoader.
    void registerDefaultCCNodeLoaders();
    // The first registration of a name wins; names are case-sensitive.
    virtual void registerCCNodeLoader(const char* pClassName, CCNodeLoader* pCCNodeLoader);
    virtual void unregisterCCNodeLoader(const char* pClassName);
    // The loader under the name (no new reference), or null.
    virtual CCNodeLoader* getCCNodeLoader(const char* pClassName);
    // Empties the map and releases each entry's loader once, with either flag (the
    // library's references are its own; no caller holds them to give back later).
    void purge(bool bReleaseCCNodeLoaders);

private:
    std::map<std::string, CCNodeLoader*> mCCNodeLoaders;  // loaders retained
    // The name found last (the map's own key) and its loader (the records of a document
    // mostly repeat a class); the loader is null once the map changes.
    const std::string* mLastClassName = nullptr;
    CCNodeLoader* mLastLoader = nullptr;
};

}  // namespace extension
}  // namespace e2d
