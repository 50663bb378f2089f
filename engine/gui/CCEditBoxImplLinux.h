// CCEditBoxImplLinux: the edit box's platform side on our text field. It owns the
// two labels that show the text (or its dots) and the placeholder while the box
// is not edited, maps the box's settings onto the field, and keeps the field over
// the box in surface pixels through the GL view's scale and viewport: placed from
// the box's world transform when the keyboard opens and every frame while editing.
#pragma once

#include "gui/CCEditBoxImpl.h"

namespace e2d {

class CCLabelTTF;

namespace extension {

class CCEditBoxFieldController;

class CCEditBoxImplLinux : public CCEditBoxImpl {
public:
    // The labels sit this far right of the box's left edge, and are cut at the box
    // width less twice this.
    static constexpr float kLabelPadding = 5.0f;
    static constexpr int kLabelZOrder = 9999;

    explicit CCEditBoxImplLinux(CCEditBox* pEditBox);
    ~CCEditBoxImplLinux() override;

    bool initWithEditSize(const CCSize& size) override;
    void setFont(const char* pFontName, int fontSize) override;
    void setFontColor(const ccColor3B& color) override;
    void setPlaceholderFont(const char*, int) override {}
    void setPlaceholderFontColor(const ccColor3B& color) override;
    void setInputMode(EditBoxInputMode inputMode) override;
    void setInputFlag(EditBoxInputFlag inputFlag) override;
    void setMaxLength(int maxLength) override { m_nMaxTextLength = maxLength; }
    int getMaxLength() override { return m_nMaxTextLength; }
    void setReturnType(KeyboardReturnType returnType) override;
    bool isInEditState() override;
    // Bytes that are not UTF-8 leave the field empty.
    void setText(const char* pText) override;
    const char* getText() override;
    void setPlaceHolder(const char* pText) override;
    void animateForKeyboard(float duration, float distance) override;
    void openKeyboard() override;
    void closeKeyboard() override;
    void setPosition(const CCPoint& pos) override;
    void setVisible(bool) override {}
    void setContentSize(const CCSize& size) override;
    void setAnchorPoint(const CCPoint& anchorPoint) override;
    void visit() override {}
    void onEnter() override;
    // The field hides; the labels show the text or the placeholder again.
    void onEditingEnded();
    // While editing, once a frame: the field is placed over the box where the box now
    // is on the surface; a box no longer on the stage or not shown (itself or an
    // ancestor invisible) ends the editing.
    void followBox();

    CCEditBoxFieldController* getController() const { return m_pController; }
    CCLabelTTF* getTextLabel() const { return m_pLabel; }
    CCLabelTTF* getPlaceholderLabel() const { return m_pLabelPlaceHolder; }
    // The text label's string while not editing: the field's text, or "●" for
    // every byte of text under secure entry.
    static std::string inactiveString(const std::string& text, const std::string& fieldText, bool bSecure);

private:
    void initInactiveLabels(const CCSize& size);
    // The text label shows text, cut at the box width less twice the padding.
    void setInactiveText(const char* pText);
    // The field's frame origin from the box's top-left corner on the surface.
    void adjustTextFieldPosition();

    CCLabelTTF* m_pLabel;             // retained; a child of the box
    CCLabelTTF* m_pLabelPlaceHolder;  // retained; a child of the box
    CCSize m_tContentSize;
    CCPoint m_obPosition;
    CCPoint m_obAnchorPoint;
    CCEditBoxFieldController* m_pController;  // owned
    int m_nMaxTextLength;
};

}  // namespace extension
}  // namespace e2d
