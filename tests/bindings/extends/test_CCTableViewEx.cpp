// The paging table view served by a proxy whose hook is a Lua function: the page
// turn by swipe speed (framework clock injected), the axis lock, damping, the capped
// fling stopping on the ends, taps, the opening and closing animation with the
// shield, centring a row, the footer and the scroll bar.
#include <lua.hpp>

#include "../../engine/gl/GLTestContext.h"
#include "CVxUtil.h"
#include "ExtendsFixtures.h"
#include "extends/CCTableViewCellEx.h"
#include "extends/CCTableViewEx.h"
#include "gui/CCControlButton.h"
#include "gui/CCScale9Sprite.h"

using namespace e2d;
using namespace e2d::extension;
using rztest::MoveTouch;
using rztest::TouchAt;

namespace {

unsigned s_uNow = 0;
unsigned FakeNow() { return s_uNow; }

int newCellEx(lua_State* L) {
    CCTableViewCellEx* pCell = CCTableViewCellEx::create();
    toluafix_push_ccobject(L, static_cast<int>(pCell->m_uID), &pCell->m_nLuaID, pCell, "CCTableViewCellEx");
    return 1;
}

// cellIdx(cell): the cell's index.
int cellIdx(lua_State* L) {
    auto* pCell = static_cast<CCTableViewCell*>(tolua_tousertype(L, 1, nullptr));
    lua_pushnumber(L, pCell ? pCell->getIdx() : -1);
    return 1;
}

// A list of `count` cells of 40 x `height`; every event is logged, cells by index.
const char* const kList = R"(
count, height = 20, 10
log = {}
function hook(name, t, a, b)
  if name == 'numberOfCellsInTableView' then return count end
  if name == 'cellSizeForTable' then return CCSize(40, height) end
  if name == 'tableCellAtIndex' then
    if not b then return newCellEx() end
    return
  end
  if name == 'scrollViewDidScroll' then return end
  local line = name
  if name == 'tableCellTouched' or name == 'actionFinish_Open' then line = line .. ' ' .. cellIdx(a) end
  if name == 'tablePageTurn' then line = line .. ' ' .. a end
  log[#log + 1] = line
end
function events() return table.concat(log, ', ') end
)";

class PagingTest : public rztest::LuaSceneTest {
protected:
    void SetUp() override {
        LuaSceneTest::SetUp();
        if (IsSkipped()) return;
        EnsureTableClasses();
        lua_register(L, "newCellEx", newCellEx);
        lua_register(L, "cellIdx", cellIdx);
        Exec(kList);
        s_uNow = 1000;
        VxSetTimeSource(&FakeNow);
    }
    void TearDown() override {
        VxSetTimeSource(nullptr);
        LuaSceneTest::TearDown();
    }
    // A running view of 40 x 40 at (0, 0) over count cells of the height.
    CCTableViewEx* List(int count, float height) {
        Exec("count, height = " + std::to_string(count) + ", " + std::to_string(height));
        CCTableViewProxy* proxy = CCTableViewProxy::create();
        proxy->hook(Handler("hook"));
        CCTableViewEx* view = CCTableViewEx::create(proxy, CCSize(40, 40));
        Show(view);
        Exec("log = {}");
        return view;
    }
    std::string Events() {
        Exec("e = events()");
        return String("e");
    }
    // Runs a scene of the node, in place of the one running.
    void Show(CCNode* node) {
        CCScene* scene = CCScene::create();
        scene->addChild(node);
        if (m_pDirector->getRunningScene()) {
            m_pDirector->replaceScene(scene);
        } else {
            m_pDirector->runWithScene(scene);
        }
        m_pClock->step();
    }
    static float Y(CCTableViewEx* view) { return view->getContainer()->getPositionY(); }
    static float X(CCTableViewEx* view) { return view->getContainer()->getPositionX(); }
    // A finger down at (x, y), moved by each step, lifted: the touch (ended).
    CCTouch* Drag(CCTableViewEx* view, float x, float y, std::initializer_list<CCPoint> steps, bool lift = true) {
        CCTouch* touch = TouchAt(1, x, y);
        EXPECT_TRUE(view->ccTouchBegan(touch, nullptr));
        for (const CCPoint& step : steps) {
            x += step.x;
            y += step.y;
            MoveTouch(touch, x, y);
            view->ccTouchMoved(touch, nullptr);
        }
        if (lift) view->ccTouchEnded(touch, nullptr);
        return touch;
    }
};

TEST_F(PagingTest, Construction) {
    CCTableViewEx* view = List(20, 10);
    EXPECT_EQ(kPagingTableViewTag, view->getTag());
    EXPECT_EQ(kCCScrollViewDirectionBoth, view->getDirection());
    EXPECT_EQ(kCCTableViewFillTopDown, view->getVerticalFillOrder());
    EXPECT_TRUE(view->getContentSize().equals(CCSize(40, 200)));
    EXPECT_FLOAT_EQ(-160, Y(view));  // the top of the list
    for (unsigned int i = 0; i < 4; ++i) EXPECT_NE(nullptr, view->cellAtIndex(i)) << i;
    EXPECT_EQ(nullptr, view->cellAtIndex(5));
    EXPECT_FALSE(view->ccTouchBegan(nullptr, nullptr));
    view->ccTouchMoved(nullptr, nullptr);
    view->ccTouchEnded(nullptr, nullptr);
    view->ccTouchCancelled(nullptr, nullptr);
    ASSERT_NE(nullptr, view->getShield());
    EXPECT_EQ(nullptr, view->getShield()->getParent());
    EXPECT_TRUE(view->getShield()->getContentSize().equals(CCSize(40, 40)));
    rztest::LogHookCapture hook;
    EXPECT_EQ(nullptr, CCTableViewEx::create(nullptr, CCSize(40, 40)));
    EXPECT_EQ(std::vector<std::string>({"Function CCTableViewEx::create() param1 is null, CCTableViewEx create fail"}),
              hook.lines());
}

TEST_F(PagingTest, SwipeSpeedTurnsThePage) {
    CCTableViewEx* view = List(20, 10);
    struct Case {
        float dx;
        unsigned ms;
        const char* events;
    } cases[] = {
        {200, 300, "tablePageTurn -1"},  // 140 / 0.3 x 0.1 = 46.7
        {200, 600, ""},                  // 23.3
        {-200, 300, "tablePageTurn 1"},
        {-60, 150, "tablePageTurn 1"},  // 40
        {30, 100, ""},                  // exactly 30 is not faster
    };
    for (const Case& c : cases) {
        Exec("log = {}");
        s_uNow = 5000;
        CCTouch* touch = Drag(view, 20, 20, {CCPoint(c.dx, 0)}, false);
        s_uNow += c.ms;
        view->ccTouchEnded(touch, nullptr);
        EXPECT_EQ(c.events, Events()) << c.dx << " in " << c.ms;
        view->stopScrolling();
    }
    // A vertical swipe turns nothing.
    Exec("log = {}");
    CCTouch* touch = Drag(view, 20, 20, {CCPoint(1, 30)}, false);
    s_uNow += 10;
    view->ccTouchEnded(touch, nullptr);
    EXPECT_EQ("", Events());
}

TEST_F(PagingTest, FirstMoveLocksAnAxisByItsAngle) {
    struct Case {
        float degrees;
        bool vertical;
    } cases[] = {{45, true}, {20, false}, {31, true}, {-45, true}, {-20, false}};
    for (const Case& c : cases) {
        CCTableViewEx* view = List(20, 10);
        view->setContentOffset(CCPoint(0, -100));
        const float r = c.degrees * 3.14159265f / 180;
        const CCPoint first(5 * std::cos(r), 5 * std::sin(r));
        Drag(view, 20, 20, {first, CCPoint(10, 10)}, false);
        if (c.vertical) {
            EXPECT_FLOAT_EQ(0, X(view)) << c.degrees;
            EXPECT_NEAR(-100 + (first.y + 10) * 1.05f, Y(view), 1e-3) << c.degrees;
        } else {
            EXPECT_NEAR(first.x + 10, X(view), 1e-3) << c.degrees;
            EXPECT_FLOAT_EQ(-100, Y(view)) << c.degrees;
        }
    }
}

TEST_F(PagingTest, DampingBeyondTheEnds) {
    CCTableViewEx* view = List(20, 10);
    struct Case {
        float start, dy, end;
    } cases[] = {
        {-100, 10, -89.5},  // inside: 1.05
        {0, 10, 10.5},      // from the bottom end, still inside when it starts
        {5, 10, 7},         // beyond the bottom: 0.2
        {-165, -10, -167},  // beyond the top
        {-160, -10, -170.5},
    };
    for (const Case& c : cases) {
        view->setContentOffset(CCPoint(0, c.start));
        CCTouch* touch = Drag(view, 20, 20, {CCPoint(0, c.dy)}, false);
        EXPECT_NEAR(c.end, Y(view), 1e-3) << c.start;
        view->ccTouchCancelled(touch, nullptr);
    }
    // At most a whole view beyond an end.
    view->setContentOffset(CCPoint(0, 0));
    CCTouch* touch = Drag(view, 20, 20, {CCPoint(0, 10), CCPoint(0, 1000)}, false);
    EXPECT_FLOAT_EQ(40, Y(view));
    view->ccTouchCancelled(touch, nullptr);
}

TEST_F(PagingTest, FlingIsCappedAndStopsExactlyOnTheEnds) {
    CCTableViewEx* view = List(40, 10);  // content 400, top offset -360
    // A 100-point drag carries 45 points into the first frame of the fling.
    view->setContentOffset(CCPoint(0, -300));
    Drag(view, 20, 20, {CCPoint(0, 100)});
    const float y0 = Y(view);
    EXPECT_NEAR(-300 + 105, y0, 1e-3);
    m_pClock->step();  // a new timer starts on the next frame
    m_pClock->step();
    EXPECT_NEAR(y0 + 45, Y(view), 1e-3);
    for (int frame = 0; frame < 60; ++frame) m_pClock->step();
    EXPECT_FLOAT_EQ(0, Y(view));
    EXPECT_FLOAT_EQ(0, X(view));
    // Towards the top end.
    view->setContentOffset(CCPoint(0, -330));
    Drag(view, 20, 20, {CCPoint(0, -30)});
    for (int frame = 0; frame < 60; ++frame) m_pClock->step();
    EXPECT_FLOAT_EQ(-360, Y(view));
    EXPECT_FLOAT_EQ(0, X(view));
}

TEST_F(PagingTest, TapsReportTheCellUnderTheFingerWithoutHighlight) {
    CCTableViewEx* view = List(20, 10);
    // Rows of 10 in a view 40 high; the finger's window y and the row it is over.
    struct Tap {
        CCTableViewVerticalFillOrder order;
        float offset;
        float y;
        const char* events;
    };
    const Tap taps[] = {
        {kCCTableViewFillTopDown, -160, 35, "tableCellTouched 0"},  // the top of the list: rows 0..3
        {kCCTableViewFillTopDown, -160, 25, "tableCellTouched 1"},
        {kCCTableViewFillTopDown, -160, 5, "tableCellTouched 3"},
        {kCCTableViewFillTopDown, 0, 35, "tableCellTouched 16"},  // the end of the list: rows 16..19
        {kCCTableViewFillTopDown, 0, 5, "tableCellTouched 19"},
        {kCCTableViewFillBottomUp, 0, 15, "tableCellTouched 1"},  // rows 0..3 from the bottom
        {kCCTableViewFillBottomUp, 0, 35, "tableCellTouched 3"},
    };
    for (const Tap& tap : taps) {
        view->setVerticalFillOrder(tap.order);
        view->setContentOffset(CCPoint(0, tap.offset));
        m_pClock->advance(1);
        Exec("log = {}");
        Drag(view, 20, tap.y, {});
        EXPECT_EQ(tap.events, Events()) << tap.offset << " " << tap.y;
    }
    // A move of any length makes it no tap.
    Exec("log = {}");
    Drag(view, 20, 35, {CCPoint(0, 0.01f)});
    EXPECT_EQ("", Events());
}

TEST_F(PagingTest, SecondFingerStopsTheDrag) {
    CCTableViewEx* view = List(20, 10);
    view->setContentOffset(CCPoint(0, -100));
    CCTouch* first = Drag(view, 20, 20, {}, false);
    CCTouch* second = TouchAt(2, 10, 10);
    EXPECT_TRUE(view->ccTouchBegan(second, nullptr));
    EXPECT_FALSE(view->ccTouchBegan(TouchAt(3, 12, 12), nullptr));  // a third is refused
    const float y = Y(view);
    MoveTouch(first, 20, 40);
    view->ccTouchMoved(first, nullptr);
    EXPECT_FLOAT_EQ(y, Y(view));
    view->ccTouchEnded(second, nullptr);
    MoveTouch(first, 20, 50);
    view->ccTouchMoved(first, nullptr);
    EXPECT_GT(Y(view), y);
    // Once the finger moved, a second one is refused.
    EXPECT_FALSE(view->ccTouchBegan(second, nullptr));
    view->ccTouchEnded(first, nullptr);
    // Hidden views take no touch.
    view->getParent()->setVisible(false);
    EXPECT_FALSE(view->ccTouchBegan(TouchAt(4, 20, 20), nullptr));
}

TEST_F(PagingTest, OpeningAndClosingAnimation) {
    // Actions count their time from the frame after they start: at frame n they have
    // run (n - 1) frames.
    const float kFrame = 1.0f / 60;
    CCTableViewEx* view = List(5, 8);  // five cells fill the view
    EXPECT_FLOAT_EQ(0.275f, view->runUIAnimat(true));
    EXPECT_EQ(nullptr, view->getShield()->getParent());
    EXPECT_FLOAT_EQ(140, view->cellAtIndex(0)->getPositionX());
    int frames = 0;
    while (Events().empty() && frames < 100) {
        m_pClock->step();
        ++frames;
    }
    EXPECT_EQ("actionFinish_Open 4", Events());  // the last cell, top-down the lowest
    EXPECT_NEAR(0.275f, (frames - 1) * kFrame, kFrame);
    for (unsigned int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(0, view->cellAtIndex(i)->getPositionX()) << i;

    Exec("log = {}");
    EXPECT_FLOAT_EQ(0.275f, view->runUIAnimat(false));
    EXPECT_EQ(view, view->getShield()->getParent());
    frames = 0;
    while (view->getShield()->getParent() && frames < 100) {
        m_pClock->step();
        ++frames;
        // The first cell is out after base + one delta, the others follow.
        if (frames == 2) {
            EXPECT_EQ("", Events());
        }
    }
    EXPECT_NEAR(0.275f, (frames - 1) * kFrame, kFrame);
    EXPECT_EQ("actionFinish_Close", Events());
    for (unsigned int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(140, view->cellAtIndex(i)->getPositionX()) << i;
}

TEST_F(PagingTest, RefreshClearAndReload) {
    CCTableViewEx* view = List(20, 10);
    Exec(
        "asked = 0\n"
        "local serve = hook\n"
        "hook = function(name, t, i, cell)\n"
        "  if name == 'tableCellAtIndex' then asked = asked + 1 end\n"
        "  return serve(name, t, i, cell)\n"
        "end");
    view->getProxy()->unhook();
    view->getProxy()->hook(Handler("hook"));
    // The script is asked again for each cell in use (four in view and the fifth on its
    // edge), which stay.
    CCTableViewCell* first = view->cellAtIndex(0);
    first->retain();
    view->refreshData();
    EXPECT_EQ(5, Number("asked"));
    EXPECT_EQ(first, view->cellAtIndex(0));
    // Clearing drops every cell.
    view->clearData(false);
    EXPECT_EQ(nullptr, view->cellAtIndex(0));
    EXPECT_EQ(nullptr, first->getParent());
    first->release();
    EXPECT_EQ(nullptr, view->dequeueCell());
    // A reload with reset shows the top and opens: the cells come in from the right.
    view->setContentOffset(CCPoint(0, 0));
    view->reloadData(true);
    EXPECT_FLOAT_EQ(-160, Y(view));
    ASSERT_NE(nullptr, view->cellAtIndex(0));
    EXPECT_FLOAT_EQ(140, view->cellAtIndex(0)->getPositionX());
    // reloadDataAndResetOffset shows the top without the animation.
    for (int frame = 0; frame < 30; ++frame) m_pClock->step();
    view->setContentOffset(CCPoint(0, -50));
    view->reloadDataAndResetOffset();
    EXPECT_FLOAT_EQ(-160, Y(view));
    EXPECT_FLOAT_EQ(0, view->cellAtIndex(0)->getPositionX());
    // A fling stopped by hand goes no further.
    view->setContentOffset(CCPoint(0, -100));
    Drag(view, 20, 20, {CCPoint(0, 20)});
    view->stopScrolling();
    const float y = Y(view);
    for (int frame = 0; frame < 5; ++frame) m_pClock->step();
    EXPECT_FLOAT_EQ(y, Y(view));
}

TEST_F(PagingTest, ViewNeverInitialisedSurvivesEveryOperation) {
    CCTableViewEx* view = new CCTableViewEx();
    CCTouch* touch = TouchAt(1, 5, 5);
    view->reloadData(true);
    view->reloadDataAndResetOffset();
    view->refreshData();
    view->clearData(true);
    EXPECT_FALSE(view->setTableViewOffset(3));
    {
        // Without a container the footer is refused and said so.
        rztest::LogHookCapture hook;
        CCNode* footer = CCNode::create();
        view->addSpecialCell(footer, true);
        EXPECT_EQ(std::vector<std::string>({"CCTableViewEx m_pContainer is null!"}), hook.lines());
        EXPECT_EQ(nullptr, footer->getParent());
    }
    view->clearSpecialCell(true);
    view->setScrollBar(CCScale9Sprite::create(), CCScale9Sprite::create());
    view->setVerticalFillOrder(kCCTableViewFillTopDown);
    EXPECT_FLOAT_EQ(0.15f, view->runUIAnimat(false));
    EXPECT_FALSE(view->ccTouchBegan(touch, nullptr));
    view->ccTouchMoved(touch, nullptr);
    view->ccTouchEnded(touch, nullptr);
    view->ccTouchCancelled(touch, nullptr);
    view->setContentSize(CCSize(10, 10));
    view->scrollViewDidScroll(view);
    view->stopScrolling();
    view->release();
}

TEST_F(PagingTest, CentringARow) {
    CCTableViewEx* view = List(20, 10);  // 4 rows fit, half 2
    struct Case {
        int row;
        bool centred;
        float y;
    } cases[] = {{1, false, -160},        {2, false, -160}, {10, true, 20 - (200 - 100) - 5},
                 {17, true, 20 - 30 - 5}, {18, false, 0},   {25, false, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.centred, view->setTableViewOffset(c.row)) << c.row;
        EXPECT_FLOAT_EQ(c.y, Y(view)) << c.row;
    }
    CCTableViewEx* shortList = List(3, 10);
    EXPECT_FALSE(shortList->setTableViewOffset(2));
    EXPECT_FLOAT_EQ(10, Y(shortList));  // the top of the list
    shortList->setDataSource(nullptr);
    EXPECT_FALSE(shortList->setTableViewOffset(1));
}

TEST_F(PagingTest, FooterBelowTheCells) {
    CCTableViewEx* view = List(20, 10);
    CCNode* footer = CCNode::create();
    footer->setContentSize(CCSize(40, 15));
    view->addSpecialCell(footer, true);
    EXPECT_TRUE(view->getLastItemSize().equals(CCSize(40, 15)));
    EXPECT_EQ(view->getContainer(), footer->getParent());
    EXPECT_TRUE(view->getContentSize().equals(CCSize(40, 215)));
    EXPECT_FLOAT_EQ(205, view->cellAtIndex(0)->getPositionY());  // top-down: the footer takes the bottom
    // Bottom-up: the cells stand on the footer, and those just above it are in use at the bottom.
    view->setVerticalFillOrder(kCCTableViewFillBottomUp);
    view->setContentOffset(CCPoint(0, 0));
    for (unsigned int i = 0; i < 3; ++i) ASSERT_NE(nullptr, view->cellAtIndex(i)) << i;
    EXPECT_FLOAT_EQ(15, view->cellAtIndex(0)->getPositionY());
    EXPECT_EQ(nullptr, view->cellAtIndex(4));
    // Clearing without a reload frees the strip; the content follows at the next reload.
    view->clearSpecialCell(false);
    EXPECT_EQ(nullptr, view->getSpecialCell());
    EXPECT_TRUE(view->getLastItemSize().equals(CCSize(0, 0)));
    EXPECT_TRUE(view->getContentSize().equals(CCSize(40, 215)));
    view->reloadData(false);
    EXPECT_TRUE(view->getContentSize().equals(CCSize(40, 200)));
    // The same footer twice, and a NULL one.
    CCNode* again = CCNode::create();
    view->addSpecialCell(again, false);
    m_pClock->step();  // only the container holds it now
    view->addSpecialCell(again, false);
    EXPECT_EQ(view->getContainer(), again->getParent());
    rztest::LogHookCapture hook;
    view->addSpecialCell(nullptr, false);
    EXPECT_EQ(std::vector<std::string>({"CCTableViewEx addSpecialCell Fail, param is null!"}), hook.lines());
}

TEST_F(PagingTest, ScrollBarSizeAndTravel) {
    CCTableViewEx* view = List(12, 10);  // content three views high
    CCScale9Sprite* bar = CCScale9Sprite::create();
    bar->setPreferredSize(CCSize(6, 1));
    CCScale9Sprite* background = CCScale9Sprite::create();
    background->setPreferredSize(CCSize(10, 1));
    view->setScrollBar(bar, background);
    EXPECT_EQ(view, bar->getParent());
    EXPECT_EQ(255, bar->getZOrder());
    EXPECT_EQ(-1, bar->getTag());
    EXPECT_NEAR(40.0f / 3, bar->getPreferredSize().height, 1e-4);
    EXPECT_TRUE(background->isVisible());
    struct Case {
        float offset, barBottom;
    } cases[] = {{0, 0}, {-40, (40 - 40.0f / 3) / 2}, {-80, 40 - 40.0f / 3}};
    for (const Case& c : cases) {
        view->setContentOffset(CCPoint(0, c.offset));
        EXPECT_NEAR(c.barBottom, bar->getPositionY(), 1e-3) << c.offset;
        EXPECT_FLOAT_EQ(40, bar->getPositionX());
        EXPECT_FLOAT_EQ(40, background->getPositionX());
    }
    // A new container takes the view's children; the bars can still be replaced.
    bar->retain();
    m_pClock->step();
    view->setContainer(CCLayer::create());
    m_pClock->step();
    EXPECT_EQ(nullptr, bar->getParent());
    view->setScrollBar(nullptr, nullptr);
    EXPECT_EQ(1u, bar->retainCount());
    bar->release();
}

TEST_F(PagingTest, TheSameBarGivenAgainStays) {
    CCTableViewEx* view = List(12, 10);
    CCScale9Sprite* bar = CCScale9Sprite::create();
    bar->setPreferredSize(CCSize(6, 1));
    CCScale9Sprite* background = CCScale9Sprite::create();
    view->setScrollBar(bar, background);
    m_pClock->step();  // only the view holds them now
    view->setScrollBar(bar, background);
    EXPECT_EQ(view, bar->getParent());
    EXPECT_EQ(view, background->getParent());
    view->setContentOffset(CCPoint(0, -40));
    EXPECT_NEAR((40 - 40.0f / 3) / 2, bar->getPositionY(), 1e-3);
}

}  // namespace
