// The menu: hit test and touch tracking with touches injected through the view,
// activation reaching the script engine, a menu removed by its own item, items
// removed under a finger, and the
// alignment arithmetic (with counts that do not cover the items).
#include <functional>

#include "../layers/LayerFixtures.h"
#include "EngineLogCapture.h"
#include "base/CCArray.h"
#include "base/CCValue.h"
#include "input/CCTouchDispatcher.h"
#include "input/CCTouchHandler.h"
#include "menus/CCMenu.h"
#include "sprites/CCSprite.h"

using namespace e2d;

namespace {

typedef std::vector<std::string> Events;

// Takes the menu out of the scene when its item is activated.
class Remover : public CCObject {
public:
    void remove(CCObject*) { m_pMenu->removeFromParentAndCleanup(true); }
    CCMenu* m_pMenu = nullptr;
};

class MenuTest : public rztest::SceneGLTest {
protected:
    // A sprite item of 10 x 10 points with the tag, at a position relative to the centre.
    CCMenuItemSprite* Item(int tag, float x, float y) {
        CCMenuItemSprite* item = CCMenuItemSprite::create(CCSprite::createWithTexture(Solid(10, 10, 255, 0, 0)),
                                                          CCSprite::createWithTexture(Solid(10, 10, 0, 255, 0)));
        item->setTag(tag);
        item->setPosition(CCPoint(x, y));
        return item;
    }
    // Items at window x 12, 32 and 52 (y 32); the third disabled.
    CCMenu* ThreeItems() {
        CCMenu* menu = CCMenu::create(Item(11, -20, 0), Item(12, 0, 0), Item(13, 20, 0), nullptr);
        static_cast<CCMenuItem*>(menu->getChildByTag(13))->setEnabled(false);
        return menu;
    }
    static CCArray* Counts(std::initializer_list<int> counts) {
        CCArray* array = CCArray::create();
        for (int c : counts) array->addObject(CCInteger::create(c));
        return array;
    }
};

TEST_F(MenuTest, TapsDragsAndRefusals) {
    CCMenu* menu = ThreeItems();
    Run({menu});
    CCTouchHandler* handler = m_pDirector->getTouchDispatcher()->findHandler(menu);
    ASSERT_NE(nullptr, handler);
    EXPECT_EQ(kCCMenuHandlerPriority, handler->getPriority());

    struct Case {
        const char* what;
        std::vector<CCPoint> path;  // began, moves..., ended
        Events events;
    } cases[] = {
        {"tap A", {CCPoint(12, 32), CCPoint(12, 32)}, {"tap 11"}},
        {"corner of B", {CCPoint(36, 28), CCPoint(36, 28)}, {"tap 12"}},
        {"from A onto B", {CCPoint(12, 32), CCPoint(20, 32), CCPoint(32, 33), CCPoint(32, 33)}, {"tap 12"}},
        {"from A off", {CCPoint(12, 32), CCPoint(12, 60), CCPoint(12, 60)}, {}},
        {"disabled C", {CCPoint(52, 32), CCPoint(52, 32)}, {}},
        {"nothing there", {CCPoint(5, 5), CCPoint(5, 5)}, {}},
    };
    for (const Case& c : cases) {
        m_pEngine->events.clear();
        int id = Begin(c.path.front().x, c.path.front().y);
        for (size_t i = 1; i + 1 < c.path.size(); ++i) Move(id, c.path[i].x, c.path[i].y);
        End(id, c.path.back().x, c.path.back().y);
        EXPECT_EQ(c.events, m_pEngine->events) << c.what;
        EXPECT_EQ(kCCMenuStateWaiting, menu->getState()) << c.what;
    }
    EXPECT_FALSE(static_cast<CCMenuItem*>(menu->getChildByTag(11))->isSelected());

    // A second finger while one is tracked is not claimed.
    m_pEngine->events.clear();
    int first = Begin(12, 32);
    int second = Begin(32, 32);
    EXPECT_TRUE(static_cast<CCMenuItem*>(menu->getChildByTag(11))->isSelected());
    EXPECT_FALSE(static_cast<CCMenuItem*>(menu->getChildByTag(12))->isSelected());
    End(second, 32, 32);
    End(first, 12, 32);
    EXPECT_EQ(Events({"tap 11"}), m_pEngine->events);

    // An invisible parent makes the menu deaf.
    m_pEngine->events.clear();
    menu->getParent()->setVisible(false);
    Tap(12, 32);
    menu->getParent()->setVisible(true);
    menu->setEnabled(false);
    Tap(12, 32);
    EXPECT_TRUE(m_pEngine->events.empty());
}

TEST_F(MenuTest, PriorityComesBackOnReentryAndOnlyItemsJoin) {
    CCMenu* menu = ThreeItems();
    CCScene* scene = Run({menu});
    menu->setHandlerPriority(3);
    EXPECT_EQ(3, m_pDirector->getTouchDispatcher()->findHandler(menu)->getPriority());
    menu->retain();
    menu->removeFromParent();
    scene->addChild(menu);
    menu->release();
    EXPECT_EQ(kCCMenuHandlerPriority, m_pDirector->getTouchDispatcher()->findHandler(menu)->getPriority());

    rztest::StdoutCapture capture;
    menu->addChild(CCSprite::create());
    EXPECT_NE(std::string::npos, capture.Take().find("only holds menu items"));
    EXPECT_EQ(3u, menu->getChildrenCount());
}

TEST_F(MenuTest, AnItemMayRemoveItsMenu) {
    Remover remover;
    CCMenuItemSprite* item = Item(21, 0, 0);
    CCMenu* menu = CCMenu::create(item, nullptr);
    remover.m_pMenu = menu;
    item->setTarget(&remover, menu_selector(Remover::remove));
    CCScene* scene = Run({menu});
    Tap(32, 32);
    EXPECT_EQ(Events({"tap 21"}), m_pEngine->events);
    EXPECT_EQ(0u, scene->getChildrenCount());
}

TEST_F(MenuTest, ItemsRemovedUnderAFingerAreLetGo) {
    // Each removal of every item while the finger is down, then each way the
    // touch can go on: nothing is activated and the menu takes the next touch.
    const std::function<void(CCMenu*)> removals[] = {
        [](CCMenu* menu) { menu->removeAllChildren(); },
        [](CCMenu* menu) { menu->removeAllChildrenWithCleanup(false); },
    };
    CCScene* scene = Run({});
    for (size_t r = 0; r < 2; ++r) {
        for (int ending = 0; ending < 3; ++ending) {  // lifted, moved then lifted, cancelled
            CCMenu* menu = ThreeItems();
            scene->addChild(menu);
            m_pEngine->events.clear();
            const int id = Begin(12, 32);
            ASSERT_EQ(kCCMenuStateTrackingTouch, menu->getState());
            removals[r](menu);
            m_pClock->step();  // the items' last references go with the frame
            if (ending == 0) End(id, 12, 32);
            if (ending == 1) {
                Move(id, 32, 32);
                End(id, 32, 32);
            }
            if (ending == 2) m_view->touchCancel(id, 12, float(kHeight) - 32);
            EXPECT_TRUE(m_pEngine->events.empty()) << r << " " << ending;
            EXPECT_EQ(kCCMenuStateWaiting, menu->getState()) << r << " " << ending;
            menu->addChild(Item(14, 0, 0));
            Tap(32, 32);
            EXPECT_EQ(Events({"tap 14"}), m_pEngine->events) << r << " " << ending;
            menu->removeFromParent();
        }
    }
}

TEST_F(MenuTest, ColumnsAndRowsOfItems) {
    CCEGLView::sharedOpenGLView()->setDesignResolutionSize(640, 960, kResolutionExactFit);
    CCMenu* menu = CCMenu::create();
    for (int i = 0; i < 3; ++i) {
        CCMenuItem* item = CCMenuItem::create();
        item->setContentSize(CCSize(30, 40));
        menu->addChild(item);
    }
    auto at = [&](int i) { return static_cast<CCNode*>(menu->getChildren()->objectAtIndex(i))->getPosition(); };
    struct Case {
        const char* what;
        std::function<void()> align;
        CCPoint expected[3];
    } cases[] = {
        {"vertical", [&] { menu->alignItemsVertically(); }, {CCPoint(0, 45), CCPoint(0, 0), CCPoint(0, -45)}},
        {"horizontal",
         [&] { menu->alignItemsHorizontallyWithPadding(10); },
         {CCPoint(-40, 0), CCPoint(0, 0), CCPoint(40, 0)}},
        {"in columns 2, 1",
         [&] {
             menu->alignItemsInColumnsWithArray(Counts({2, 1}));
         },
         {CCPoint(640 / 3.0f - 320, 22), CCPoint(1280 / 3.0f - 320, 22), CCPoint(0, -23)}},
        {"in rows 2, 1",
         [&] {
             menu->alignItemsInRowsWithArray(Counts({2, 1}));
         },
         {CCPoint(-20, -395), CCPoint(-20, -445), CCPoint(15, -440)}},
    };
    for (const Case& c : cases) {
        c.align();
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(c.expected[i].x, at(i).x, 1e-3) << c.what << " " << i;
            EXPECT_NEAR(c.expected[i].y, at(i).y, 1e-3) << c.what << " " << i;
        }
    }
    // Two items of height 40: 22.5 and -22.5.
    CCMenu* two = CCMenu::create();
    for (int i = 0; i < 2; ++i) {
        CCMenuItem* item = CCMenuItem::create();
        item->setContentSize(CCSize(10, 40));
        two->addChild(item);
    }
    two->alignItemsVertically();
    EXPECT_FLOAT_EQ(22.5f, static_cast<CCNode*>(two->getChildren()->objectAtIndex(0))->getPositionY());
    EXPECT_FLOAT_EQ(-22.5f, static_cast<CCNode*>(two->getChildren()->objectAtIndex(1))->getPositionY());

    // Counts that cover fewer items than there are: the rest stay where they were.
    for (auto align : {&CCMenu::alignItemsInColumnsWithArray, &CCMenu::alignItemsInRowsWithArray}) {
        for (int i = 0; i < 3; ++i)
            static_cast<CCNode*>(menu->getChildren()->objectAtIndex(i))->setPosition(CCPoint(7, 7));
        rztest::StdoutCapture capture;
        (menu->*align)(Counts({1}));
        EXPECT_NE(std::string::npos, capture.Take().find("cover 1 of 3 items"));
        EXPECT_TRUE(at(1).equals(CCPoint(7, 7)));
        EXPECT_TRUE(at(2).equals(CCPoint(7, 7)));
        (menu->*align)(Counts({}));
        (menu->*align)(Counts({5}));  // one open column or row: no read past the counts
    }
}

}  // namespace
