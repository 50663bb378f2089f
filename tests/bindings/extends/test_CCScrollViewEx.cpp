// The framework's scroll view: the drag without threshold and with damping, the
// range of a drag beyond the ends, the fling stopping on an end, the scroll bar's
// size and travel, clipping nested in an enclosing view, and construction details.
#include <functional>

#include "ExtendsFixtures.h"
#include "extends/CCScrollViewEx.h"
#include "gui/CCControlButton.h"
#include "gui/CCScale9Sprite.h"
#include "input/CCTouchDispatcher.h"
#include "input/CCTouchHandler.h"
#include "layers/CCLayerColor.h"

using namespace e2d;
using namespace e2d::extension;
using rztest::MoveTouch;
using rztest::TouchAt;

namespace {

class ScrollViewExTest : public rztest::FlatSceneTest {
protected:
    // A vertical view of 40 x 40 at (0, 0) over content 40 x 120, in a running scene.
    CCScrollViewEx* Tall() {
        CCScrollViewEx* view = CCScrollViewEx::create(CCSize(40, 40));
        view->setDirection(kCCScrollViewExDirectionVertical);
        view->setContentSize(CCSize(40, 120));
        Run({view});
        return view;
    }
    static float Y(CCScrollViewEx* view) { return view->getContainer()->getPositionY(); }
    static CCLayerColor* Solid(const ccColor4B& c, float w, float h, float x = 0, float y = 0) {
        CCLayerColor* layer = CCLayerColor::create(c, w, h);
        layer->setPosition(CCPoint(x, y));
        return layer;
    }
};

TEST_F(ScrollViewExTest, ConstructionTagSizesAndTouchRegistration) {
    CCScrollViewEx* view = CCScrollViewEx::create(CCSize(40, 30));
    ASSERT_NE(nullptr, view);
    EXPECT_EQ(kExtendedScrollViewTag, view->getTag());
    EXPECT_EQ(kCCScrollViewExDirectionBoth, view->getDirection());
    EXPECT_TRUE(view->isBounceable());
    EXPECT_TRUE(view->isClippingToBounds());
    view->setContentSize(CCSize(100, 200));
    // The content is the container's; the node itself keeps the view's size.
    EXPECT_TRUE(view->getContentSize().equals(CCSize(100, 200)));
    EXPECT_TRUE(static_cast<CCNode*>(view)->getContentSize().equals(CCSize(40, 30)));
    EXPECT_TRUE(view->minContainerOffset().equals(CCPoint(-60, -170)));
    Run({view});
    CCTouchHandler* handler = m_pDirector->getTouchDispatcher()->findHandler(view);
    ASSERT_NE(nullptr, handler);
    EXPECT_EQ(0, handler->getPriority());
    EXPECT_TRUE(CCScrollViewEx::create()->getViewSize().equals(CCSize(200, 200)));
    // A view never initialised takes every operation without effect.
    CCScrollViewEx* blank = new CCScrollViewEx();
    CCTouch* touch = TouchAt(1, 5, 5);
    blank->setContentOffset(CCPoint(1, 1));
    blank->setContentOffset(CCPoint(1, 1), true);
    blank->setZoomScale(2);
    blank->setContentSize(CCSize(5, 5));
    blank->setScrollBar(CCScale9Sprite::create(), CCScale9Sprite::create());
    blank->pause(nullptr);
    blank->resume(nullptr);
    EXPECT_FALSE(blank->ccTouchBegan(touch, nullptr));
    blank->ccTouchMoved(touch, nullptr);
    blank->ccTouchEnded(touch, nullptr);
    blank->ccTouchCancelled(touch, nullptr);
    blank->setTouchEnabled(false);
    delete blank;
    // NULL touches and nodes are refused.
    EXPECT_FALSE(view->ccTouchBegan(nullptr, nullptr));
    view->ccTouchMoved(nullptr, nullptr);
    view->ccTouchEnded(nullptr, nullptr);
    view->ccTouchCancelled(nullptr, nullptr);
    EXPECT_FALSE(view->isNodeVisible(nullptr));
    // A NULL container is ignored.
    CCNode* container = view->getContainer();
    view->setContainer(nullptr);
    EXPECT_EQ(container, view->getContainer());
}

TEST_F(ScrollViewExTest, DragMovesAtOnceWithDampingBeyondTheEnds) {
    CCScrollViewEx* view = Tall();
    view->setContentOffset(CCPoint(0, -40));
    CCTouch* touch = TouchAt(1, 20, 20);
    ASSERT_TRUE(view->ccTouchBegan(touch, nullptr));
    struct Step {
        float dy;        // finger movement
        float expected;  // container y afterwards
    } steps[] = {
        {0.05f, -40 + 0.05f * 1.05f},              // no threshold, no arming step: inside at 1.05
        {0.03f, -40 + 0.05f * 1.05f},              // shorter than 0.04 points: nothing
        {39, -40 + (0.05f + 0.03f + 39) * 1.05f},  // the 0.03 counts with the next move
    };
    for (int i = 0; i < 3; ++i) {
        MoveTouch(touch, 20, touch->getLocation().y + steps[i].dy);
        view->ccTouchMoved(touch, nullptr);
        EXPECT_NEAR(steps[i].expected, Y(view), 1e-3) << i;
    }
    EXPECT_TRUE(view->isTouchMoved());
    // Above 0 the content follows at 0.2 of the finger.
    const float y0 = Y(view);
    ASSERT_GT(y0, 0.0f);
    MoveTouch(touch, 20, touch->getLocation().y + 10);
    view->ccTouchMoved(touch, nullptr);
    EXPECT_NEAR(y0 + 2, Y(view), 1e-3);
    // At most a whole view beyond the end.
    MoveTouch(touch, 20, touch->getLocation().y + 1000);
    view->ccTouchMoved(touch, nullptr);
    EXPECT_FLOAT_EQ(40, Y(view));
    // Beyond the other end the same damping, down to a view below the top offset.
    view->ccTouchCancelled(touch, nullptr);
    view->setContentOffset(CCPoint(0, -90));
    touch = TouchAt(2, 20, 20);
    ASSERT_TRUE(view->ccTouchBegan(touch, nullptr));
    MoveTouch(touch, 20, 10);
    view->ccTouchMoved(touch, nullptr);
    EXPECT_NEAR(-92, Y(view), 1e-3);
    MoveTouch(touch, 20, -1000);
    view->ccTouchMoved(touch, nullptr);
    EXPECT_FLOAT_EQ(-120, Y(view));
    view->ccTouchEnded(touch, nullptr);
    EXPECT_FALSE(view->isDragging());
}

TEST_F(ScrollViewExTest, FlingStopsExactlyOnTheEnd) {
    struct Case {
        float start, dy;  // offset, finger movement
        float end;        // where the fling leaves the container
    } cases[] = {
        {-75, -4, -80},  // top offset of the content
        {-5, 4, 0},      // bottom
    };
    CCScrollViewEx* view = Tall();
    for (const Case& c : cases) {
        view->setContentOffset(CCPoint(0, c.start));
        CCTouch* touch = TouchAt(1, 20, 20);
        ASSERT_TRUE(view->ccTouchBegan(touch, nullptr));
        MoveTouch(touch, 20, 20 + c.dy);
        view->ccTouchMoved(touch, nullptr);
        view->ccTouchEnded(touch, nullptr);
        for (int frame = 0; frame < 30; ++frame) m_pClock->step();
        EXPECT_FLOAT_EQ(c.end, Y(view)) << c.start;
        EXPECT_FLOAT_EQ(0, view->getContainer()->getPositionX());
    }
}

TEST_F(ScrollViewExTest, ScrollBarIsTheViewsShareAndTravelsTheView) {
    CCScrollViewEx* view = Tall();
    CCScale9Sprite* bar = CCScale9Sprite::create();
    bar->setPreferredSize(CCSize(6, 1));
    CCScale9Sprite* background = CCScale9Sprite::create();
    background->setPreferredSize(CCSize(10, 1));
    view->setScrollBar(bar, background);
    EXPECT_EQ(view->getContainer(), bar->getParent());
    EXPECT_EQ(255, bar->getZOrder());
    EXPECT_TRUE(bar->isVisible());
    EXPECT_TRUE(background->isVisible());
    EXPECT_NEAR(40.0f / 3, bar->getPreferredSize().height, 1e-4);
    EXPECT_TRUE(background->getPreferredSize().equals(CCSize(6, 40)));
    struct Case {
        float offset;     // container y
        float barBottom;  // on screen
    } cases[] = {{0, 0}, {-40, (40 - 40.0f / 3) / 2}, {-80, 40 - 40.0f / 3}};
    for (const Case& c : cases) {
        view->setContentOffset(CCPoint(0, c.offset));
        EXPECT_NEAR(c.barBottom, bar->getPositionY() + c.offset, 1e-3) << c.offset;
        EXPECT_FLOAT_EQ(40, bar->getPositionX());  // right edge on the view's right edge
        EXPECT_FLOAT_EQ(0, background->getPositionY() + c.offset);
    }
    // Content no taller than the view: no bar.
    view->setContentSize(CCSize(40, 40));
    view->layoutScrollBar();
    EXPECT_FALSE(bar->isVisible());
    EXPECT_FALSE(background->isVisible());
    // A new container takes the bars with the old one; setting bars again is safe.
    m_pClock->step();  // the pool no longer holds the bars
    view->setContainer(CCLayer::create());
    CCScale9Sprite* other = CCScale9Sprite::create();
    view->setScrollBar(other, nullptr);
    EXPECT_EQ(view->getContainer(), other->getParent());
    view->setScrollBar(nullptr, nullptr);
    EXPECT_EQ(nullptr, other->getParent());
}

TEST_F(ScrollViewExTest, OffsetsFromCodeAndChildren) {
    CCScrollViewEx* view = Tall();
    CCScale9Sprite* bar = CCScale9Sprite::create();
    bar->setPreferredSize(CCSize(6, 1));
    view->setScrollBar(bar, nullptr);
    // An animated offset reaches its place within 0.08 s and the bar follows.
    view->setContentOffset(CCPoint(0, -80), true);
    EXPECT_FLOAT_EQ(0, Y(view));
    for (int frame = 0; frame < 8; ++frame) m_pClock->step();
    EXPECT_FLOAT_EQ(-80, Y(view));
    EXPECT_NEAR(40 - 40.0f / 3, bar->getPositionY() + Y(view), 1e-3);
    // Without bouncing an offset stays within the content.
    view->setBounceable(false);
    view->setContentOffset(CCPoint(0, 30));
    EXPECT_FLOAT_EQ(0, Y(view));
    view->setContentOffset(CCPoint(0, -500));
    EXPECT_FLOAT_EQ(-80, Y(view));
    // The zoom stays at 1.
    view->setZoomScale(2.0f);
    EXPECT_FLOAT_EQ(1.0f, view->getZoomScale());
    view->setZoomScaleInDuration(3.0f, 0.1f);
    for (int frame = 0; frame < 10; ++frame) m_pClock->step();
    EXPECT_FLOAT_EQ(1.0f, view->getZoomScale());
    // Children go into the container, anchored at their corner, with their z order and tag.
    struct Case {
        int form;  // arguments given
        int z, tag;
    } cases[] = {{1, 0, -1}, {2, 3, -1}, {3, 4, 9}};
    for (const Case& c : cases) {
        CCNode* child = CCNode::create();
        child->setAnchorPoint(CCPoint(0.5f, 0.5f));
        if (c.form == 1) view->addChild(child);
        if (c.form == 2) view->addChild(child, c.z);
        if (c.form == 3) view->addChild(child, c.z, c.tag);
        EXPECT_EQ(view->getContainer(), child->getParent()) << c.form;
        EXPECT_TRUE(child->getAnchorPoint().equals(CCPoint(0, 0))) << c.form;
        EXPECT_EQ(c.z, child->getZOrder()) << c.form;
        EXPECT_EQ(c.tag, child->getTag()) << c.form;
    }
}

// What a script may do to the bars and the container while the view still uses them.
TEST_F(ScrollViewExTest, BarsAndContainerOutliveWhatAScriptDoesToThem) {
    struct Case {
        const char* what;
        std::function<void(CCScrollViewEx*, CCScale9Sprite*, CCScale9Sprite*)> act;
    } cases[] = {
        {"the container cleared",
         [](CCScrollViewEx* v, CCScale9Sprite*, CCScale9Sprite*) {
             v->getContainer()->removeAllChildrenWithCleanup(true);
         }},
        {"the bar removed",
         [](CCScrollViewEx*, CCScale9Sprite* bar, CCScale9Sprite*) { bar->removeFromParentAndCleanup(true); }},
        {"the same bars given again",
         [](CCScrollViewEx* v, CCScale9Sprite* bar, CCScale9Sprite* background) {
             v->setScrollBar(bar, background);
             EXPECT_EQ(v->getContainer(), bar->getParent());
             EXPECT_EQ(v->getContainer(), background->getParent());
         }},
        {"the container given again",
         [](CCScrollViewEx* v, CCScale9Sprite*, CCScale9Sprite*) {
             CCNode* container = v->getContainer();
             v->setContainer(container);
             EXPECT_EQ(container, v->getContainer());
             EXPECT_EQ(v, container->getParent());
         }},
    };
    CCScene* scene = Run({});
    for (const Case& c : cases) {
        CCScrollViewEx* view = CCScrollViewEx::create(CCSize(40, 40));
        view->setDirection(kCCScrollViewExDirectionVertical);
        view->setContentSize(CCSize(40, 120));
        scene->addChild(view);
        CCScale9Sprite* bar = CCScale9Sprite::create();
        bar->setPreferredSize(CCSize(6, 1));
        CCScale9Sprite* background = CCScale9Sprite::create();
        view->setScrollBar(bar, background);
        m_pClock->step();  // only the view's tree holds them now
        c.act(view, bar, background);
        m_pClock->step();
        // An offset, a drag and a fling afterwards.
        view->setContentOffset(CCPoint(0, -20));
        CCTouch* touch = TouchAt(1, 20, 20);
        ASSERT_TRUE(view->ccTouchBegan(touch, nullptr)) << c.what;
        MoveTouch(touch, 20, 24);
        view->ccTouchMoved(touch, nullptr);
        view->ccTouchEnded(touch, nullptr);
        for (int frame = 0; frame < 30; ++frame) m_pClock->step();
        EXPECT_FALSE(view->isDragging()) << c.what;
    }
}

// Outer view 32 x 32 at (0, 0) over red; inside it the inner view of 40 x 40 over
// green, and after the inner view a blue square at (40, 40) in the outer container.
class NestedClippingTest : public ScrollViewExTest {
protected:
    void Draw(const CCPoint& innerPlace, const CCPoint& innerOffset) {
        CCScrollViewEx* outer = CCScrollViewEx::create(CCSize(32, 32));
        outer->setContentSize(CCSize(64, 64));
        outer->addChild(Solid(ccc4(255, 0, 0, 255), 64, 64), -1);
        CCScrollViewEx* inner = CCScrollViewEx::create(CCSize(40, 40));
        inner->setContentSize(CCSize(64, 64));
        inner->addChild(Solid(ccc4(0, 255, 0, 255), 64, 64));
        inner->setContentOffset(innerOffset);
        inner->setPosition(innerPlace);
        outer->addChild(inner, 0);
        outer->addChild(Solid(ccc4(0, 0, 255, 255), 8, 8, 40, 40), 1);
        Run({outer});
    }
};

TEST_F(NestedClippingTest, InnerViewDrawsOnlyInBothViews) {
    Draw(CCPoint(16, 16), CCPoint(0, 0));
    EXPECT_EQ(0xFF0000FFu, PixelAt(8, 8));    // outer only
    EXPECT_EQ(0x00FF00FFu, PixelAt(20, 20));  // both views
    EXPECT_EQ(0x000000FFu, PixelAt(48, 48));  // inner only: not drawn
    // The enclosing box is back for what the outer view draws afterwards.
    EXPECT_EQ(0x000000FFu, PixelAt(44, 44));
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
}

TEST_F(NestedClippingTest, InnerViewApartFromTheOuterDrawsNothing) {
    // The inner view stands at (40, 40); its content reaches back into the outer view.
    Draw(CCPoint(40, 40), CCPoint(-30, -30));
    EXPECT_EQ(0xFF0000FFu, PixelAt(20, 20));
    EXPECT_EQ(0x000000FFu, PixelAt(48, 48));
}

}  // namespace
