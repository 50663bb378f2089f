// CCEditBoxImpl: what an edit box asks of the platform: a text field of its size
// with the box's settings, the keyboard opened and closed, the field kept over the
// box as the box moves, and the view moved out of the keyboard's way.
#pragma once

#include "base/CCGeometry.h"
#include "base/ccTypes.h"
#include "gui/CCEditBox.h"

namespace e2d {
namespace extension {

class CCEditBoxImpl {
public:
    explicit CCEditBoxImpl(CCEditBox* pEditBox) : m_pEditBox(pEditBox) {}
    virtual ~CCEditBoxImpl() {}

    // Makes the text field; false when it cannot be made.
    virtual bool initWithEditSize(const CCSize& size) = 0;
    virtual void setFont(const char* pFontName, int fontSize) = 0;
    virtual void setFontColor(const ccColor3B& color) = 0;
    virtual void setPlaceholderFont(const char* pFontName, int fontSize) = 0;
    virtual void setPlaceholderFontColor(const ccColor3B& color) = 0;
    virtual void setInputMode(EditBoxInputMode inputMode) = 0;
    virtual void setInputFlag(EditBoxInputFlag inputFlag) = 0;
    virtual void setMaxLength(int maxLength) = 0;
    virtual int getMaxLength() = 0;
    virtual void setReturnType(KeyboardReturnType returnType) = 0;
    virtual bool isInEditState() = 0;
    virtual void setText(const char* pText) = 0;
    virtual const char* getText() = 0;
    virtual void setPlaceHolder(const char* pText) = 0;
    // Moves the view up by distance points over duration seconds (down when negative).
    virtual void animateForKeyboard(float duration, float distance) = 0;
    virtual void openKeyboard() = 0;
    virtual void closeKeyboard() = 0;
    virtual void setPosition(const CCPoint& pos) = 0;
    virtual void setVisible(bool visible) = 0;
    virtual void setContentSize(const CCSize& size) = 0;
    virtual void setAnchorPoint(const CCPoint& anchorPoint) = 0;
    virtual void visit() = 0;
    virtual void onEnter() = 0;

    CCEditBox* getCCEditBox() const { return m_pEditBox; }

protected:
    CCEditBox* m_pEditBox;  // the owner, not retained
};

}  // namespace extension
}  // namespace e2d
