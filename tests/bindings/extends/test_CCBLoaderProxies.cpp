// The library that asks the script for loaders (once per name, never for stock or
// registered names, again after an unregister or an unhook) and the timeline
// delegate proxy.
#include <gtest/gtest.h>

#include "ExtendsFixtures.h"
#include "ccb/CCBFileWriter.h"
#include "ccb/CCBReader.h"
#include "ccb/CCBSampleDocuments.h"
#include "ccb/CCBTypes.h"
#include "ccb/CCNodeLoader.h"
#include "extends/CCBAnimationManagerDelegateProxy.h"
#include "extends/CCBLayerLoaderProxy.h"
#include "extends/CCBLayerProxy.h"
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

// ---- the layer-proxy loader

std::vector<std::string>* s_pEvents = nullptr;

// The loader's hook: its arguments are the extension module's classes, which the core
// module alone shows as nil; the event is what counts.
int RecordHook(lua_State*) {
    s_pEvents->push_back("hook");
    return 0;
}

// Sprites that note when they are made.
class NotingSpriteLoader : public CCNodeLoader {
protected:
    CCNode* createCCNode(CCNode*, CCBReader*) override {
        s_pEvents->push_back("child");
        return CCNode::create();
    }
};

// A root record of class "ProxyLayer" with the properties `write` writes and one child.
std::vector<uint8_t> LayerDocument(const std::function<void(rztest::CCBFileWriter&)>& write) {
    rztest::CCBFileWriter w;
    rztest::writeNoTimelines(w);
    w.writeNodeHead("ProxyLayer");
    w.writeUInt(0);
    write(w);
    w.writeUInt(1);
    w.writePlainNodeHead("Child", 0);
    w.writeUInt(0);
    return w.finish();
}

CCNode* ReadLayer(CCBLayerLoaderProxy* pLoader, const std::vector<uint8_t>& bytes) {
    CCNodeLoaderLibrary* pLibrary = CCNodeLoaderLibrary::library();
    pLibrary->registerCCNodeLoader("ProxyLayer", pLoader);
    NotingSpriteLoader* pChildren = new NotingSpriteLoader();
    pLibrary->registerCCNodeLoader("Child", pChildren);
    pChildren->release();
    CCBReader* pReader = new CCBReader(pLibrary);
    pReader->autorelease();
    CCData* pData = new CCData(bytes.data(), bytes.size());
    pData->autorelease();
    return pReader->readNodeGraphFromData(pData, nullptr, CCSizeMake(320, 480));
}

TEST_F(LoaderProxyTest, TheNewLayerReachesTheHookBeforeItsChildren) {
    std::vector<std::string> events;
    s_pEvents = &events;
    CCBLayerLoaderProxy* pLoader = CCBLayerLoaderProxy::loader();
    lua_pushcfunction(L, RecordHook);
    pLoader->hook(toluafix_store_function(L, lua_gettop(L), 0));
    lua_settop(L, 0);
    CCNode* pRoot = ReadLayer(pLoader, LayerDocument([](rztest::CCBFileWriter& w) { w.writePropertyCounts(0); }));
    CCBLayerProxy* pLayer = dynamic_cast<CCBLayerProxy*>(pRoot);
    ASSERT_NE(nullptr, pLayer);
    EXPECT_EQ((std::vector<std::string>{"hook", "child"}), events);
    // Unless the file says otherwise: opaque, and a colour square that changes nothing.
    EXPECT_EQ(255, pLayer->getOpacity());
    EXPECT_EQ((GLenum)GL_ZERO, pLayer->getBlendFunc().src);
    EXPECT_EQ((GLenum)GL_ONE, pLayer->getBlendFunc().dst);
    EXPECT_TRUE(pLayer->isCascadeOpacityEnabled());
    s_pEvents = nullptr;
}

TEST_F(LoaderProxyTest, TheFilesColourPropertiesComeAfter) {
    std::vector<std::string> events;
    s_pEvents = &events;
    CCBLayerLoaderProxy* pLoader = CCBLayerLoaderProxy::loader();  // no hook: the layer all the same
    CCNode* pRoot = ReadLayer(pLoader, LayerDocument([](rztest::CCBFileWriter& w) {
                                  w.writePropertyCounts(3);
                                  w.writePropertyHead(kCCBPropTypeByte, "opacity");
                                  w.writeByte(100);
                                  w.writePropertyHead(kCCBPropTypeBlendmode, "blendFunc");
                                  w.writeBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
                                  w.writePropertyHead(kCCBPropTypeColor3, "color");
                                  w.writeColor3(1, 2, 3);
                              }));
    CCBLayerProxy* pLayer = dynamic_cast<CCBLayerProxy*>(pRoot);
    ASSERT_NE(nullptr, pLayer);
    EXPECT_EQ(100, pLayer->getOpacity());
    EXPECT_EQ((GLenum)GL_SRC_ALPHA, pLayer->getBlendFunc().src);
    EXPECT_EQ(3, pLayer->getColor().b);
    EXPECT_EQ(std::vector<std::string>{"child"}, events);
    s_pEvents = nullptr;
}

}  // namespace
