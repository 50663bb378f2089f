#include "ccb/CCNodeLoaderLibrary.h"

#include <utility>

#include "ccb/CCBFileLoader.h"
#include "ccb/CCNodeLoader.h"

namespace e2d {
namespace extension {

namespace {
CCNodeLoaderLibrary* sSharedCCNodeLoaderLibrary = nullptr;
}  // namespace

CCNodeLoaderLibrary::~CCNodeLoaderLibrary() { purge(true); }

CCNodeLoaderLibrary* CCNodeLoaderLibrary::library() {
    CCNodeLoaderLibrary* lib = new CCNodeLoaderLibrary();
    lib->autorelease();
    return lib;
}

CCNodeLoaderLibrary* CCNodeLoaderLibrary::newDefaultCCNodeLoaderLibrary() {
    CCNodeLoaderLibrary* lib = library();
    lib->registerDefaultCCNodeLoaders();
    return lib;
}

CCNodeLoaderLibrary* CCNodeLoaderLibrary::sharedCCNodeLoaderLibrary() {
    if (!sSharedCCNodeLoaderLibrary) {
        sSharedCCNodeLoaderLibrary = new CCNodeLoaderLibrary();
        sSharedCCNodeLoaderLibrary->registerDefaultCCNodeLoaders();
    }
    return sSharedCCNodeLoaderLibrary;
}

void CCNodeLoaderLibrary::purgeSharedCCNodeLoaderLibrary() {
    CCNodeLoaderLibrary* lib = sSharedCCNodeLoaderLibrary;
    sSharedCCNodeLoaderLibrary = nullptr;
    if (lib) lib->release();
}

void CCNodeLoaderLibrary::registerDefaultCCNodeLoaders() {
    // The loaders of the other stock classes register here, in their place in the
    // list, as those classes arrive.
    const std::pair<const char*, CCNodeLoader*> loaders[] = {
        {"CCNode", new CCNodeLoader()},
        {"CCBFile", new CCBFileLoader()},
    };
    for (const auto& entry : loaders) {
        registerCCNodeLoader(entry.first, entry.second);
        entry.second->release();
    }
}

void CCNodeLoaderLibrary::registerCCNodeLoader(const char* pClassName, CCNodeLoader* pCCNodeLoader) {
    if (!pClassName || !pCCNodeLoader) return;
    if (mCCNodeLoaders.emplace(pClassName, pCCNodeLoader).second) pCCNodeLoader->retain();
}

void CCNodeLoaderLibrary::unregisterCCNodeLoader(const char* pClassName) {
    if (!pClassName) return;
    auto it = mCCNodeLoaders.find(pClassName);
    if (it == mCCNodeLoaders.end()) return;
    CCNodeLoader* loader = it->second;
    mCCNodeLoaders.erase(it);
    loader->release();
}

CCNodeLoader* CCNodeLoaderLibrary::getCCNodeLoader(const char* pClassName) {
    if (!pClassName) return nullptr;
    auto it = mCCNodeLoaders.find(pClassName);
    return it == mCCNodeLoaders.end() ? nullptr : it->second;
}

void CCNodeLoaderLibrary::purge(bool bReleaseCCNodeLoaders) {
    std::map<std::string, CCNodeLoader*> loaders;
    loaders.swap(mCCNodeLoaders);
    if (bReleaseCCNodeLoaders) {
        for (auto& entry : loaders) entry.second->release();
    }
}

}  // namespace extension
}  // namespace e2d
