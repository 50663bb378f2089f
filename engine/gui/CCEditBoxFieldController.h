// CCEditBoxFieldController: owns the text field of one edit box, is its delegate,
// and reports the editing to the box's implementation and Lua handler.
#pragma once

#include "base/CCObject.h"
#include "platform/CCTextInputField.h"

namespace e2d {
namespace extension {

class CCEditBoxImplLinux;

class CCEditBoxFieldController : public CCObject, public CCTextInputFieldDelegate {
public:
    // +1, the caller releases; a hidden field of the frame (surface pixels) with
    // white text in the system font of frame height x 2/3. Null without a GL view
    // to put the field in.
    static CCEditBoxFieldController* create(const CCRect& frame, CCEditBoxImplLinux* pEditBox);
    ~CCEditBoxFieldController() override;
    // The owner goes: nothing is reported to it any more, the field gives the
    // keyboard up and leaves the view.
    void detach();

    CCTextInputField* getTextField() { return &m_field; }
    bool isEditState() const { return m_bEditState; }

    // Puts the field in the GL view and gives it the keyboard.
    void openKeyboard();
    // Takes the keyboard from the field and the field from the view.
    void closeKeyboard();
    // Moves the field's frame origin (surface pixels), keeping its size.
    void setPosition(const CCPoint& pos);
    // Sets the field's frame size, keeping its origin.
    void setContentSize(const CCSize& size);
    // Hands the move to the GL view.
    void doAnimationWhenKeyboardMoveWithDuration(float duration, float distance);
    // Scheduled for the next frame when editing begins with the keyboard shown:
    // the keyboard's will-show is replayed for this box.
    void animationSelector(float dt);
    // Every frame while editing: the box's implementation keeps the field over the box
    // (or ends the editing when the box is gone from view).
    void update(float dt) override;

    // ===== the field's delegate =====
    bool textFieldShouldBeginEditing(CCTextInputField* pField) override;
    bool textFieldShouldEndEditing(CCTextInputField* pField) override;
    bool textFieldShouldReturn(CCTextInputField* pField) override;
    bool textFieldShouldChangeCharacters(CCTextInputField* pField, const CCTextRange& range,
                                         const std::string& replacement, size_t replacementUnits) override;
    void textFieldEditingChanged(CCTextInputField* pField) override;

    // True when an edit leaving length - rangeLength + replacementLength units keeps
    // within the limit (negative: no limit).
    static bool fitsLimit(int limit, size_t length, size_t rangeLength, size_t replacementLength);

private:
    CCEditBoxFieldController(const CCRect& frame, CCEditBoxImplLinux* pEditBox);
    // The box's Lua handler hears the event, when it has one.
    void sendEvent(const char* pszEvent);
    // Follows the box every frame while editing (on), or no more.
    void follow(bool bOn);

    CCTextInputField m_field;
    CCEditBoxImplLinux* m_pEditBox;  // the owner, not retained; null once detached
    bool m_bEditState;
};

}  // namespace extension
}  // namespace e2d
