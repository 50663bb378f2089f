// The library that asks the script for loaders (once per name, never for stock or
// registered names, again after an unregister or an unhook) and the timeline
// delegate proxy.
#include <gtest/gtest.h>

#include "ExtendsFixtures.h"
#include "ccb/CCNodeLoader.h"
#include "extends/CCBAnimationManagerDelegateProxy.h"
#include "extends/CCNodeLoaderLibraryProxy.h"

using namespace e2d;
using namespace e2d::extension;

namespace {

CCNodeLoaderLibraryProxy* s_pLibrary = nullptr;

// registerFor(name): what a script's hook would do, registering a plain loader.
int RegisterFor(lua_State* L) {
    s_pLibrary->registerCCNodeLoader(luaL_checkstring(L, 1), CCNodeLoader::loader());
    return 0;
}

class LoaderProxyTest : public rztest::LuaSceneTest {
protected:
    void SetUp() override {
        rztest::LuaSceneTest::SetUp();
        if (IsSkipped()) return;
        lua_register(L, "registerFor", RegisterFor);
        Exec("asked = ''");
    }
    // The class names the hook was asked for since the last call.
    std::string Asked() {
        std::string s = String("asked");
        Exec("asked = ''");
        return s;
    }
};

const char kAsker[] = R"(function(library, name)
    asked = asked .. name .. ';'
    if name:find('^Reg') then registerFor(name) end
end)";

TEST_F(LoaderProxyTest, TheScriptIsAskedOncePerUnknownName) {
    CCNodeLoaderLibraryProxy* pLibrary = CCNodeLoaderLibraryProxy::newDefaultCCNodeLoaderLibrary();
    s_pLibrary = pLibrary;
    pLibrary->hook(Handler(kAsker));
    EXPECT_NE(nullptr, pLibrary->getCCNodeLoader("CCNode"));
    EXPECT_NE(nullptr, pLibrary->getCCNodeLoader("CCBFile"));
    EXPECT_EQ("", Asked());
    // Asked once, whether or not the hook registers something.
    EXPECT_EQ(nullptr, pLibrary->getCCNodeLoader("Mine"));
    EXPECT_EQ(nullptr, pLibrary->getCCNodeLoader("Mine"));
    CCNodeLoader* pRegistered = pLibrary->getCCNodeLoader("RegLayer");
    EXPECT_NE(nullptr, pRegistered);
    EXPECT_EQ(pRegistered, pLibrary->getCCNodeLoader("RegLayer"));
    EXPECT_EQ("Mine;RegLayer;", Asked());
    // Unregistered: asked again.
    pLibrary->unregisterCCNodeLoader("Mine");
    pLibrary->getCCNodeLoader("Mine");
    EXPECT_EQ("Mine;", Asked());
    // A name registered directly is never asked for, even after an unhook.
    pLibrary->registerCCNodeLoader("Direct", CCNodeLoader::loader());
    pLibrary->unhook();
    EXPECT_EQ(0, pLibrary->getHandler());
    pLibrary->getCCNodeLoader("Mine");
    EXPECT_EQ("", Asked());  // no hook, no question
    pLibrary->hook(Handler(kAsker));
    pLibrary->getCCNodeLoader("Direct");
    pLibrary->getCCNodeLoader("Mine");                              // the unhook forgot what was asked
    EXPECT_EQ(pRegistered, pLibrary->getCCNodeLoader("RegLayer"));  // still registered, asked anew
    EXPECT_EQ("Mine;RegLayer;", Asked());
    EXPECT_EQ(0, lua_gettop(L));
    s_pLibrary = nullptr;
}

TEST_F(LoaderProxyTest, TheDelegateProxyReportsCompletedSequences) {
    CCBAnimationManagerDelegateProxy proxy;
    proxy.completedAnimationSequenceNamed("ignored");  // no hook: nothing
    proxy.hook(Handler("function(event, name) asked = asked .. event .. ':' .. name end"));
    proxy.completedAnimationSequenceNamed("intro");
    EXPECT_EQ("completedAnimationSequenceNamed:intro", Asked());
    EXPECT_EQ(0, lua_gettop(L));
}

}  // namespace
