// CCTextInputField: the platform's single-line text field, our own. It keeps its
// text (UTF-8 in and out, lengths and ranges in UTF-16 units), placeholder, font,
// colour and keyboard settings, a frame in surface pixels with an inner padding,
// and its hidden and first-responder states. The one field that is first responder
// takes the keyboard: typed text, deletions and the return key reach it (from the
// window, the control surface or tests) and go through its delegate's callbacks;
// it shows and hides the keyboard through the GL view, and while it is in the view
// it draws its text over the scene.
#pragma once

#include <memory>
#include <string>

#include "base/CCGeometry.h"
#include "base/ccTypes.h"
#include "platform/CCGLSurfaceView.h"

namespace e2d {

class CCTextInputField;
class CCLabelTTF;

// The platform's keyboard layouts (numbers as the phone's).
enum CCKeyboardType {
    kCCKeyboardTypeDefault = 0,
    kCCKeyboardTypeNumbersAndPunctuation = 2,
    kCCKeyboardTypeURL = 3,
    kCCKeyboardTypePhonePad = 5,
    kCCKeyboardTypeEmailAddress = 7,
    kCCKeyboardTypeDecimalPad = 8,
};

// The return key's caption (numbers as the phone's).
enum CCReturnKeyType {
    kCCReturnKeyDefault = 0,
    kCCReturnKeyGo = 1,
    kCCReturnKeySearch = 6,
    kCCReturnKeySend = 7,
    kCCReturnKeyDone = 9,
};

enum CCTextAutocorrectionType { kCCTextAutocorrectionDefault = 0, kCCTextAutocorrectionNo = 1 };

enum CCTextAutocapitalizationType {
    kCCTextAutocapitalizationNone = 0,
    kCCTextAutocapitalizationWords = 1,
    kCCTextAutocapitalizationSentences = 2,  // the platform's default
    kCCTextAutocapitalizationAllCharacters = 3,
};

// A range of UTF-16 units.
struct CCTextRange {
    size_t location;
    size_t length;
};

// What the field asks and tells its owner; every question is allowed here.
class CCTextInputFieldDelegate {
public:
    virtual ~CCTextInputFieldDelegate() {}
    virtual bool textFieldShouldBeginEditing(CCTextInputField*) { return true; }
    virtual bool textFieldShouldEndEditing(CCTextInputField*) { return true; }
    // The return key; the answer is the platform's (nothing more happens here).
    virtual bool textFieldShouldReturn(CCTextInputField*) { return true; }
    // An edit of the range (UTF-16 units of the current text) by replacement (UTF-8,
    // replacementUnits UTF-16 units); refused when false.
    virtual bool textFieldShouldChangeCharacters(CCTextInputField*, const CCTextRange&, const std::string&,
                                                 size_t /*replacementUnits*/) {
        return true;
    }
    // After every accepted edit.
    virtual void textFieldEditingChanged(CCTextInputField*) {}
};

class CCTextInputField : public CCGLSubview {
public:
    // The font the platform falls back to.
    static const char* const kSystemFontName;
    // The keyboard's height in surface pixels (default 432).
    static void setKeyboardHeight(int nPixels);
    static int getKeyboardHeight();
    // The field holding the keyboard, or null.
    static CCTextInputField* firstResponder();

    // A hidden field of the frame (surface pixels, origin top left), system font of
    // frame height x 2/3, white text, default keyboard and return key.
    explicit CCTextInputField(const CCRect& frame);
    // Gives the keyboard up (without asking the delegate) and leaves the view.
    ~CCTextInputField() override;

    // ===== text =====
    // False, text unchanged, for null or bytes that are not UTF-8.
    bool setText(const char* pszText);
    const std::string& getText() const { return m_strText; }
    // In UTF-16 units.
    size_t getLength() const { return m_strUnits.size(); }
    void setPlaceholder(const char* pszText) { m_strPlaceholder = pszText ? pszText : ""; }
    const std::string& getPlaceholder() const { return m_strPlaceholder; }

    // ===== appearance and keyboard =====
    // A font the platform has by that name, else the system font, at size pixels;
    // false when the system font was taken for a name that is not empty.
    bool setFont(const char* pszName, float fSize);
    const std::string& getFontName() const { return m_strFontName; }
    float getFontSize() const { return m_fFontSize; }
    // True when the platform has a font of that name (not only its fallback).
    static bool hasFontNamed(const char* pszName);
    void setTextColor(const ccColor4F& color) { m_obColor = color; }
    const ccColor4F& getTextColor() const { return m_obColor; }
    void setKeyboardType(CCKeyboardType eType) { m_eKeyboardType = eType; }
    CCKeyboardType getKeyboardType() const { return m_eKeyboardType; }
    void setReturnKeyType(CCReturnKeyType eType) { m_eReturnKeyType = eType; }
    CCReturnKeyType getReturnKeyType() const { return m_eReturnKeyType; }
    void setSecureTextEntry(bool bSecure) { m_bSecure = bSecure; }
    bool isSecureTextEntry() const { return m_bSecure; }
    void setAutocorrectionType(CCTextAutocorrectionType eType) { m_eCorrection = eType; }
    CCTextAutocorrectionType getAutocorrectionType() const { return m_eCorrection; }
    void setAutocapitalizationType(CCTextAutocapitalizationType eType) { m_eCapitalization = eType; }
    CCTextAutocapitalizationType getAutocapitalizationType() const { return m_eCapitalization; }

    // ===== frame =====
    void setFrame(const CCRect& frame) { m_obFrame = frame; }
    const CCRect& getFrame() const { return m_obFrame; }
    // Inner padding on every side, in pixels (default 0).
    void setPadding(float fPadding) { m_fPadding = fPadding; }
    float getPadding() const { return m_fPadding; }
    // Where the text goes: the frame inset by the padding on every side.
    CCRect textRect() const;
    void setHidden(bool bHidden) { m_bHidden = bHidden; }
    bool isHidden() const { return m_bHidden; }
    void setDelegate(CCTextInputFieldDelegate* pDelegate) { m_pDelegate = pDelegate; }

    // ===== the view and the keyboard =====
    // Joins the shared GL view's subviews (drawn over the scene); false without a view.
    bool addToView();
    void removeFromSuperview();
    bool isInView() const;
    // Asks the delegate, takes the keyboard from another field (which must agree
    // to end), and shows the keyboard when it was hidden; false when refused.
    bool becomeFirstResponder();
    // Asks the delegate, gives the keyboard up and hides it; false when refused.
    bool resignFirstResponder();
    bool isFirstResponder() const { return s_pFirstResponder == this; }

    // ===== typing (the keyboard's entry points; false when nothing changed) =====
    // Inserts at the end; "\n" is the return key.
    bool insertText(const char* pszText);
    // Deletes the last character (a surrogate pair whole).
    bool deleteBackward();
    // The return key: asks the delegate.
    bool pressReturn();
    // The edit path: replaces range (UTF-16 units) by bytes. Refused (false, nothing
    // asked) when the bytes are not UTF-8, or the range ends past the text or
    // splits a surrogate pair; refused when the delegate says no.
    bool replaceCharacters(const CCTextRange& range, const char* pBytes, size_t nBytes);

    // Draws the text (dots under secure entry), or the placeholder, and the caret.
    void drawInView(CCGLSurfaceView& view) override;

private:
    // True when the range lies in the text and splits no surrogate pair.
    bool fitsText(const CCTextRange& range) const;
    // Asks the delegate to end; lets the keyboard go when allowed.
    bool askToEnd();
    // Sends the keyboard's show or hide pair through the view.
    static void keyboardNotifications(bool bShow);
    // The text as it is shown: itself, or one dot per character.
    std::string shownText() const;

    std::string m_strText;
    std::u16string m_strUnits;
    std::string m_strPlaceholder;
    std::string m_strFontName;
    float m_fFontSize;
    ccColor4F m_obColor;
    CCKeyboardType m_eKeyboardType;
    CCReturnKeyType m_eReturnKeyType;
    bool m_bSecure;
    CCTextAutocorrectionType m_eCorrection;
    CCTextAutocapitalizationType m_eCapitalization;
    CCRect m_obFrame;
    float m_fPadding;
    bool m_bHidden;
    CCTextInputFieldDelegate* m_pDelegate;  // not owned
    CCLabelTTF* m_pLabel;                   // retained; made at the first draw
    bool m_bEnding = false;                 // its delegate is being asked to end
    // False once destroyed: a delegate's callback may delete the field.
    std::shared_ptr<bool> m_pAlive;

    static CCTextInputField* s_pFirstResponder;
    static int s_nKeyboardHeight;
};

}  // namespace e2d
