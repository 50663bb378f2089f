// The node-loader library: registration, lookup, purging and the shared library.
#include <gtest/gtest.h>

#include "ccb/CCBProbe.h"
#include "ccb/CCNodeLoader.h"
#include "ccb/CCNodeLoaderLibrary.h"

using namespace e2d;
using namespace e2d::extension;

TEST(CCNodeLoaderLibrary, FirstRegistrationWinsNamesCaseSensitive) {
    rztest::PoolScope pool;
    CCNodeLoaderLibrary* lib = CCNodeLoaderLibrary::library();
    rztest::ProbeLoader* first = rztest::ProbeLoader::create();
    rztest::ProbeLoader* second = rztest::ProbeLoader::create();
    lib->registerCCNodeLoader("CCSprite", first);
    lib->registerCCNodeLoader("CCSprite", second);
    EXPECT_EQ(lib->getCCNodeLoader("CCSprite"), first);
    EXPECT_EQ(second->retainCount(), 1u);  // not kept
    EXPECT_EQ(lib->getCCNodeLoader("ccsprite"), nullptr);
    lib->unregisterCCNodeLoader("CCSprite");
    EXPECT_EQ(first->retainCount(), 1u);
    EXPECT_EQ(lib->getCCNodeLoader("CCSprite"), nullptr);  // the name found last is gone
    lib->registerCCNodeLoader("CCSprite", second);
    EXPECT_EQ(lib->getCCNodeLoader("CCSprite"), second);
    lib->unregisterCCNodeLoader("Missing");  // nothing
}

// Either flag empties the library and gives up its references (two entries, two
// references): a purge that kept them would leak every loader, the stock ones too.
TEST(CCNodeLoaderLibrary, PurgeWithAndWithoutReleaseLetsGoOfTheLoaders) {
    rztest::PoolScope pool;
    for (bool release : {false, true}) {
        SCOPED_TRACE(release);
        CCNodeLoaderLibrary* lib = CCNodeLoaderLibrary::newDefaultCCNodeLoaderLibrary();
        rztest::ProbeLoader* loader = rztest::ProbeLoader::create();
        loader->retain();  // the test's own reference
        lib->registerCCNodeLoader("A", loader);
        lib->registerCCNodeLoader("B", loader);
        EXPECT_EQ(loader->retainCount(), 4u);
        CCNodeLoader* stock = lib->getCCNodeLoader("CCNode");
        ASSERT_NE(stock, nullptr);
        stock->retain();
        EXPECT_EQ(stock->retainCount(), 2u);
        lib->purge(release);
        EXPECT_EQ(lib->getCCNodeLoader("A"), nullptr);
        EXPECT_EQ(lib->getCCNodeLoader("CCNode"), nullptr);
        EXPECT_EQ(loader->retainCount(), 2u);  // the test's and the pool's
        EXPECT_EQ(stock->retainCount(), 1u);   // only the test's: freed with it
        stock->release();
        loader->release();
    }
}

TEST(CCNodeLoaderLibrary, SharedLibraryAndPurge) {
    CCNodeLoaderLibrary* shared = CCNodeLoaderLibrary::sharedCCNodeLoaderLibrary();
    EXPECT_EQ(CCNodeLoaderLibrary::sharedCCNodeLoaderLibrary(), shared);
    CCNodeLoader* node = shared->getCCNodeLoader("CCNode");
    ASSERT_NE(node, nullptr);
    // A holder of the library keeps it past the purge.
    shared->retain();
    CCNodeLoaderLibrary::purgeSharedCCNodeLoaderLibrary();
    EXPECT_EQ(shared->getCCNodeLoader("CCNode"), node);
    CCNodeLoaderLibrary* next = CCNodeLoaderLibrary::sharedCCNodeLoaderLibrary();
    EXPECT_NE(next->getCCNodeLoader("CCNode"), node);
    shared->release();
    CCNodeLoaderLibrary::purgeSharedCCNodeLoaderLibrary();
}
