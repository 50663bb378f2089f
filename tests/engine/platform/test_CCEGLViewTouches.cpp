// The GL view's touch mapping: one tracked touch, design-point positions, and the
// delegate calls of each phase.
#include <string>
#include <vector>

#include "GLTestContext.h"
#include "base/CCSet.h"
#include "input/CCTouch.h"
#include "input/CCTouchDelegateProtocol.h"

using namespace e2d;
using rztest::GLTest;

namespace {

// Records each delegate call as "phase:count" and the touch positions it carried.
class RecordingDelegate : public EGLTouchDelegate {
public:
    void touchesBegan(CCSet* touches, CCEvent*) override { record("began", touches); }
    void touchesMoved(CCSet* touches, CCEvent*) override { record("moved", touches); }
    void touchesEnded(CCSet* touches, CCEvent*) override { record("ended", touches); }
    void touchesCancelled(CCSet* touches, CCEvent*) override { record("cancelled", touches); }

    std::vector<std::string> calls;
    std::vector<CCPoint> points;
    std::vector<int> touchIds;

private:
    // Logs the phase with its touch count, then each touch's view location and id. An end with no
    // tracked touch logs count 0 and adds no points.
    void record(const char* phase, CCSet* touches) {
        calls.push_back(std::string(phase) + ":" + std::to_string(touches->count()));
        for (CCSetIterator it = touches->begin(); it != touches->end(); ++it) {
            CCTouch* touch = static_cast<CCTouch*>(*it);
            points.push_back(touch->getLocationInView());
            touchIds.push_back(touch->getID());
        }
    }
};

class ViewTouchTest : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        // GLTest may skip when there is no GL context. m_glView then stays null, which is why
        // TearDown checks it.
        if (IsSkipped()) return;
        m_glView = CCEGLView::sharedOpenGLView();
        m_glView->setTouchDelegate(&m_delegate);
    }
    void TearDown() override {
        if (m_glView) m_glView->setTouchDelegate(nullptr);
        GLTest::TearDown();
    }
    // Sends a single-touch event as arrays of length one.
    void Touch(CCGLSurfaceView::TouchPhase phase, int id, float x, float y) {
        m_view->handleTouches(phase, 1, &id, &x, &y);
    }

    CCEGLView* m_glView = nullptr;
    RecordingDelegate m_delegate;
};

}  // namespace

// Only the first finger down (id 7) is tracked. The second finger's began and moved are dropped,
// but its end still calls the delegate with no touches. The four points come from 7's began, moved
// and ended and from 8's later began.
TEST_F(ViewTouchTest, SecondFingerIsIgnoredWhileTheFirstIsDown) {
    Touch(CCGLSurfaceView::kTouchBegan, 7, 10, 20);
    Touch(CCGLSurfaceView::kTouchBegan, 8, 30, 40);  // second finger
    Touch(CCGLSurfaceView::kTouchMoved, 8, 31, 41);
    Touch(CCGLSurfaceView::kTouchMoved, 7, 11, 21);
    Touch(CCGLSurfaceView::kTouchEnded, 8, 32, 42);
    Touch(CCGLSurfaceView::kTouchEnded, 7, 12, 22);
    Touch(CCGLSurfaceView::kTouchBegan, 8, 50, 60);  // after the lift: slot 0 again
    const std::vector<std::string> expected = {"began:1", "moved:1", "ended:0", "ended:1", "began:1"};
    EXPECT_EQ(expected, m_delegate.calls);
    ASSERT_EQ(4u, m_delegate.points.size());
    EXPECT_TRUE(m_delegate.points[1].equals(CCPoint(11, 21)));
    // The delegate sees slot numbers, not the platform ids 7 and 8.
    for (int id : m_delegate.touchIds) EXPECT_EQ(0, id) << "the one slot is slot 0";
    Touch(CCGLSurfaceView::kTouchCancelled, 8, 50, 60);
    EXPECT_EQ("cancelled:1", m_delegate.calls.back());
}

TEST_F(ViewTouchTest, PositionsAreDesignPoints) {
    m_glView->setFrameSize(640, 1136);
    m_glView->setDesignResolutionSize(640, 960, kResolutionNoBorder);
    Touch(CCGLSurfaceView::kTouchBegan, 1, 0, 568);
    ASSERT_EQ(1u, m_delegate.points.size());
    EXPECT_NEAR(58.6667f / 1.18333f, m_delegate.points[0].x, 1e-2f);
    EXPECT_NEAR(480.0f, m_delegate.points[0].y, 1e-2f);
    // Ends the touch so the slot is free again.
    Touch(CCGLSurfaceView::kTouchEnded, 1, 0, 568);
}

TEST_F(ViewTouchTest, UntrackedIdsAndTheTenTouchLimit) {
    // An end for an id that never began still tells the delegate, with no touch.
    Touch(CCGLSurfaceView::kTouchEnded, 99, 1, 1);
    Touch(CCGLSurfaceView::kTouchMoved, 99, 1, 1);  // a move of it tells nothing
    EXPECT_EQ(std::vector<std::string>{"ended:0"}, m_delegate.calls);

    // An event of eleven touches is cut to ten (AddressSanitizer sees any copy
    // past them); the first touch takes the slot.
    int ids[11];
    float xs[11];
    float ys[11];
    for (int i = 0; i < 11; ++i) {
        // Gives ids 100 to 110 and positions 0 to 10.
        ids[i] = 100 + i;
        xs[i] = ys[i] = static_cast<float>(i);
    }
    m_delegate.calls.clear();
    m_view->handleTouches(CCGLSurfaceView::kTouchBegan, 11, ids, xs, ys);
    // Id 100 is among the ten touches kept, so this end releases the tracked touch and reports one
    // touch.
    m_view->handleTouches(CCGLSurfaceView::kTouchEnded, 11, ids, xs, ys);
    const std::vector<std::string> expected = {"began:1", "ended:1"};
    EXPECT_EQ(expected, m_delegate.calls);
}

// touchBegin hands out a new id on each call, so the second injected touch differs from the first
// even though both pass through the same single slot.
TEST_F(ViewTouchTest, InjectedTouchesTakeIdsFromACounter) {
    int first = m_view->touchBegin(5, 5);
    m_view->touchMove(first, 6, 6);
    m_view->touchEnd(first, 7, 7);
    int second = m_view->touchBegin(5, 5);
    m_view->touchCancel(second, 5, 5);
    EXPECT_NE(first, second);
    const std::vector<std::string> expected = {"began:1", "moved:1", "ended:1", "began:1", "cancelled:1"};
    EXPECT_EQ(expected, m_delegate.calls);
}
