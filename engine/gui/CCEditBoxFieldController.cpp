// CCEditBoxFieldController: the field's delegate, the limit on its length, the
// events for the Lua handler, and the hand-over of view moves to the GL view.
#include "gui/CCEditBoxFieldController.h"

#include <string>

#include "director/CCDirector.h"
#include "director/CCScheduler.h"
#include "gui/CCEditBoxImplLinux.h"
#include "platform/CCEGLView.h"
#include "script/CCScriptSupport.h"

namespace e2d {
namespace extension {

namespace {
// The field's inner padding, in points at every side.
constexpr float kFieldPadding = 5.0f;
}  // namespace

CCEditBoxFieldController* CCEditBoxFieldController::create(const CCRect& frame, CCEditBoxImplLinux* pEditBox) {
    // Returns null without a GL view; otherwise the new object carries the caller's reference.
    if (!CCGLSurfaceView::sharedView()) return nullptr;
    return new CCEditBoxFieldController(frame, pEditBox);
}

CCEditBoxFieldController::CCEditBoxFieldController(const CCRect& frame, CCEditBoxImplLinux* pEditBox)
    : m_field(frame), m_pEditBox(pEditBox), m_bEditState(false) {
    m_field.setTextColor(ccc4f(1, 1, 1, 1));
    // A frame 30 pixels high gives a font of 20.
    m_field.setFont("", frame.size.height * 2 / 3);
    // The padding follows the view's horizontal scale: 5 at scale 2 gives 10.
    m_field.setPadding(kFieldPadding * CCEGLView::sharedOpenGLView()->getScaleX());
    m_field.setHidden(true);
    m_field.setReturnKeyType(kCCReturnKeyDefault);
    // The delegate is set last, after the field is configured.
    m_field.setDelegate(this);
}

CCEditBoxFieldController::~CCEditBoxFieldController() { detach(); }

void CCEditBoxFieldController::detach() {
    // At shutdown the director may be gone, so unscheduling happens only when it exists.
    if (CCDirector::hasSharedDirector()) {
        CCScheduler* pScheduler = CCDirector::sharedDirector()->getScheduler();
        pScheduler->unscheduleSelector(schedule_selector(CCEditBoxFieldController::animationSelector), this);
        pScheduler->unscheduleUpdateForTarget(this);
    }
    // Owner and delegate are cleared before the field resigns, so any end-of-editing that
    // resigning brings reaches neither.
    m_pEditBox = nullptr;
    m_field.setDelegate(nullptr);
    m_field.resignFirstResponder();
    m_field.removeFromSuperview();
}

bool CCEditBoxFieldController::fitsLimit(int limit, size_t length, size_t rangeLength, size_t replacementLength) {
    if (limit < 0) return true;
    // Signed arithmetic, so a range longer than the text gives a negative count instead of
    // wrapping; limit 10, length 8, range 2, replacement 4 gives 10 and passes, replacement 5
    // fails.
    const long long left = static_cast<long long>(length) - static_cast<long long>(rangeLength);
    return left + static_cast<long long>(replacementLength) <= limit;
}

// ===== the field and the view =====

void CCEditBoxFieldController::openKeyboard() {
    // Added to the view before it asks for the keyboard.
    m_field.addToView();
    m_field.becomeFirstResponder();
}

void CCEditBoxFieldController::closeKeyboard() {
    m_field.resignFirstResponder();
    m_field.removeFromSuperview();
}

void CCEditBoxFieldController::setPosition(const CCPoint& pos) {
    CCRect frame = m_field.getFrame();
    // Only the origin is replaced; the size stays.
    frame.origin = pos;
    m_field.setFrame(frame);
}

void CCEditBoxFieldController::setContentSize(const CCSize& size) {
    CCRect frame = m_field.getFrame();
    frame.size = size;
    m_field.setFrame(frame);
    // Padding is recomputed from the current scale on every resize.
    m_field.setPadding(kFieldPadding * CCEGLView::sharedOpenGLView()->getScaleX());
}

void CCEditBoxFieldController::doAnimationWhenKeyboardMoveWithDuration(float duration, float distance) {
    if (CCGLSurfaceView* pView = CCGLSurfaceView::sharedView()) {
        pView->doAnimationWhenKeyboardMoveWithDuration(duration, distance);
    }
}

void CCEditBoxFieldController::animationSelector(float) {
    if (CCDirector::hasSharedDirector()) {
        // One-shot: it unschedules itself before replaying the move.
        CCDirector::sharedDirector()->getScheduler()->unscheduleSelector(
            schedule_selector(CCEditBoxFieldController::animationSelector), this);
    }
    if (CCGLSurfaceView* pView = CCGLSurfaceView::sharedView()) pView->doAnimationWhenAnotherEditBeClicked();
}

void CCEditBoxFieldController::update(float) {
    // Nothing happens once editing ended or the owner detached.
    if (m_bEditState && m_pEditBox) m_pEditBox->followBox();
}

void CCEditBoxFieldController::follow(bool bOn) {
    if (!CCDirector::hasSharedDirector()) return;
    CCScheduler* pScheduler = CCDirector::sharedDirector()->getScheduler();
    if (bOn) {
        // Priority 0, not paused, so it runs each frame.
        pScheduler->scheduleUpdateForTarget(this, 0, false);
    } else {
        pScheduler->unscheduleUpdateForTarget(this);
    }
}

// ===== the field's delegate =====

void CCEditBoxFieldController::sendEvent(const char* pszEvent) {
    // No owner, no box or handler 0 sends nothing.
    CCEditBox* pBox = m_pEditBox ? m_pEditBox->getCCEditBox() : nullptr;
    if (!pBox || pBox->getScriptEditBoxHandler() == 0) return;
    CCScriptEngineProtocol* pEngine = CCScriptEngineManager::sharedManager()->getScriptEngine();
    if (!pEngine) return;
    // The handler may take the box out of the scene: it lives to the end of the frame.
    pBox->retain();
    pBox->autorelease();
    pEngine->executeEvent(pBox->getScriptEditBoxHandler(), pszEvent, pBox);
}

bool CCEditBoxFieldController::textFieldShouldBeginEditing(CCTextInputField*) {
    m_bEditState = true;
    // Following starts before the events, so the field tracks the box from the next frame.
    follow(true);
    CCGLSurfaceView* pView = CCGLSurfaceView::sharedView();
    if (pView && pView->isKeyboardShown()) {
        // Another field had the keyboard: its will-show comes again for this box.
        if (CCDirector::hasSharedDirector()) {
            // Deferred through the scheduler; without a director it runs at once.
            CCDirector::sharedDirector()->getScheduler()->scheduleSelector(
                schedule_selector(CCEditBoxFieldController::animationSelector), this, 0, 0, 0, false);
        } else {
            animationSelector(0);
        }
    }
    sendEvent("began");
    return true;
}

bool CCEditBoxFieldController::textFieldShouldEndEditing(CCTextInputField*) {
    m_bEditState = false;
    follow(false);
    // A detached controller reports nothing but still lets editing end.
    if (!m_pEditBox) return true;
    const std::string strText = m_field.getText();
    // The field's text is copied out and handed to the implementation.
    m_pEditBox->setText(strText.c_str());
    sendEvent("ended");
    // "return" follows "ended" on every end of editing, not only on the Return key.
    sendEvent("return");
    // Checked again: the Lua handler may have detached the controller during the events above.
    if (m_pEditBox) m_pEditBox->onEditingEnded();
    return true;
}

bool CCEditBoxFieldController::textFieldShouldReturn(CCTextInputField* pField) {
    // Return only resigns this controller's own field; the ending events are sent from
    // textFieldShouldEndEditing.
    if (pField == &m_field) m_field.resignFirstResponder();
    return false;
}

bool CCEditBoxFieldController::textFieldShouldChangeCharacters(CCTextInputField* pField, const CCTextRange& range,
                                                               const std::string&, size_t replacementUnits) {
    // Detached, every change is allowed.
    if (!m_pEditBox) return true;
    // The field's current length and the range are in the same units as replacementUnits.
    return fitsLimit(m_pEditBox->getMaxLength(), pField->getLength(), range.length, replacementUnits);
}

// Sent for every change the field reports.
void CCEditBoxFieldController::textFieldEditingChanged(CCTextInputField*) { sendEvent("changed"); }

}  // namespace extension
}  // namespace e2d
