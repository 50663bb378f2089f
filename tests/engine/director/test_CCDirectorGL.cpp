// The director with a real offscreen view: the window takes the design size, the
// dispatcher becomes the view's touch delegate, a frame clears, draws the scene and
// swaps, and the director's end closes the view.
#include "../gl/GLTestContext.h"
#include "director/CCDirector.h"
#include "input/CCTouchDispatcher.h"
#include "nodes/CCScene.h"
#include "platform/CCFrameClock.h"

using namespace e2d;

namespace {

// Paints a square of red through a scissored clear while the scene is drawn.
class RedSquare : public CCNode {
public:
    static RedSquare* create() {
        RedSquare* p = new RedSquare();
        p->autorelease();
        return p;
    }
    void draw() override {
        glEnable(GL_SCISSOR_TEST);
        glScissor(10, 20, 8, 8);
        glClearColor(1, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glClearColor(0, 0, 0, 1);
        glDisable(GL_SCISSOR_TEST);
    }
};

class DirectorGLTest : public rztest::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        if (IsSkipped()) return;
        m_pClock = new CCSteppedFrameClock();
        CCFrameClock::setSharedFrameClock(m_pClock);
        m_pView = CCEGLView::sharedOpenGLView();
        m_pView->setDesignResolutionSize(kWidth, kHeight, kResolutionExactFit);
        m_pDirector = CCDirector::sharedDirector();
        m_pDirector->setOpenGLView(m_pView);
    }
    void TearDown() override {
        if (CCDirector::hasSharedDirector()) {
            // The fixture closes the surface view itself.
            CCDirector::sharedDirector()->setOpenGLView(nullptr);
            CCDirector::sharedDirector()->purgeDirector();
        }
        CCFrameClock::setSharedFrameClock(nullptr);
        GLTest::TearDown();
    }

    CCSteppedFrameClock* m_pClock = nullptr;
    CCEGLView* m_pView = nullptr;
    CCDirector* m_pDirector = nullptr;
};

TEST_F(DirectorGLTest, ViewSetsTheWindowAndTakesTheTouches) {
    EXPECT_TRUE(m_pDirector->getWinSize().equals(CCSizeMake(kWidth, kHeight)));
    EXPECT_TRUE(m_pDirector->getVisibleSize().equals(CCSizeMake(kWidth, kHeight)));
    EXPECT_EQ(m_pDirector->getTouchDispatcher(), m_pView->getTouchDelegate());
    EXPECT_TRUE(m_pDirector->getTouchDispatcher()->isDispatchEvents());
}

TEST_F(DirectorGLTest, FrameClearsDrawsTheSceneAndSwaps) {
    CCScene* scene = CCScene::create();
    scene->addChild(RedSquare::create());
    m_pDirector->runWithScene(scene);
    m_pClock->step();
    EXPECT_EQ(0xFF0000FFu, PixelAt(12, 22));
    EXPECT_EQ(0x000000FFu, PixelAt(2, 2));
    EXPECT_EQ(0x000000FFu, PixelAt(12, 30));
}

TEST_F(DirectorGLTest, EndClosesTheView) {
    m_pDirector->runWithScene(CCScene::create());
    m_pClock->step();
    m_pDirector->end();
    m_view.release();  // the view's end destroys the surface view
    m_pClock->step();
    EXPECT_FALSE(CCDirector::hasSharedDirector());
    EXPECT_FALSE(m_pView->isOpenGLReady());
    m_pClock->step();
    EXPECT_FALSE(CCDirector::hasSharedDirector()) << "the clock stopped with the view";
}

// The view never keeps a dispatcher the director has let go of: a replaced one hands
// the view over to its successor, and the director's end takes it away.
TEST_F(DirectorGLTest, ViewFollowsTheDirectorsTouchDispatcher) {
    CCTouchDispatcher* replacement = new CCTouchDispatcher();
    replacement->init();
    m_pDirector->setTouchDispatcher(replacement);
    replacement->release();
    EXPECT_EQ(replacement, m_pView->getTouchDelegate());
    int ids[] = {7};
    float xs[] = {1}, ys[] = {1};
    m_pView->handleTouchesBegin(1, ids, xs, ys);
    m_pView->handleTouchesEnd(1, ids, xs, ys);
    m_pDirector->setOpenGLView(nullptr);
    EXPECT_EQ(nullptr, m_pView->getTouchDelegate()) << "a view the director leaves";
    m_pDirector->setOpenGLView(m_pView);

    m_pDirector->runWithScene(CCScene::create());
    m_pClock->step();
    m_pDirector->end();
    m_view.release();  // the view's end destroys the surface view
    m_pClock->step();
    ASSERT_FALSE(CCDirector::hasSharedDirector());
    EXPECT_EQ(nullptr, m_pView->getTouchDelegate());
    m_pView->handleTouchesBegin(1, ids, xs, ys);
    m_pView->handleTouchesEnd(1, ids, xs, ys);
}

}  // namespace
