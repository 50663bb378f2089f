// CCGLSurfaceView: text input, keyboard notifications and touches, from the window
// or injected, handed to the input-method dispatcher and the GL view.
#include <algorithm>
#include <cstring>

#include "director/CCDirector.h"
#include "input/CCIMEDispatcher.h"
#include "input/CCKeypadDispatcher.h"
#include "platform/CCEGLView.h"
#include "platform/CCGLSurfaceView.h"

namespace e2d {

namespace {
// Height of the caret line under the keyboard's top edge, in points.
constexpr float kCaretFontSize = 12.0f;
}  // namespace

// ----- text input -----

bool CCGLSurfaceView::canBecomeFirstResponder() {
    // Asking whether the view can take the keyboard drops any half-composed marked text first, and
    // the answer is no while m_bIsUseUITextField is set.
    m_bHasMarkedText = false;
    m_strMarkedText.clear();
    return !m_bIsUseUITextField;
}

// Committed text replaces any marked text, so the composition is cleared even when text is null.
void CCGLSurfaceView::insertText(const char* text) {
    m_bHasMarkedText = false;
    m_strMarkedText.clear();
    if (!text) return;
    CCIMEDispatcher::sharedDispatcher()->dispatchInsertText(text, static_cast<int>(strlen(text)));
}

// Only the back and menu keys are dispatched; every other key reports false, meaning not handled.
bool CCGLSurfaceView::keypadKey(int nKey) {
    if (nKey != kTypeBackClicked && nKey != kTypeMenuClicked) return false;
    // With no director yet there is no keypad dispatcher, so sharedDirector is reached only once
    // one exists.
    if (!CCDirector::hasSharedDirector()) return false;
    CCKeypadDispatcher* pDispatcher = CCDirector::sharedDirector()->getKeypadDispatcher();
    return pDispatcher && pDispatcher->dispatchKeypadMSG(static_cast<ccKeypadMSGType>(nKey));
}

void CCGLSurfaceView::deleteBackward() {
    m_bHasMarkedText = false;
    m_strMarkedText.clear();
    CCIMEDispatcher::sharedDispatcher()->dispatchDeleteBackward();
}

void CCGLSurfaceView::setMarkedText(const char* text) {
    m_bHasMarkedText = text != nullptr;
    m_strMarkedText = text ? text : "";
}

// Commits the marked text as if it had been typed. The swap empties the member and the flag is
// cleared before dispatching, so a handler that calls back here sees no marked text and does not
// insert it twice.
void CCGLSurfaceView::unmarkText() {
    if (!m_bHasMarkedText) return;
    std::string text;
    text.swap(m_strMarkedText);
    m_bHasMarkedText = false;
    CCIMEDispatcher::sharedDispatcher()->dispatchInsertText(text.c_str(), static_cast<int>(text.size()));
}

// ----- keyboard rectangles -----

void CCGLSurfaceView::keyboardFramesToDesign(CCRect& beginFrame, CCRect& endFrame, float viewHeight,
                                             const CCEGLViewProtocol& glView) {
    // Flips y from a top-left origin to a bottom-left one: with a view height of 1136, a frame at
    // y 704 with height 432 moves to y 0.
    for (CCRect* frame : {&beginFrame, &endFrame}) {
        frame->origin.y = viewHeight - frame->origin.y - frame->size.height;
    }
    float offset = glView.getViewPortRect().origin.y;
    // A viewport pushed below the surface (negative origin) would leave a gap under the keyboard.
    // The begin frame moves down by the offset, and both heights grow by it so they still reach
    // the view's bottom.
    if (offset < 0.0f) {
        beginFrame.origin.y += offset;
        beginFrame.size.height -= offset;
        endFrame.size.height -= offset;
    }
    // Turns pixels into design units: with scaleX 2, an x of 640 becomes 320.
    float scaleX = 1.0f / glView.getScaleX();
    float scaleY = 1.0f / glView.getScaleY();
    for (CCRect* frame : {&beginFrame, &endFrame}) {
        frame->setRect(frame->origin.x * scaleX, frame->origin.y * scaleY, frame->size.width * scaleX,
                       frame->size.height * scaleY);
    }
}

// Converts the frames into design units before dispatching, then keeps per-phase state. Will-show
// stores the frames as they arrived, unconverted, because a replay passes them through this method
// and its conversion again.
void CCGLSurfaceView::keyboardNotification(KeyboardPhase phase, const CCRect& beginFrame, const CCRect& endFrame,
                                           float duration) {
    CCIMEKeyboardNotificationInfo info;
    info.begin = beginFrame;
    info.end = endFrame;
    info.duration = duration;
    keyboardFramesToDesign(info.begin, info.end, static_cast<float>(m_nHeight), *CCEGLView::sharedOpenGLView());
    CCIMEDispatcher* dispatcher = CCIMEDispatcher::sharedDispatcher();
    switch (phase) {
        case kKeyboardWillShow:
            m_bHasKeyboardShowNotification = true;
            m_obShowBegin = beginFrame;
            m_obShowEnd = endFrame;
            m_fShowDuration = duration;
            dispatcher->dispatchKeyboardWillShow(info);
            break;
        case kKeyboardDidShow:
            dispatcher->dispatchKeyboardDidShow(info);
            // The caret rect takes the keyboard's end-frame x and width, and its height is zeroed.
            // Did-hide resets it to CCRectZero.
            m_obCaretRect = info.end;
            m_obCaretRect.origin.y =
                static_cast<float>(m_nHeight) - (info.end.origin.y + info.end.size.height + kCaretFontSize);
            m_obCaretRect.size.height = 0;
            m_bKeyboardShown = true;
            break;
        case kKeyboardWillHide: dispatcher->dispatchKeyboardWillHide(info); break;
        case kKeyboardDidHide:
            m_obCaretRect = CCRectZero;
            dispatcher->dispatchKeyboardDidHide(info);
            m_bKeyboardShown = false;
            break;
    }
}

// The duration is ignored, and negative distances count as 0. The frame is rebuilt from
// m_obOriginalRect each time, so repeated moves do not add up: distance 100 at scaleY 2 places it
// 200 pixels above the original.
void CCGLSurfaceView::doAnimationWhenKeyboardMoveWithDuration(float, float distance) {
    float pixels = std::max(distance, 0.0f) * CCEGLView::sharedOpenGLView()->getScaleY();
    m_obFrame = m_obOriginalRect;
    m_obFrame.origin.y -= pixels;  // up, in a frame whose origin is the top left
    // The viewport is reapplied so the director's drawing follows the moved frame.
    if (CCDirector::hasSharedDirector()) CCDirector::sharedDirector()->setViewport();
}

// Another field being clicked while the keyboard is up replays the last will-show with its stored
// frames and duration. Nothing happens if no will-show has arrived yet.
void CCGLSurfaceView::doAnimationWhenAnotherEditBeClicked() {
    if (!m_bHasKeyboardShowNotification) return;
    // Local copies are passed because keyboardNotification writes m_obShowBegin and m_obShowEnd
    // from its arguments.
    CCRect begin = m_obShowBegin;
    CCRect end = m_obShowEnd;
    keyboardNotification(kKeyboardWillShow, begin, end, m_fShowDuration);
}

// ----- touches -----

void CCGLSurfaceView::handleTouches(TouchPhase phase, int count, const int ids[], const float xs[], const float ys[]) {
    // A negative count becomes 0, and counts above kCCMaxTouchesPerEvent are cut, so the fixed
    // arrays below cannot overflow. Touches past the cap are dropped.
    int n = std::min(std::max(count, 0), kCCMaxTouchesPerEvent);
    int idCopy[kCCMaxTouchesPerEvent];
    float xCopy[kCCMaxTouchesPerEvent];
    float yCopy[kCCMaxTouchesPerEvent];
    // The touches are copied so that adding the lift never alters the caller's arrays.
    std::copy(ids, ids + n, idCopy);
    std::copy(xs, xs + n, xCopy);
    std::copy(ys, ys + n, yCopy);
    // A finger on the surface touches the frame where the frame now is.
    for (int i = 0; i < n; ++i) yCopy[i] += getLift();
    CCEGLView* glView = CCEGLView::sharedOpenGLView();
    switch (phase) {
        case kTouchBegan: glView->handleTouchesBegin(n, idCopy, xCopy, yCopy); break;
        case kTouchMoved: glView->handleTouchesMove(n, idCopy, xCopy, yCopy); break;
        case kTouchEnded: glView->handleTouchesEnd(n, idCopy, xCopy, yCopy); break;
        case kTouchCancelled: glView->handleTouchesCancel(n, idCopy, xCopy, yCopy); break;
    }
}

// Each begin gets the next id from a counter. The caller passes that id back to touchMove,
// touchEnd or touchCancel for the same finger.
int CCGLSurfaceView::touchBegin(float x, float y) {
    int id = m_nNextTouchId++;
    handleTouches(kTouchBegan, 1, &id, &x, &y);
    return id;
}

void CCGLSurfaceView::touchMove(int id, float x, float y) { handleTouches(kTouchMoved, 1, &id, &x, &y); }

void CCGLSurfaceView::touchEnd(int id, float x, float y) { handleTouches(kTouchEnded, 1, &id, &x, &y); }

void CCGLSurfaceView::touchCancel(int id, float x, float y) { handleTouches(kTouchCancelled, 1, &id, &x, &y); }

}  // namespace e2d
