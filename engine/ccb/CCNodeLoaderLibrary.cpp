// CCNodeLoaderLibrary: registering and looking up node loaders by class name, the
// default loaders, and the process-wide shared library.
#include "ccb/CCNodeLoaderLibrary.h"

#include <utility>

#include "ccb/CCBFileLoader.h"
#include "ccb/CCControlLoader.h"
#include "ccb/CCLabelLoader.h"
#include "ccb/CCLayerLoader.h"
#include "ccb/CCMenuItemLoader.h"
#include "ccb/CCNodeLoader.h"
#include "ccb/CCParticleSystemQuadLoader.h"
#include "ccb/CCScrollViewLoader.h"
#include "ccb/CCSpriteLoader.h"

namespace e2d {
namespace extension {

namespace {
// Made by sharedCCNodeLoaderLibrary with a plain new, so it holds one reference that only
// purgeSharedCCNodeLoaderLibrary gives back.
CCNodeLoaderLibrary* sSharedCCNodeLoaderLibrary = nullptr;
}  // namespace

// Destruction releases every registered loader through purge.
CCNodeLoaderLibrary::~CCNodeLoaderLibrary() { purge(true); }

CCNodeLoaderLibrary* CCNodeLoaderLibrary::library() {
    CCNodeLoaderLibrary* lib = new CCNodeLoaderLibrary();
    // The library goes to the autorelease pool; a caller that keeps it must retain it.
    lib->autorelease();
    return lib;
}

CCNodeLoaderLibrary* CCNodeLoaderLibrary::newDefaultCCNodeLoaderLibrary() {
    CCNodeLoaderLibrary* lib = library();
    lib->registerDefaultCCNodeLoaders();
    return lib;
}

CCNodeLoaderLibrary* CCNodeLoaderLibrary::sharedCCNodeLoaderLibrary() {
    // Built on the first call only; later calls return the same object until
    // purgeSharedCCNodeLoaderLibrary empties the pointer, after which the next call builds a new
    // one.
    if (!sSharedCCNodeLoaderLibrary) {
        sSharedCCNodeLoaderLibrary = new CCNodeLoaderLibrary();
        sSharedCCNodeLoaderLibrary->registerDefaultCCNodeLoaders();
    }
    return sSharedCCNodeLoaderLibrary;
}

void CCNodeLoaderLibrary::purgeSharedCCNodeLoaderLibrary() {
    CCNodeLoaderLibrary* lib = sSharedCCNodeLoaderLibrary;
    // Emptied first, so after this call sharedCCNodeLoaderLibrary never returns the released
    // object.
    sSharedCCNodeLoaderLibrary = nullptr;
    if (lib) lib->release();
}

void CCNodeLoaderLibrary::registerDefaultCCNodeLoaders() {
    const std::pair<const char*, CCNodeLoader*> loaders[] = {
        {"CCNode", new CCNodeLoader()},
        {"CCLayer", new CCLayerLoader()},
        {"CCLayerColor", new CCLayerColorLoader()},
        {"CCLayerGradient", new CCLayerGradientLoader()},
        {"CCSprite", new CCSpriteLoader()},
        {"CCLabelBMFont", new CCLabelBMFontLoader()},
        {"CCLabelTTF", new CCLabelTTFLoader()},
        {"CCScale9Sprite", new CCScale9SpriteLoader()},
        {"CCScrollView", new CCScrollViewLoader()},
        {"CCBFile", new CCBFileLoader()},
        {"CCMenu", new CCMenuLoader()},
        {"CCMenuItemImage", new CCMenuItemImageLoader()},
        {"CCControlButton", new CCControlButtonLoader()},
        {"CCParticleSystemQuad", new CCParticleSystemQuadLoader()},
    };
    for (const auto& entry : loaders) {
        registerCCNodeLoader(entry.first, entry.second);
        // Each loader starts with the reference from new; registering adds the library's and this
        // release drops the first, leaving the library as sole holder. A loader whose name was
        // already taken is not retained, so this release frees it.
        entry.second->release();
    }
}

void CCNodeLoaderLibrary::registerCCNodeLoader(const char* pClassName, CCNodeLoader* pCCNodeLoader) {
    if (!pClassName || !pCCNodeLoader) return;
    // The cache is cleared on every call, even when the name is taken and nothing is inserted.
    mLastLoader = nullptr;
    // emplace keeps an existing entry, so the loader is retained only when its name was new.
    if (mCCNodeLoaders.emplace(pClassName, pCCNodeLoader).second) pCCNodeLoader->retain();
}

void CCNodeLoaderLibrary::unregisterCCNodeLoader(const char* pClassName) {
    if (!pClassName) return;
    auto it = mCCNodeLoaders.find(pClassName);
    if (it == mCCNodeLoaders.end()) return;
    CCNodeLoader* loader = it->second;
    mLastLoader = nullptr;
    // The entry is erased and the cache cleared before the release, which may destroy the loader.
    mCCNodeLoaders.erase(it);
    loader->release();
}

CCNodeLoader* CCNodeLoaderLibrary::getCCNodeLoader(const char* pClassName) {
    if (!pClassName) return nullptr;
    // A non-null mLastLoader means mLastClassName points at a live key, since both are set
    // together and every map change clears the loader. A miss leaves the cache as it was.
    if (mLastLoader && *mLastClassName == pClassName) return mLastLoader;
    auto it = mCCNodeLoaders.find(pClassName);
    if (it == mCCNodeLoaders.end()) return nullptr;
    mLastClassName = &it->first;
    mLastLoader = it->second;
    return mLastLoader;
}

// The library's reference to each loader goes with its entry, whatever the flag: a
// purge that dropped the entries and kept the references would leave the loaders with
// a reference nobody can give back (the stock ones included).
void CCNodeLoaderLibrary::purge(bool /*bReleaseCCNodeLoaders*/) {
    std::map<std::string, CCNodeLoader*> loaders;
    mLastLoader = nullptr;
    // Swapping first leaves the map and the cache empty before any loader is released.
    loaders.swap(mCCNodeLoaders);
    for (auto& entry : loaders) entry.second->release();
}

}  // namespace extension
}  // namespace e2d
