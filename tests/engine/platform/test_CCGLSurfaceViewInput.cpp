// The platform view as the keyboard's client: committed and marked text, deletions,
// and keyboard rectangles in design points.
#include <string>
#include <vector>

#include "GLTestContext.h"
#include "director/CCDirector.h"
#include "input/CCIMEDelegate.h"
#include "input/CCIMEDispatcher.h"
#include "input/CCKeypadDelegate.h"
#include "input/CCKeypadDispatcher.h"

using namespace e2d;
using rztest::GLTest;

namespace {

// Takes the keyboard and records what reaches it.
class RecordingIME : public CCIMEDelegate {
public:
    // Both answers are yes, so attachWithIME succeeds and detachWithIME can later let go.
    bool canAttachWithIME() override { return true; }
    bool canDetachWithIME() override { return true; }
    void insertText(const char* text, int len) override { events.push_back("insert:" + std::string(text, len)); }
    void deleteBackward() override { events.push_back("delete"); }
    void keyboardWillShow(CCIMEKeyboardNotificationInfo& info) override { record("willShow", info); }
    void keyboardDidShow(CCIMEKeyboardNotificationInfo& info) override { record("didShow", info); }
    void keyboardWillHide(CCIMEKeyboardNotificationInfo& info) override { record("willHide", info); }
    void keyboardDidHide(CCIMEKeyboardNotificationInfo& info) override { record("didHide", info); }

    // Every callback, text and keyboard alike, in the order it arrived.
    std::vector<std::string> events;
    // Filled by keyboard callbacks only, so entry i belongs to the i-th keyboard event, which is
    // not always events[i].
    std::vector<CCIMEKeyboardNotificationInfo> keyboards;

private:
    void record(const char* what, const CCIMEKeyboardNotificationInfo& info) {
        events.push_back(what);
        keyboards.push_back(info);
    }
};

// The no-border scale of a 1136-pixel side over a 960-point one.
constexpr float kScale = 1136.0f / 960.0f;

// Each of the four fields must match within 0.01, because the fractional scales make exact
// equality unreliable; a miss is labelled with the case name.
void ExpectRect(const CCRect& expected, const CCRect& actual, const char* what) {
    EXPECT_NEAR(expected.origin.x, actual.origin.x, 1e-2f) << what;
    EXPECT_NEAR(expected.origin.y, actual.origin.y, 1e-2f) << what;
    EXPECT_NEAR(expected.size.width, actual.size.width, 1e-2f) << what;
    EXPECT_NEAR(expected.size.height, actual.size.height, 1e-2f) << what;
}

}  // namespace

TEST_F(GLTest, SurfaceViewTextGoesToTheKeyboardHolder) {
    RecordingIME ime;
    // The recorder has to hold the keyboard, or the view's inserts and deletions would not reach
    // it.
    ASSERT_TRUE(ime.attachWithIME());

    struct Step {
        const char* marked;    // setMarkedText first, when not null
        const char* inserted;  // then insertText, when not null
        bool unmark;           // else unmarkText when set
        bool remove;           // else deleteBackward when set
    };
    // Each step starts a composition and ends it in its own way: a commit sends only the inserted
    // text, an unmark sends the marked text as it is, and a deletion sends only the delete.
    const Step steps[] = {
        {"ni", "\xE4\xBD\xA0", false, false},  // a composition dropped by the commit
        {"hao", nullptr, true, false},         // a composition committed as it is
        {"x", nullptr, false, true},           // a deletion drops the composition
        {nullptr, "ok", false, false},
    };
    for (const Step& step : steps) {
        if (step.marked) m_view->setMarkedText(step.marked);
        if (step.inserted) {
            m_view->insertText(step.inserted);
        } else if (step.unmark) {
            m_view->unmarkText();
        } else if (step.remove) {
            m_view->deleteBackward();
        }
        // Whichever way a step ends, no composition survives it.
        EXPECT_FALSE(m_view->hasMarkedText());
    }
    m_view->unmarkText();  // nothing marked: nothing sent
    const std::vector<std::string> expected = {"insert:\xE4\xBD\xA0", "insert:hao", "delete", "insert:ok"};
    EXPECT_EQ(expected, ime.events);
    // Detached before the local recorder goes out of scope.
    ime.detachWithIME();
}

TEST_F(GLTest, SurfaceViewFirstResponderFollowsTheKeyboardState) {
    // The view declines to become first responder until the keyboard state is turned on.
    EXPECT_FALSE(m_view->canBecomeFirstResponder());
    CCEGLView::sharedOpenGLView()->setIMEKeyboardState(true);
    m_view->setMarkedText("abc");
    EXPECT_TRUE(m_view->canBecomeFirstResponder());
    EXPECT_FALSE(m_view->hasMarkedText()) << "asking drops the composition";
    CCEGLView::sharedOpenGLView()->setIMEKeyboardState(false);
    EXPECT_FALSE(m_view->isFirstResponder());
}

TEST_F(GLTest, SurfaceViewKeyboardFramesToDesignPoints) {
    struct Case {
        const char* name;
        float frameW, frameH;  // GL view frame (surface pixels)
        float designW, designH;
        ResolutionPolicy policy;
        CCRect beginPx, endPx;  // origin top left
        CCRect begin, end;      // expected, design points, origin bottom left
    };
    // In the first case the begin rect at top-down y 480 flips to 480 - 480 - 216 = -216, fully
    // below the view, and the end at y 264 flips to 480 - 264 - 216 = 0; the second case doubles
    // every pixel value and divides by scale 2, so it lands on the same points.
    const Case cases[] = {
        {"portrait 320 x 480 at scale 1", 320, 480, 320, 480, kResolutionShowAll, CCRect(0, 480, 320, 216),
         CCRect(0, 264, 320, 216), CCRect(0, -216, 320, 216), CCRect(0, 0, 320, 216)},
        {"twice the design size", 640, 960, 320, 480, kResolutionShowAll, CCRect(0, 960, 640, 432),
         CCRect(0, 528, 640, 432), CCRect(0, -216, 320, 216), CCRect(0, 0, 320, 216)},
        // No border on a taller frame: the viewport starts at y = 0, nothing moves.
        {"no border", 640, 1136, 640, 960, kResolutionNoBorder, CCRect(0, 1136, 640, 432), CCRect(0, 704, 640, 432),
         CCRect(0, -432 / kScale, 640 / kScale, 432 / kScale), CCRect(0, 0, 640 / kScale, 432 / kScale)},
        // No border on a wider frame: the viewport's negative y widens both frames.
        {"no border, wide", 1136, 640, 960, 640, kResolutionNoBorder, CCRect(0, 640, 1136, 300),
         CCRect(0, 340, 1136, 300), CCRect(0, (-300 - 58.6667f) / kScale, 960, (300 + 58.6667f) / kScale),
         CCRect(0, 0, 960, (300 + 58.6667f) / kScale)},
    };
    // No border takes the larger ratio, 1136 / 960, about 1.183; on the wide frame the 640-point
    // height becomes about 757.3 pixels at viewport y of about -58.67, and both expected heights
    // add that 58.67 before dividing, e.g. (300 + 58.67) / 1.183 is about 303.1.
    CCEGLView* glView = CCEGLView::sharedOpenGLView();
    for (const Case& c : cases) {
        // The frame size is set first, so the design resolution's scale and viewport are worked
        // out for this case's frame.
        glView->setFrameSize(c.frameW, c.frameH);
        glView->setDesignResolutionSize(c.designW, c.designH, c.policy);
        CCRect begin = c.beginPx;
        CCRect end = c.endPx;
        // Both rects are converted in place, and the frame height is what the top-down to
        // bottom-up flip uses.
        CCGLSurfaceView::keyboardFramesToDesign(begin, end, c.frameH, *glView);
        ExpectRect(c.begin, begin, c.name);
        ExpectRect(c.end, end, c.name);
    }
}

TEST_F(GLTest, SurfaceViewKeyboardNotificationsReachEveryDelegate) {
    CCEGLView* glView = CCEGLView::sharedOpenGLView();
    // The design size equals the frame, so the scale is 1 and pixels equal points.
    glView->setDesignResolutionSize(kWidth, kHeight, kResolutionShowAll);
    // It never attaches, yet every keyboard notification below reaches it.
    RecordingIME ime;
    // Top-down, hidden starts at the bottom edge, just below the view, and shown covers the bottom
    // 20 rows.
    CCRect hidden(0, kHeight, kWidth, 20);
    CCRect shown(0, kHeight - 20, kWidth, 20);
    m_view->keyboardNotification(CCGLSurfaceView::kKeyboardWillShow, hidden, shown, 0.25f);
    // Only did-show marks the keyboard as shown.
    EXPECT_FALSE(m_view->isKeyboardShown());
    m_view->keyboardNotification(CCGLSurfaceView::kKeyboardDidShow, hidden, shown, 0.25f);
    EXPECT_TRUE(m_view->isKeyboardShown());
    EXPECT_EQ(0.0f, m_view->getCaretRect().size.height);
    // The caret has zero height, and its y is kHeight less the 20-row keyboard less a further 12.
    EXPECT_EQ(kHeight - 20.0f - 12.0f, m_view->getCaretRect().origin.y);
    m_view->keyboardNotification(CCGLSurfaceView::kKeyboardWillHide, shown, hidden, 0.25f);
    m_view->keyboardNotification(CCGLSurfaceView::kKeyboardDidHide, shown, hidden, 0.25f);
    EXPECT_FALSE(m_view->isKeyboardShown());
    // After did-hide the caret goes back to the zero rect.
    EXPECT_TRUE(m_view->getCaretRect().equals(CCRectZero));

    const std::vector<std::string> expected = {"willShow", "didShow", "willHide", "didHide"};
    EXPECT_EQ(expected, ime.events);
    ASSERT_EQ(4u, ime.keyboards.size());
    // Bottom-up in points, the will-show end puts the 20-row keyboard at y 0.
    ExpectRect(CCRect(0, 0, kWidth, 20), ime.keyboards[0].end, "will-show end");
    EXPECT_EQ(0.25f, ime.keyboards[0].duration);
    // The did-hide end is the hidden rect, 20 rows below the view at y -20.
    ExpectRect(CCRect(0, -20, kWidth, 20), ime.keyboards[3].end, "did-hide end");
}

TEST_F(GLTest, SurfaceViewMovesForTheKeyboardAndRepeatsItsNotification) {
    CCEGLView* glView = CCEGLView::sharedOpenGLView();
    glView->setDesignResolutionSize(kWidth / 2, kHeight / 2, kResolutionShowAll);  // scale 2
    RecordingIME ime;
    m_view->doAnimationWhenAnotherEditBeClicked();  // no keyboard yet: nothing
    EXPECT_TRUE(ime.events.empty());
    m_view->keyboardNotification(CCGLSurfaceView::kKeyboardWillShow, CCRect(0, kHeight, kWidth, 20),
                                 CCRect(0, kHeight - 20, kWidth, 20), 0.25f);
    // With a will-show on record, this call sends it again with the same frames.
    m_view->doAnimationWhenAnotherEditBeClicked();
    const std::vector<std::string> expected = {"willShow", "willShow"};
    EXPECT_EQ(expected, ime.events);
    ExpectRect(ime.keyboards[0].end, ime.keyboards[1].end, "the same frames again");

    struct Move {
        float distance;
        float frameY;  // pixels, origin top left
    };
    // At scale 2 the frame's y is minus twice the distance, so 10 gives -20 and 3.5 gives -7,
    // while 0 and the negative -5 leave it at 0; the height stays kHeight throughout.
    const Move moves[] = {{10, -20}, {0, 0}, {-5, 0}, {3.5f, -7}};
    for (const Move& m : moves) {
        m_view->doAnimationWhenKeyboardMoveWithDuration(0.3f, m.distance);
        EXPECT_EQ(m.frameY, m_view->getFrame().origin.y) << m.distance;
        EXPECT_EQ(static_cast<float>(kHeight), m_view->getFrame().size.height);
    }
}

// The back and menu keys reach the keypad delegates through the director's dispatcher;
// any other number reaches nobody.
TEST_F(GLTest, SurfaceViewKeypadKeysReachTheKeypadDelegates) {
    struct RecordingKeypad : CCKeypadDelegate {
        void keyBackClicked() override { keys.push_back("back"); }
        void keyMenuClicked() override { keys.push_back("menu"); }
        std::vector<std::string> keys;
    } pad;
    CCKeypadDispatcher* pDispatcher = CCDirector::sharedDirector()->getKeypadDispatcher();
    // With no keypad delegate registered, the key is not taken.
    EXPECT_FALSE(m_view->keypadKey(kTypeBackClicked)) << "no delegate yet";
    pDispatcher->addDelegate(&pad);
    // Only the back and menu codes are taken; 0, 3 and -1 are not taken and record nothing.
    const struct {
        int key;
        bool taken;
    } rows[] = {{kTypeBackClicked, true}, {kTypeMenuClicked, true}, {0, false}, {3, false}, {-1, false}};
    for (const auto& row : rows) EXPECT_EQ(row.taken, m_view->keypadKey(row.key)) << row.key;
    pDispatcher->removeDelegate(&pad);
    EXPECT_EQ((std::vector<std::string>{"back", "menu"}), pad.keys);
    // The shared director reached above is purged so it does not carry into the next test.
    CCDirector::sharedDirector()->purgeDirector();
}
