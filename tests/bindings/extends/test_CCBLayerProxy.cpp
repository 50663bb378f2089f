// The scene-file layer proxy from C++: indices offered and handed out per kind, the
// trampolines' calls, member assignment and node-loaded events, the checks on foreign
// targets; and the Lua class names by exact type.
#include <gtest/gtest.h>

#include "ExtendsFixtures.h"
#include "LogCapture.h"
#include "actions/CCActionCallFunc.h"
#include "ccb/CCNodeLoader.h"
#include "extends/CCBLayerProxy.h"
#include "extends/LuaTypeNames.h"
#include "gui/CCControlButton.h"
#include "menus/CCMenuItem.h"
#include "sprites/CCSpriteBatchNode.h"

using namespace e2d;
using namespace e2d::extension;

namespace {

// The hook records every event as one line in `events` and answers `answer` (a global
// the test sets; true by default) to resolves and assignments.
const char kRecorder[] = R"(function(event, ...)
    local parts = { event }
    for i = 1, select('#', ...) do
        local v = select(i, ...)
        parts[#parts + 1] = type(v) == 'userdata' and tolua.type(v) or tostring(v)
    end
    events = (events and events .. ';' or '') .. table.concat(parts, ' ')
    if answer == nil then return true end
    return answer
end)";

// Each test gets a proxy whose hook is the recorder, so every resolve, assignment or trampoline
// call that reaches Lua leaves a line in `events`.
class LayerProxyTest : public rztest::LuaSceneTest {
protected:
    void SetUp() override {
        rztest::LuaSceneTest::SetUp();
        if (IsSkipped()) return;
        m_pProxy = CCBLayerProxy::create();
        ASSERT_NE(nullptr, m_pProxy);
        // The test's own reference, released in TearDown; the null check there covers a SetUp that
        // stopped before the proxy was made.
        m_pProxy->retain();
        m_pProxy->hook(Handler(kRecorder));
    }
    void TearDown() override {
        if (m_pProxy) m_pProxy->release();
        rztest::LuaSceneTest::TearDown();
    }
    // The events recorded since the last call.
    std::string Events() {
        // Clearing the global makes the recorder start a fresh string for the next call, so each
        // call of Events sees only what happened since the last one.
        std::string s = String("events");
        Exec("events = nil");
        return s;
    }

    // A batch node on a 2 x 2 texture.
    static CCSpriteBatchNode* Batch() {
        // Four zeroed pixels of 4 bytes each, matching the 2 x 2 RGBA8888 texture.
        const unsigned char aPixels[16] = {};
        CCTexture2D* pTexture = new CCTexture2D();
        pTexture->autorelease();
        // On a failed init the result is nullptr, which the type-name test catches with its
        // ASSERT.
        if (!pTexture->initWithData(aPixels, kCCTexture2DPixelFormat_RGBA8888, 2, 2, CCSizeMake(2, 2))) return nullptr;
        return CCSpriteBatchNode::createWithTexture(pTexture, 1);
    }

    CCBLayerProxy* m_pProxy = nullptr;
};

TEST_F(LayerProxyTest, EachKindOffersItsNextFreeIndex) {
    // Three menu selectors accepted: the fourth is offered 3; the other kinds start at 0.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(CCBLayerProxy::s_menuItemTrampolines[i], m_pProxy->onResolveCCBCCMenuItemSelector(m_pProxy, "m"));
    // Drops the three records of indices 0 to 2, so the expected string below holds only the next
    // three calls.
    Events();
    EXPECT_EQ(CCBLayerProxy::s_menuItemTrampolines[3], m_pProxy->onResolveCCBCCMenuItemSelector(m_pProxy, "onOk"));
    EXPECT_EQ(CCBLayerProxy::s_controlTrampolines[0], m_pProxy->onResolveCCBCCControlSelector(m_pProxy, "onTap"));
    EXPECT_EQ(CCBLayerProxy::s_callFuncTrampolines[0], m_pProxy->onResolveCCBCCCallFuncSelector(m_pProxy, "onKey"));
    EXPECT_EQ(
        "onResolveCCBCCMenuItemSelector 3 onOk;onResolveCCBCCControlSelector 0 onTap;"
        "onResolveCCBCCCallFuncSelector 0 onKey",
        Events());
    // A declining answer (false, nil, 0, an error) leaves the index free.
    for (const char* szAnswer : {"false", "nil", "0"}) {
        Exec(std::string("answer = ") + szAnswer);
        // With `answer` nil the recorder would return true, so for this case the hook is swapped
        // for one that really returns nil.
        if (std::string(szAnswer) == "nil") {
            m_pProxy->unhook();
            m_pProxy->hook(Handler("function() return nil end"));
        }
        EXPECT_EQ(nullptr, m_pProxy->onResolveCCBCCMenuItemSelector(m_pProxy, "x")) << szAnswer;
    }
    m_pProxy->unhook();
    // A hook that raises an error counts as a decline too.
    m_pProxy->hook(Handler("function() error('declined') end"));
    EXPECT_EQ(nullptr, m_pProxy->onResolveCCBCCMenuItemSelector(m_pProxy, "x"));
    m_pProxy->unhook();
    m_pProxy->hook(Handler(kRecorder));
    Exec("answer = nil");
    // Indices 0 to 3 went to accepted selectors and the four declines took none, so the next
    // accepted one gets 4.
    EXPECT_EQ(CCBLayerProxy::s_menuItemTrampolines[4], m_pProxy->onResolveCCBCCMenuItemSelector(m_pProxy, "y"));
    // The Lua stack is back to empty even after the erroring hook.
    EXPECT_EQ(0, lua_gettop(L));
}

// Filling the control pool up to kTrampolines makes the next control resolve return nullptr
// without calling the hook (no event). The menu and call-func pools still start at 0, so each kind
// counts on its own.
TEST_F(LayerProxyTest, The65thSelectorOfAKindIsRefusedWithoutAsking) {
    for (int i = 0; i < CCBLayerProxy::kTrampolines; ++i)
        ASSERT_EQ(CCBLayerProxy::s_controlTrampolines[i], m_pProxy->onResolveCCBCCControlSelector(m_pProxy, "c"));
    Events();
    EXPECT_EQ(nullptr, m_pProxy->onResolveCCBCCControlSelector(m_pProxy, "c"));
    EXPECT_EQ("", Events());
    EXPECT_EQ(CCBLayerProxy::s_menuItemTrampolines[0], m_pProxy->onResolveCCBCCMenuItemSelector(m_pProxy, "m"));
    EXPECT_EQ(CCBLayerProxy::s_callFuncTrampolines[0], m_pProxy->onResolveCCBCCCallFuncSelector(m_pProxy, "n"));
    // Every trampoline of a pool is its own.
    for (int i = 1; i < CCBLayerProxy::kTrampolines; ++i)
        EXPECT_NE(CCBLayerProxy::s_menuItemTrampolines[i - 1], CCBLayerProxy::s_menuItemTrampolines[i]);
}

// Each trampoline calls the hook with its event name, its own index and the sender; the control
// record also ends with the control event that was sent.
TEST_F(LayerProxyTest, TrampolinesCallTheHookWithTheirIndex) {
    CCMenuItemSprite* pItem = CCMenuItemSprite::create(CCSprite::create(), CCSprite::create(), m_pProxy,
                                                       CCBLayerProxy::s_menuItemTrampolines[5]);
    pItem->activate();
    CCControlButton* pButton = CCControlButton::create();
    pButton->addTargetWithActionForControlEvents(m_pProxy, CCBLayerProxy::s_controlTrampolines[2],
                                                 CCControlEventTouchUpInside);
    pButton->sendActionsForControlEvents(CCControlEventTouchUpInside);
    CCNode* pNode = CCNode::create();
    CCCallFuncN* pCall = CCCallFuncN::create(m_pProxy, CCBLayerProxy::s_callFuncTrampolines[63]);
    pCall->startWithTarget(pNode);
    pCall->execute();
    // Records arrive in call order: menu item, then button, then the call-func action run on its
    // node.
    EXPECT_EQ("onMenuItem 5 CCMenuItemSprite;onControl 2 CCControlButton 32;onCallfuncN 63 CCNode", Events());
    EXPECT_EQ(0, lua_gettop(L));
}

TEST_F(LayerProxyTest, MemberAssignmentAndNodeLoaded) {
    CCSprite* pSprite = CCSprite::create();
    // The layer proxy itself is pushed under its own name, which only the extension
    // module registers: until then it arrives as nil.
    EXPECT_TRUE(m_pProxy->onAssignCCBMemberVariable(m_pProxy, "m_pIcon", pSprite));
    // An empty member name is refused.
    EXPECT_FALSE(m_pProxy->onAssignCCBMemberVariable(m_pProxy, "", pSprite));
    // The hook now declines, so the next assignment reports false.
    Exec("answer = false");
    EXPECT_FALSE(m_pProxy->onAssignCCBMemberVariable(m_pProxy, "m_pOther", pSprite));
    CCNodeLoader* pLoader = CCNodeLoader::loader();
    m_pProxy->onNodeLoaded(pSprite, pLoader);
    const std::string strEvents = Events();
    EXPECT_NE(std::string::npos, strEvents.find("onAssignCCBMemberVariable")) << strEvents;
    EXPECT_NE(std::string::npos, strEvents.find(" m_pIcon CCSprite;")) << strEvents;
    // The member record must go on past the name to the assigned node's type, not stop at the
    // name.
    EXPECT_EQ(std::string::npos, strEvents.find("m_pIcon;")) << strEvents;
    // The node-loaded record follows the assignment records and names the loaded node's type, then
    // a further argument.
    EXPECT_NE(std::string::npos, strEvents.find(";onNodeLoaded CCSprite ")) << strEvents;
    // Custom properties never reach the hook.
    EXPECT_FALSE(m_pProxy->onAssignCCBCustomProperty(m_pProxy, "title", nullptr));
    EXPECT_EQ("", Events());
}

TEST_F(LayerProxyTest, ForeignTargetsAndAMissingHookResolveNothing) {
    CCNode* pOther = CCNode::create();
    {
        // Log messages written within this block are collected, so the checks the proxy makes on
        // foreign targets can be counted.
        rztest::LogCapture log;
        EXPECT_EQ(nullptr, m_pProxy->onResolveCCBCCMenuItemSelector(pOther, "m"));
        EXPECT_EQ(nullptr, m_pProxy->onResolveCCBCCControlSelector(pOther, "c"));
        EXPECT_FALSE(m_pProxy->onAssignCCBMemberVariable(pOther, "m_p", pOther));
        int nChecks = 0;
        for (const std::string& strLine : log.Messages())
            if (strLine.find("*ASSERT(false) in ") != std::string::npos) ++nChecks;
        // The two resolves share their check line, which the log writes once.
        EXPECT_EQ(2, nChecks);
    }
    // None of the calls with a foreign target reached the hook.
    EXPECT_EQ("", Events());
    m_pProxy->unhook();
    // After unhook the stored handler reads 0; resolves, assignments and trampoline calls then
    // give nothing and record nothing.
    EXPECT_EQ(0, m_pProxy->getHandler());
    EXPECT_EQ(nullptr, m_pProxy->onResolveCCBCCMenuItemSelector(m_pProxy, "m"));
    EXPECT_FALSE(m_pProxy->onAssignCCBMemberVariable(m_pProxy, "m_p", pOther));
    CCMenuItem::create(m_pProxy, CCBLayerProxy::s_menuItemTrampolines[0])->activate();
    EXPECT_EQ("", Events());
}

// getLuaTypeName answers by exact type: a class without its own entry, such as CCLayerGradient or
// CCMenuItemFont, falls back to "CCObject" instead of a base class's name.
TEST_F(LayerProxyTest, LuaTypeNamesFollowTheExactType) {
    struct Case {
        CCObject* pObject;
        const char* szName;
    } cases[] = {
        {CCControlButton::create(), "CCControlButton"},
        {CCControl::create(), "CCControl"},
        {CCLayerColor::create(), "CCLayerColor"},
        {m_pProxy, "CCBLayerProxy"},  // although it derives from CCLayerColor
        {CCLayerGradient::create(), "CCObject"},
        {CCMenuItemFont::create("x"), "CCObject"},
        {Batch(), "CCSpriteBatchNode"},
        {CCSprite::create(), "CCSprite"},
        {CCNode::create(), "CCNode"},
    };
    for (const Case& c : cases) {
        // Stops the test if Batch could not make its texture.
        ASSERT_NE(nullptr, c.pObject) << c.szName;
        EXPECT_STREQ(c.szName, getLuaTypeName(c.pObject)) << c.szName;
    }
    EXPECT_EQ(nullptr, getLuaTypeName(nullptr));
}

}  // namespace
