// CCEditBox: the single-line text input of scenes. A button over a nine-slice
// background that, touched, opens the platform's keyboard over a text field placed
// on the box; it keeps its settings and forwards them to its platform
// implementation, tells its Lua handler "began", "changed", "ended" and "return",
// and, hearing the keyboard, works out how far the view must rise to keep the box
// in sight.
#pragma once

#include <string>

#include "gui/CCControlButton.h"
#include "input/CCIMEDelegate.h"

namespace e2d {
namespace extension {

class CCEditBoxImpl;

// Fixed to int: scripts may hand any number, and other values mean the defaults.
enum KeyboardReturnType : int {
    kKeyboardReturnTypeDefault = 0,
    kKeyboardReturnTypeDone,
    kKeyboardReturnTypeSend,
    kKeyboardReturnTypeSearch,
    kKeyboardReturnTypeGo,
};

enum EditBoxInputMode : int {
    kEditBoxInputModeAny = 0,
    kEditBoxInputModeEmailAddr,
    kEditBoxInputModeNumeric,
    kEditBoxInputModePhoneNumber,
    kEditBoxInputModeUrl,
    kEditBoxInputModeDecimal,
    kEditBoxInputModeSingleLine,
};

enum EditBoxInputFlag : int {
    kEditBoxInputFlagPassword = 0,
    kEditBoxInputFlagSensitive,
    kEditBoxInputFlagInitialCapsWord,
    kEditBoxInputFlagInitialCapsSentence,
    kEditBoxInputFlagInitialCapsAllCharacters,
};

class CCEditBox : public CCControlButton, public CCIMEDelegate {
public:
    // Autoreleased; null (the box deleted) when the initialiser fails. The pressed
    // and disabled backgrounds, when given, are those of the highlighted and
    // disabled states.
    static CCEditBox* create(const CCSize& size, CCScale9Sprite* pNormal9SpriteBg,
                             CCScale9Sprite* pPressed9SpriteBg = nullptr,
                             CCScale9Sprite* pDisabled9SpriteBg = nullptr);
    // No background, size or implementation until initWithSizeAndBackgroundSprite.
    CCEditBox();
    ~CCEditBox() override;

    // False for a null background, a box initialised already, or a platform text
    // field that cannot be made.
    bool initWithSizeAndBackgroundSprite(const CCSize& size, CCScale9Sprite* pNormal9SpriteBg);

    // ===== the Lua handler (released through the script engine when replaced) =====
    void registerScriptEditBoxHandler(int handler);
    void unregisterScriptEditBoxHandler();
    int getScriptEditBoxHandler() const { return m_nScriptEditBoxHandler; }

    // ===== text and settings (null strings and names are ignored) =====
    void setText(const char* pText);
    // The text field's text; "" without an implementation.
    const char* getText();
    void setFont(const char* pFontName, int fontSize);
    void setFontName(const char* pFontName);
    void setFontSize(int fontSize);
    void setFontColor(const ccColor3B& color);
    void setPlaceholderFont(const char* pFontName, int fontSize);
    void setPlaceholderFontName(const char* pFontName);
    void setPlaceholderFontSize(int fontSize);
    void setPlaceholderFontColor(const ccColor3B& color);
    void setPlaceHolder(const char* pText);
    const char* getPlaceHolder() const { return m_strPlaceHolder.c_str(); }
    void setInputMode(EditBoxInputMode inputMode);
    void setInputFlag(EditBoxInputFlag inputFlag);
    void setReturnType(KeyboardReturnType returnType);
    // The value last set (0 for a new box; the field itself starts without a limit).
    void setMaxLength(int maxLength);
    int getMaxLength() const { return m_nMaxLength; }
    EditBoxInputMode getInputMode() const { return m_eEditBoxInputMode; }
    EditBoxInputFlag getInputFlag() const { return m_eEditBoxInputFlag; }
    // The platform implementation, or null before the initialiser.
    CCEditBoxImpl* getEditBoxImpl() const { return m_pEditBoxImpl; }

    // The button action that opens the keyboard (touch up inside).
    void touchDownAction(CCObject* pSender, CCControlEvent controlEvent);

    // ===== node operations: the button's, then the implementation's =====
    using CCControlButton::setPosition;
    void setPosition(const CCPoint& pos) override;
    void setVisible(bool visible) override;
    void setContentSize(const CCSize& size) override;
    void setAnchorPoint(const CCPoint& anchorPoint) override;
    void visit() override;
    void onEnter() override;
    // Closes the keyboard too.
    void onExit() override;

    // ===== the keyboard =====
    // A box the keyboard's end frame covers (its bottom lowered by 4) asks the view
    // to rise by the keyboard's top less its bottom; only the box being edited moves it.
    void keyboardWillShow(CCIMEKeyboardNotificationInfo& info) override;
    void keyboardDidShow(CCIMEKeyboardNotificationInfo& info) override {}
    // Asks the view back down by the rise last worked out.
    void keyboardWillHide(CCIMEKeyboardNotificationInfo& info) override;
    void keyboardDidHide(CCIMEKeyboardNotificationInfo& info) override {}
    float getKeyboardLift() const { return m_fAdjustHeight; }

protected:
    // The platform implementation for this box (owned by the box); null when none
    // can be had.
    virtual CCEditBoxImpl* createEditBoxImpl();

    CCEditBoxImpl* m_pEditBoxImpl;
    EditBoxInputMode m_eEditBoxInputMode;
    EditBoxInputFlag m_eEditBoxInputFlag;
    std::string m_strText;
    std::string m_strPlaceHolder;
    std::string m_strFontName;
    std::string m_strPlaceholderFontName;
    int m_nFontSize;
    int m_nPlaceholderFontSize;
    ccColor3B m_colText;
    ccColor3B m_colPlaceHolder;
    int m_nMaxLength;
    float m_fAdjustHeight;
    int m_nScriptEditBoxHandler;
};

}  // namespace extension
}  // namespace e2d
