// Headless end to end: an application whose ticks run the director's main loop on
// the offscreen view, a scene with a node drawing a solid red rectangle, three
// frames, and the read-back checked pixel by pixel against the viewport maths.
#include "GLTestContext.h"
#include "base/CCString.h"
#include "director/CCDirector.h"
#include "gl/CCGLProgram.h"
#include "nodes/CCNode.h"
#include "nodes/CCScene.h"
#include "platform/CCApplication.h"
#include "platform/CCFrameClock.h"

using namespace e2d;

namespace {

// The rectangle in design points, bottom left to top right.
const CCPoint kRectOrigin(10, 10);
const CCPoint kRectDestination(20, 30);

class RedRectNode : public CCNode {
public:
    static RedRectNode* create() {
        RedRectNode* node = new RedRectNode();
        node->autorelease();
        return node;
    }
    void draw() override { ccDrawSolidRect(kRectOrigin, kRectDestination, ccc4f(1, 0, 0, 1)); }
};

// Counts its ticks; each one runs the default pass of the main loop.
class HeadlessApp : public CCApplication {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
    void tick(double duration) override {
        ++ticks;
        CCApplication::tick(duration);
    }
    int ticks = 0;
};

class HeadlessFrameTest : public rztest::GLTest {
protected:
    // Frame 80 x 120 pixels, design 40 x 80 points, no border: scale 2 on both axes
    // (the larger of 80 / 40 and 120 / 80), viewport (0, -20, 80, 160).
    static constexpr int kFrameW = 80;
    static constexpr int kFrameH = 120;

    void SetUp() override {
        rztest::GLTest::SetUp();
        if (IsSkipped()) return;
        OpenView(kFrameW, kFrameH);
        m_clock = new CCSteppedFrameClock();
        CCFrameClock::setSharedFrameClock(m_clock);
        CCConfiguration::sharedConfiguration()->setObject("engine.gl.projection", CCString::create("2d"));
        CCEGLView* glView = CCEGLView::sharedOpenGLView();
        glView->setDesignResolutionSize(40, 80, kResolutionNoBorder);
        m_director = CCDirector::sharedDirector();
        m_director->setOpenGLView(glView);
    }
    void TearDown() override {
        if (CCDirector::hasSharedDirector()) {
            CCDirector::sharedDirector()->setOpenGLView(nullptr);  // the fixture closes the view
            CCDirector::sharedDirector()->purgeDirector();
        }
        CCFrameClock::setSharedFrameClock(nullptr);
        rztest::GLTest::TearDown();
    }

    HeadlessApp m_app;
    CCSteppedFrameClock* m_clock = nullptr;
    CCDirector* m_director = nullptr;
};

TEST_F(HeadlessFrameTest, RedRectangleLandsWhereTheViewportPutsIt) {
    CCEGLView* glView = CCEGLView::sharedOpenGLView();
    ASSERT_EQ(2.0f, glView->getScaleX());
    ASSERT_EQ(-20.0f, glView->getViewPortRect().origin.y);

    CCScene* scene = CCScene::create();
    scene->addChild(RedRectNode::create());
    m_director->runWithScene(scene);
    for (int frame = 0; frame < 3; ++frame) m_clock->step();
    EXPECT_EQ(3, m_app.ticks);
    EXPECT_EQ(3u, m_director->getTotalFrames());

    // Points to pixels: x = 2 px, y = 2 py - 20 (GL rows from the bottom), so the
    // rectangle covers columns 20 to 39 and GL rows 0 to 39: the bottom 40 rows.
    const int left = static_cast<int>(kRectOrigin.x * 2);
    const int right = static_cast<int>(kRectDestination.x * 2);
    const int glBottom = static_cast<int>(kRectOrigin.y * 2 - 20);
    const int glTop = static_cast<int>(kRectDestination.y * 2 - 20);
    CCGLFrame frame = Frame();
    ASSERT_EQ(kFrameW, frame.width);
    ASSERT_EQ(kFrameH, frame.height);
    int wrong = 0;
    for (int row = 0; row < kFrameH; ++row) {
        int glRow = kFrameH - 1 - row;
        for (int x = 0; x < kFrameW; ++x) {
            bool inside = x >= left && x < right && glRow >= glBottom && glRow < glTop;
            unsigned int expected = inside ? 0xFF0000FFu : 0x000000FFu;
            if (frame.pixel(x, row) != expected && ++wrong <= 5) {
                ADD_FAILURE() << "pixel " << x << "," << row << " is " << std::hex << frame.pixel(x, row);
            }
        }
    }
    EXPECT_EQ(0, wrong);
}

TEST_F(HeadlessFrameTest, UnchangedSceneMakesOnlyItsDrawAndSwapCalls) {
    CCScene* scene = CCScene::create();
    scene->addChild(RedRectNode::create());
    m_director->runWithScene(scene);
    m_clock->step();
    m_clock->step();
    glcount::reset();
    m_clock->step();
    // A frame: the clear, the rectangle's vertex pointer and draw, the swap's flush.
    EXPECT_EQ(1u, glcount::calls("glClear"));
    EXPECT_EQ(1u, glcount::calls("glDrawArrays"));
    EXPECT_EQ(1u, glcount::calls("glFlush"));
    EXPECT_EQ(4u, glcount::total()) << "no program, uniform, blend or attribute call repeats";
}

TEST_F(HeadlessFrameTest, PurgeLetsGoOfThePrimitivesProgram) {
    CCScene* scene = CCScene::create();
    scene->addChild(RedRectNode::create());
    m_director->runWithScene(scene);
    m_clock->step();
    CCGLProgram* program = CCShaderCache::sharedShaderCache()->programForKey(kCCShader_Position_uColor);
    program->retain();
    m_director->setOpenGLView(nullptr);  // the fixture closes the view
    m_director->purgeDirector();
    EXPECT_EQ(1u, program->retainCount()) << "neither the shader cache nor the primitives hold it";
    program->release();
}

}  // namespace
