// The touch shield: its place in the touch dispatch (before a menu at -128), its
// area test in node space against its position, and its life in a running scene.
#include "ExtendsFixtures.h"
#include "extends/CShieldingLayer.h"
#include "input/CCTouchDispatcher.h"
#include "input/CCTouchHandler.h"
#include "menus/CCMenu.h"
#include "sprites/CCSprite.h"

using namespace e2d;
using namespace e2d::extension;

namespace {

typedef std::vector<std::string> Events;

class ShieldTest : public rztest::SceneGLTest {
protected:
    // A menu of one 10 x 10 item tagged 12, centred at window (32, 32).
    CCMenu* Menu() {
        CCMenuItemSprite* item = CCMenuItemSprite::create(CCSprite::createWithTexture(Solid(10, 10, 255, 0, 0)),
                                                          CCSprite::createWithTexture(Solid(10, 10, 0, 255, 0)));
        item->setTag(12);
        return CCMenu::create(item, nullptr);
    }
    static CShieldingLayer* Shield(float x, float y, float w, float h) {
        CShieldingLayer* shield = CShieldingLayer::create();
        shield->setPosition(CCPoint(x, y));
        shield->setContentSize(CCSize(w, h));
        return shield;
    }
};

TEST_F(ShieldTest, SwallowsTouchesBeforeAMenu) {
    CCMenu* menu = Menu();
    CShieldingLayer* shield = Shield(0, 0, 64, 40);
    Run({menu, shield});
    CCTouchHandler* handler = m_pDirector->getTouchDispatcher()->findHandler(shield);
    ASSERT_NE(nullptr, handler);
    EXPECT_EQ(kShieldingLayerTouchPriority, handler->getPriority());
    EXPECT_TRUE(shield->isTouchEnabled());

    Tap(32, 32);  // inside the shield, over the item
    EXPECT_EQ(Events(), m_pEngine->events);
    // Moved and ended of a claimed touch do nothing either.
    int id = Begin(32, 32);
    Move(id, 33, 33);
    End(id, 33, 33);
    EXPECT_EQ(Events(), m_pEngine->events);

    // Lower the shield below the item: the touch passes on to the menu.
    shield->setContentSize(CCSize(64, 20));
    Tap(32, 32);
    EXPECT_EQ(Events({"tap 12"}), m_pEngine->events);

    // Out of the scene the shield takes nothing.
    shield->setContentSize(CCSize(64, 64));
    shield->removeFromParentAndCleanup(true);
    EXPECT_EQ(nullptr, m_pDirector->getTouchDispatcher()->findHandler(shield));
    Tap(32, 32);
    EXPECT_EQ(Events({"tap 12", "tap 12"}), m_pEngine->events);
}

TEST_F(ShieldTest, AreaIsTheNodeSpaceRectangleFromItsPosition) {
    CShieldingLayer* shield = Shield(10, 10, 20, 20);
    Run({shield});
    struct Case {
        float x, y;  // GL point
        bool claimed;
    } cases[] = {
        {25, 25, true},   // node (15, 15): in (10, 10, 20, 20)
        {12, 12, false},  // in its own area, but node (2, 2)
        {35, 35, true},   // outside its own area, node (25, 25)
        {41, 41, false},  // node (31, 31)
        {20, 40, true},   // node (10, 30): both edges of the rectangle
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.claimed, shield->ccTouchBegan(rztest::TouchAt(1, c.x, c.y), nullptr)) << c.x << "," << c.y;
    }
    EXPECT_FALSE(shield->ccTouchBegan(nullptr, nullptr));
}

}  // namespace
