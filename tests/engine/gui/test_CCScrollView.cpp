// The scroll view: the move threshold in inches, bounds with and without bouncing,
// the fling frame by frame, the pinch held at scale 1, the finger limit, the
// scissor of nested views, and the script handler map.
#include <cmath>

#include "ScrollFixtures.h"
#include "actions/CCActionMove.h"
#include "platform/CCDevice.h"
#include "platform/CCHostConfig.h"

using namespace e2d;
using namespace e2d::extension;

namespace {

class ScrollViewTest : public rztest::ScrollTest {
protected:
    void TearDown() override {
        CCHost::resetConfig();
        CCDevice::purgeCachedDPI();
        rztest::ScrollTest::TearDown();
    }

    // A view of w x h at (x, y) over a container of cw x ch, running in a scene.
    CCScrollView* View(float x, float y, float w, float h, float cw, float ch) {
        CCScrollView* view = CCScrollView::create(CCSize(w, h));
        view->setPosition(CCPoint(x, y));
        view->setContentSize(CCSize(cw, ch));
        view->setDelegate(&m_recorder);
        Show(view);
        return view;
    }
    static float OffsetY(CCScrollView* view) { return view->getContentOffset().y; }

    rztest::ScrollRecorder m_recorder;
};

TEST_F(ScrollViewTest, MoveThresholdInInchesOfTheScreen) {
    struct Case {
        float design;  // design size on the 64-pixel frame: the GL view's scale
        int idiom;
        float screenScale;
        float below;  // a step that stays under 0.04375 inch
        float pass;   // the first step past it
    };
    // 0.04375 inch is 7.13 points at 163 dpi and scale 1, 3.57 at scale 2, 11.55 at 264 dpi.
    const Case cases[] = {
        {64, kCCIdiomPhone, 1, 7.0f, 7.3f},
        {32, kCCIdiomPhone, 1, 3.5f, 3.7f},
        {64, kCCIdiomPad, 2, 11.4f, 11.7f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.design + c.screenScale);
        CCHostConfig config;
        config.nIdiom = c.idiom;
        config.fScreenScale = c.screenScale;
        CCHost::setConfig(config);
        CCDevice::purgeCachedDPI();
        CCEGLView::sharedOpenGLView()->setDesignResolutionSize(c.design, c.design, kResolutionExactFit);
        CCScrollView* view = View(4, 4, 20, 20, 20, 200);
        view->setDirection(kCCScrollViewDirectionVertical);
        CCTouch* finger = Finger(10, 8);
        ASSERT_TRUE(view->ccTouchBegan(finger, nullptr));
        Place(finger, 10, 8 + c.below);
        view->ccTouchMoved(finger, nullptr);
        EXPECT_FALSE(view->isTouchMoved());
        EXPECT_EQ(0.0f, OffsetY(view));
        Place(finger, 10, 8 + c.pass);
        view->ccTouchMoved(finger, nullptr);
        EXPECT_TRUE(view->isTouchMoved());
        EXPECT_EQ(0.0f, OffsetY(view)) << "the passing step only arms the drag";
        Place(finger, 10, 10 + c.pass);
        view->ccTouchMoved(finger, nullptr);
        EXPECT_NEAR(2.0f, OffsetY(view), kNear);
        view->ccTouchCancelled(finger, nullptr);
        EXPECT_FALSE(view->isDragging());
    }
}

TEST_F(ScrollViewTest, DragThroughTheTouchDispatcher) {
    CCScrollView* view = View(0, 0, 40, 40, 40, 400);
    int id = Begin(20, 5);
    Move(id, 20, 15);  // arms
    Move(id, 20, 25);
    EXPECT_NEAR(10.0f, OffsetY(view), kNear);
    EXPECT_TRUE(view->isDragging());
    End(id, 20, 25);
    EXPECT_FALSE(view->isDragging());
    // Turning touch off ends a drag and forgets its finger.
    CCTouch* finger = Finger(20, 5);
    ASSERT_TRUE(view->ccTouchBegan(finger, nullptr));
    view->setTouchEnabled(false);
    EXPECT_FALSE(view->isDragging());
    view->setTouchEnabled(true);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(view->ccTouchBegan(Finger(20, 5), nullptr)) << i;
    // A hidden view takes no touch.
    view->setVisible(false);
    EXPECT_FALSE(view->ccTouchBegan(Finger(20, 20), nullptr));
    EXPECT_FALSE(view->ccTouchBegan(nullptr, nullptr));
}

TEST_F(ScrollViewTest, ADragEndedWhileHiddenOrOffTheStageIsForgotten) {
    // A drag under way; then the view is hidden (the finger lifts or is cancelled
    // meanwhile) or taken off the stage and put back. Afterwards a new finger drags.
    enum Break { kHiddenLift, kHiddenCancel, kOffStage };
    for (Break b : {kHiddenLift, kHiddenCancel, kOffStage}) {
        SCOPED_TRACE(b);
        CCScrollView* view = View(0, 0, 40, 40, 40, 400);
        int id = Begin(20, 5);
        Move(id, 20, 15);  // arms
        Move(id, 20, 25);
        ASSERT_TRUE(view->isTouchMoved());
        CCNode* stage = view->getParent();
        if (b == kOffStage) {
            view->retain();
            view->removeFromParent();
            stage->addChild(view);
            view->release();
            End(id, 20, 25);  // the view, taken off meanwhile, never hears this lift
        } else {
            view->setVisible(false);
            if (b == kHiddenLift) End(id, 20, 25);
            else m_view->touchCancel(id, 20, float(kHeight) - 25);
            view->setVisible(true);
        }
        EXPECT_FALSE(view->isDragging());
        EXPECT_FALSE(view->isTouchMoved());
        const float before = OffsetY(view);
        int next = Begin(20, 5);
        Move(next, 20, 15);
        Move(next, 20, 25);
        EXPECT_NEAR(before + 10.0f, OffsetY(view), kNear);
        End(next, 20, 25);
    }
}

TEST_F(ScrollViewTest, WithoutBouncingOffsetsStayWithinBounds) {
    CCScrollView* view = View(0, 0, 20, 20, 20, 200);
    view->setBounceable(false);
    EXPECT_TRUE(view->minContainerOffset().equals(CCPoint(0, -180)));
    struct Case {
        CCPoint asked, got;
    };
    const Case cases[] = {
        {CCPoint(5, 5), CCPoint(0, 0)},
        {CCPoint(-3, -500), CCPoint(0, -180)},
        {CCPoint(0, -50), CCPoint(0, -50)},
        {CCPoint(0, -180), CCPoint(0, -180)},
    };
    for (const Case& c : cases) {
        view->setContentOffset(c.asked);
        EXPECT_TRUE(view->getContentOffset().equals(c.got)) << c.asked.x << "," << c.asked.y;
    }
    // A drag past the top edge leaves the container exactly on it.
    view->setContentOffset(CCPoint(0, -5));
    CCTouch* finger = Finger(10, 2);
    ASSERT_TRUE(view->ccTouchBegan(finger, nullptr));
    Place(finger, 10, 10);
    view->ccTouchMoved(finger, nullptr);
    Place(finger, 10, 19);
    view->ccTouchMoved(finger, nullptr);
    EXPECT_TRUE(view->getContentOffset().equals(CCPoint(0, 0)));
    // Content narrower than the view has its offsets' bounds crossed: the lower one holds.
    view->setContentSize(CCSize(10, 10));
    view->setContentOffset(CCPoint(-4, -4));
    EXPECT_TRUE(view->getContentOffset().equals(CCPoint(10, 10)));
}

TEST_F(ScrollViewTest, FlingDecaysAndStops) {
    struct Case {
        const char* name;
        bool bounceable;
        float startY;      // offset before the drag
        int movingFrames;  // frames the fling moves the content
        float finalY;      // where the content rests
    };
    // The drag's last step is 10 points: the fling moves 10, 9.5, 9.025, ... and
    // stops once a step is at most 1 point (45 steps), or as it passes an edge.
    const float run45 = 10.0f * (1.0f - std::pow(0.95f, 45.0f)) / 0.05f;
    const Case cases[] = {
        {"free", true, -1000, 45, -1000 + 10 + run45},
        // Beyond the top by more than a fifth of the view after 3 steps, then back.
        {"past the edge", true, -30, 3, 0},
        // Without bouncing the container's x already lies on its bound.
        {"bounded", false, -1000, 1, -1000 + 10 + 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCScrollView* view = View(0, 0, 20, 20, 20, 2000);
        view->setDirection(kCCScrollViewDirectionVertical);
        view->setBounceable(c.bounceable);
        view->setContentOffset(CCPoint(0, c.startY));
        CCTouch* finger = Finger(10, 1);
        ASSERT_TRUE(view->ccTouchBegan(finger, nullptr));
        Place(finger, 10, 9);
        view->ccTouchMoved(finger, nullptr);
        Place(finger, 10, 19);
        view->ccTouchMoved(finger, nullptr);
        view->ccTouchEnded(finger, nullptr);
        ASSERT_NEAR(c.startY + 10, OffsetY(view), kNear);
        // The fling's speed: the last step as it came through the projection.
        const float v = OffsetY(view) - c.startY;
        // The scheduler starts a new timer on the frame after it was added.
        const float released = OffsetY(view);
        ASSERT_TRUE(StepUntil([&] { return OffsetY(view) != released; }, 3));
        std::vector<float> path{released, OffsetY(view)};
        for (int i = 0; i < 120; ++i) {
            m_pClock->step();
            path.push_back(OffsetY(view));
        }
        if (c.bounceable && c.finalY == 0) {
            // Three fling steps carried it past 4 points (a fifth of the view) above the top.
            EXPECT_NEAR(c.startY + v * (2 + 0.95f + 0.9025f), path[3], 1e-3);
            EXPECT_GT(path[3], 4.0f);
            // Then the snap: exactly on the edge after 0.08 s (five frames of 1/60 s,
            // and the frame on which the move starts).
            size_t back = 4;
            while (back < path.size() && path[back] != 0.0f) ++back;
            EXPECT_GE(back - 3, 5u);
            EXPECT_LE(back - 3, 6u);
        } else {
            EXPECT_NEAR(path[0] + v, path[1], 1e-3);
            if (c.movingFrames > 1) {
                EXPECT_NEAR(path[1] + v * 0.95f, path[2], 1e-3);
            }
            EXPECT_NE(path[c.movingFrames - 1], path[c.movingFrames]);
            for (size_t i = c.movingFrames + 1; i < path.size(); ++i) ASSERT_EQ(path[c.movingFrames], path[i]) << i;
        }
        EXPECT_NEAR(c.finalY, path.back(), 0.5f);
    }
}

TEST_F(ScrollViewTest, AFlingFromANaNOffsetStopsAndSnapsBack) {
    CCScrollView* view = View(0, 0, 20, 20, 20, 200);
    view->setDirection(kCCScrollViewDirectionVertical);
    CCTouch* finger = Finger(10, 1);
    ASSERT_TRUE(view->ccTouchBegan(finger, nullptr));
    Place(finger, 10, 9);
    view->ccTouchMoved(finger, nullptr);
    Place(finger, 10, 19);
    view->ccTouchMoved(finger, nullptr);
    view->ccTouchEnded(finger, nullptr);
    view->setContentOffset(CCPoint(std::nanf(""), std::nanf("")));
    ASSERT_TRUE(StepUntil([&] { return !std::isnan(OffsetY(view)); }, 30)) << "a NaN offset is never pulled back";
    EXPECT_TRUE(StepUntil([&] { return view->getContentOffset().equals(CCPoint(0, -180)); }, 30));
}

TEST_F(ScrollViewTest, PinchStaysAtScaleOneAndAFourthFingerIsRefused) {
    CCScrollView* view = View(0, 0, 40, 40, 100, 100);
    CCTouch* first = Finger(10, 10);
    CCTouch* second = Finger(20, 20);
    ASSERT_TRUE(view->ccTouchBegan(first, nullptr));
    EXPECT_TRUE(view->isDragging());
    ASSERT_TRUE(view->ccTouchBegan(second, nullptr));
    EXPECT_FALSE(view->isDragging()) << "a second finger turns the drag into a pinch";
    Place(second, 30, 30);
    view->ccTouchMoved(second, nullptr);
    EXPECT_EQ(1, m_recorder.Count("zoom"));
    EXPECT_EQ(1.0f, view->getZoomScale());
    EXPECT_TRUE(view->getContentOffset().equals(CCPoint(0, 0)));
    // A third finger is taken but moves nothing.
    CCTouch* third = Finger(30, 10);
    EXPECT_TRUE(view->ccTouchBegan(third, nullptr));
    m_recorder.events.clear();
    Place(third, 35, 35);
    view->ccTouchMoved(third, nullptr);
    view->ccTouchMoved(second, nullptr);
    EXPECT_TRUE(m_recorder.events.empty());
    EXPECT_FALSE(view->ccTouchBegan(Finger(5, 5), nullptr));
    // Asking for the scale in force tells nobody; a NaN scale is ignored.
    view->setZoomScale(1.0f);
    view->setZoomScale(std::nanf(""));
    EXPECT_TRUE(m_recorder.events.empty());
    EXPECT_EQ(1.0f, view->getZoomScale());
    for (CCTouch* t : {first, second, third}) view->ccTouchEnded(t, nullptr);
    EXPECT_FALSE(view->isDragging());
    EXPECT_TRUE(view->ccTouchBegan(Finger(10, 10), nullptr));
}

TEST_F(ScrollViewTest, AnimatedOffsetArrivesAfterItsDuration) {
    CCScrollView* view = View(0, 0, 20, 20, 20, 200);
    view->setContentOffset(CCPoint(0, -50), true);
    EXPECT_EQ(0.0f, OffsetY(view));
    const double start = m_pClock->now();
    ASSERT_TRUE(StepUntil([&] { return OffsetY(view) == -50.0f; }, 30));
    EXPECT_GE(m_pClock->now() - start, 0.08 - 1e-6);
    EXPECT_LT(m_pClock->now() - start, 0.08 + 2.0 / 60);
    // The end of the move is heard twice in a row.
    m_pClock->step();
    ASSERT_GE(m_recorder.events.size(), 2u);
    EXPECT_EQ("scroll", m_recorder.events.back());
}

TEST_F(ScrollViewTest, PauseHoldsTheContainerAndItsChildrenUntilResume) {
    CCScrollView* view = View(0, 0, 20, 20, 20, 200);
    CCNode* child = CCNode::create();
    view->addChild(child);
    CCNode* grandchild = CCNode::create();
    child->addChild(grandchild);
    view->getContainer()->runAction(CCMoveBy::create(1.0f, CCPoint(0, -100)));
    child->runAction(CCMoveBy::create(1.0f, CCPoint(100, 0)));
    grandchild->runAction(CCMoveBy::create(1.0f, CCPoint(100, 0)));
    m_pClock->step();
    view->pause(nullptr);
    const CCPoint container = view->getContentOffset();
    const CCPoint held = child->getPosition();
    const CCPoint deeper = grandchild->getPosition();
    for (int i = 0; i < 10; ++i) m_pClock->step();
    EXPECT_EQ(container.y, view->getContentOffset().y);
    EXPECT_EQ(held.x, child->getPositionX());
    // Only the direct children of the container are paused.
    EXPECT_GT(grandchild->getPositionX(), deeper.x);
    view->resume(nullptr);
    m_pClock->step();
    m_pClock->step();
    EXPECT_LT(view->getContentOffset().y, container.y);
    EXPECT_GT(child->getPositionX(), held.x);
}

// A script takes the container away from the view (clearing the view's children, or
// making the view again with init), lets it go and draws frames: the view keeps its
// container, so adding, scrolling, dragging and pausing go on working on it.
TEST_F(ScrollViewTest, TheContainerOutlivesItsRemovalFromTheView) {
    enum Loss { kRemoveAll, kRemoveIt, kInitAgain };
    for (Loss loss : {kRemoveAll, kRemoveIt, kInitAgain}) {
        SCOPED_TRACE(loss);
        CCScrollView* view = View(0, 0, 40, 40, 40, 400);
        CCNode* first = view->getContainer();
        if (loss == kRemoveAll) view->removeAllChildrenWithCleanup(false);
        if (loss == kRemoveIt) first->removeFromParentAndCleanup(true);
        if (loss == kInitAgain) view->init();
        // The frames drain the pool: nothing but the view holds the old container now.
        for (int i = 0; i < 3; ++i) m_pClock->step();
        CCNode* container = view->getContainer();
        ASSERT_NE(nullptr, container);
        CCNode* child = CCNode::create();
        view->addChild(child, 1, 7);
        EXPECT_EQ(container, child->getParent());
        view->setContentOffset(CCPoint(0, -30));
        EXPECT_EQ(-30.0f, OffsetY(view));
        int id = Begin(20, 5);
        Move(id, 20, 15);
        Move(id, 20, 25);
        End(id, 20, 25);
        view->pause(nullptr);
        view->resume(nullptr);
        view->setContainer(view->getContainer());
        EXPECT_EQ(container, view->getContainer());
        for (int i = 0; i < 3; ++i) m_pClock->step();
        view->removeFromParent();
    }
}

// The view and the nodes above it never go into its container, also once the container
// is out of the view (where the engine's own loop check cannot see the view): the two
// would hold each other and outlive every script reference (the leak check at exit).
TEST_F(ScrollViewTest, TheViewAndItsParentsStayOutOfItsContainer) {
    CCNode* holder = new CCNode();
    holder->init();
    CCScrollView* view = CCScrollView::create(CCSize(40, 40));
    holder->addChild(view);
    CCNode* container = view->getContainer();
    container->retain();
    view->removeAllChildrenWithCleanup(false);
    view->addChild(view, 440);
    view->addChild(holder, 1, 2);
    EXPECT_EQ(0u, container->getChildrenCount());
    EXPECT_EQ(nullptr, holder->getParent());
    CCNode* child = CCNode::create();
    view->addChild(child, 1, 3);
    EXPECT_EQ(container, child->getParent());
    container->release();
    holder->release();
}

TEST_F(ScrollViewTest, ZoomTweenStaysAtScaleOneButTellsTheDelegate) {
    CCScrollView* view = View(0, 0, 20, 20, 20, 200);
    view->setZoomScaleInDuration(2.0f, 0.1f);
    ASSERT_TRUE(StepUntil([&] { return m_recorder.Count("zoom") >= 2; }, 30));
    EXPECT_EQ(1.0f, view->getZoomScale());
    // No time, or the scale it already has: applied at once, so nothing is heard.
    for (int i = 0; i < 10; ++i) m_pClock->step();
    m_recorder.events.clear();
    view->setZoomScaleInDuration(1.0f, 0.1f);
    view->setZoomScaleInDuration(1.0f, 0.0f);
    for (int i = 0; i < 10; ++i) m_pClock->step();
    EXPECT_EQ(0, m_recorder.Count("zoom"));
    view->setZoomScaleInDuration(3.0f, 0.0f);
    EXPECT_EQ(1, m_recorder.Count("zoom"));
    EXPECT_EQ(1.0f, view->getZoomScale());
}

// Records the scissor state whenever it is drawn.
class ScissorProbe : public CCNode {
public:
    void draw() override {
        CCEGLView* view = CCEGLView::sharedOpenGLView();
        enabled = view->isScissorEnabled();
        box = view->getScissorRect();
        ++draws;
    }
    bool enabled = false;
    CCRect box;
    int draws = 0;
};

TEST_F(ScrollViewTest, NestedViewsClipToTheirIntersection) {
    struct Case {
        CCPoint inner;  // the inner 40 x 40 view's place in the outer one at (0, 0)
        CCRect box;     // the scissor box while the inner view draws
    };
    const Case cases[] = {
        {CCPoint(20, 20), CCRect(20, 20, 20, 20)},
        {CCPoint(-10, 5), CCRect(0, 5, 30, 35)},
        // Apart from the outer view: nothing of the inner one shows.
        {CCPoint(45, 45), CCRect(0, 0, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inner.x);
        CCScrollView* outer = CCScrollView::create(CCSize(40, 40));
        CCScrollView* inner = CCScrollView::create(CCSize(40, 40));
        inner->setPosition(c.inner);
        ScissorProbe* in = new ScissorProbe();
        ScissorProbe* after = new ScissorProbe();
        inner->addChild(in);
        outer->addChild(inner);
        outer->addChild(after, 1);
        in->release();
        after->release();
        Show(outer);
        m_pClock->step();
        ASSERT_GT(in->draws, 0);
        EXPECT_TRUE(in->enabled);
        EXPECT_TRUE(in->box.size.equals(c.box.size)) << in->box.size.width << " x " << in->box.size.height;
        if (c.box.size.width > 0) {
            EXPECT_TRUE(in->box.origin.equals(c.box.origin));
        }
        // Back to the outer view's box after the inner one, and off after the outer one.
        EXPECT_TRUE(after->enabled);
        EXPECT_TRUE(after->box.equals(CCRect(0, 0, 40, 40)));
        EXPECT_FALSE(CCEGLView::sharedOpenGLView()->isScissorEnabled());
    }
}

TEST_F(ScrollViewTest, WorldRectUnderAFlippedParentHasPositiveSize) {
    CCNode* parent = CCNode::create();
    parent->setScaleX(-1.0f);
    parent->setPosition(CCPoint(50, 0));
    CCScrollView* view = CCScrollView::create(CCSize(20, 10));
    view->setPosition(CCPoint(5, 5));
    parent->addChild(view);
    Show(parent);
    CCRect rect = view->getWorldViewRect();
    EXPECT_TRUE(rect.equals(CCRect(25, 5, 20, 10))) << rect.origin.x << " " << rect.size.width;
}

TEST_F(ScrollViewTest, HandlerMapAndNullArguments) {
    CCScrollView* view = View(0, 0, 20, 20, 20, 200);
    EXPECT_EQ(0, view->getScriptHandler(kScrollViewZoom));
    view->registerScriptHandler(11, kScrollViewScroll);
    view->registerScriptHandler(12, kScrollViewScroll);
    EXPECT_EQ(12, view->getScriptHandler(kScrollViewScroll));
    view->unregisterScriptHandler(kScrollViewScroll);
    view->unregisterScriptHandler(kScrollViewScroll);
    EXPECT_EQ(0, view->getScriptHandler(kScrollViewScroll));
    EXPECT_FALSE(view->isNodeVisible(nullptr));
    CCNode* child = CCNode::create();
    child->setContentSize(CCSize(5, 5));
    view->addChild(child);
    EXPECT_EQ(view->getContainer(), child->getParent());
    EXPECT_TRUE(view->isNodeVisible(child));
    child->setPosition(CCPoint(0, 100));
    EXPECT_FALSE(view->isNodeVisible(child));
    // The content size is the container's; a null container is ignored.
    view->setContainer(nullptr);
    view->getContainer()->setContentSize(CCSize(7, 9));
    EXPECT_TRUE(view->getContentSize().equals(CCSize(7, 9)));
    view->ccTouchMoved(nullptr, nullptr);
    view->ccTouchEnded(nullptr, nullptr);
    view->ccTouchCancelled(nullptr, nullptr);
}

}  // namespace
