// CCTextFieldTTF: an editable TrueType label fed by the input-method dispatcher:
// a placeholder in its own colour while empty, bullets or asterisks for secrets,
// a maximum length in characters or GBK bytes, and a delegate that may veto.
#pragma once

#include <string>
#include <vector>

#include "input/CCIMEDelegate.h"
#include "labels/CCLabelTTF.h"

namespace e2d {

class CCTextFieldTTF;

// Watcher of a text field; each answer true means "handled: the field does not go on".
// The fields holding a delegate are linked to it both ways: a delegate destroyed
// first leaves each of them without delegate, a field destroyed first is forgotten.
class CCTextFieldDelegate {
public:
    CCTextFieldDelegate() = default;
    // A copy is held by no field.
    CCTextFieldDelegate(const CCTextFieldDelegate&) {}
    CCTextFieldDelegate& operator=(const CCTextFieldDelegate&) { return *this; }
    virtual ~CCTextFieldDelegate();
    // True refuses attaching.
    virtual bool onTextFieldAttachWithIME(CCTextFieldTTF* sender) { return false; }
    // True refuses detaching.
    virtual bool onTextFieldDetachWithIME(CCTextFieldTTF* sender) { return false; }
    // True refuses the insertion.
    virtual bool onTextFieldInsertText(CCTextFieldTTF* sender, const char* text, int nLen) { return false; }
    // True refuses the deletion.
    virtual bool onTextFieldDeleteBackward(CCTextFieldTTF* sender, const char* delText, int nLen) { return false; }
    // True: the delegate drew the field, which draws nothing.
    virtual bool onTextFieldDraw(CCTextFieldTTF* sender) { return false; }

private:
    friend class CCTextFieldTTF;
    std::vector<CCTextFieldTTF*> m_vecHolders;
};

class CCTextFieldTTF : public CCLabelTTF, public CCIMEDelegate {
public:
    CCTextFieldTTF();
    ~CCTextFieldTTF() override;

    // ===== creation (autoreleased; font names and sizes are ignored) =====
    static CCTextFieldTTF* textFieldWithPlaceHolder(const char* placeholder, const CCSize& dimensions,
                                                    CCTextAlignment alignment, const char* fontName, float fontSize);
    static CCTextFieldTTF* textFieldWithPlaceHolder(const char* placeholder, const char* fontName, float fontSize);
    bool initWithPlaceHolder(const char* placeholder, const CCSize& dimensions, CCTextAlignment alignment,
                             const char* fontName, float fontSize);
    bool initWithPlaceHolder(const char* placeholder, const char* fontName, float fontSize);

    // ===== keyboard =====
    // Becomes the receiver of typed text and opens the keyboard; false when refused.
    bool attachWithIME() override;
    // Stops receiving typed text and closes the keyboard; false when refused.
    bool detachWithIME() override;
    bool canAttachWithIME() override;
    bool canDetachWithIME() override;
    // Typed text: limited by the maximum length, cut at a line feed (which detaches).
    void insertText(const char* text, int len) override;
    // Removes the last UTF-8 character.
    void deleteBackward() override;
    const char* getContentText() override { return m_pInputText.c_str(); }

    // ===== text =====
    // The input text; null counts as "". Not limited by the maximum length.
    void setString(const char* text) override;
    const char* getString() override { return m_pInputText.c_str(); }
    // Null gives "".
    virtual void setPlaceHolder(const char* text);
    virtual const char* getPlaceHolder() { return m_pPlaceHolder.c_str(); }
    virtual const ccColor3B& getColorSpaceHolder() { return m_ColorSpaceHolder; }
    virtual void setColorSpaceHolder(const ccColor3B& color) { m_ColorSpaceHolder = color; }
    virtual void setSecureTextEntry(bool value);
    virtual bool isSecureTextEntry() { return m_bSecureTextEntry; }
    CCTextFieldDelegate* getDelegate() { return m_pDelegate; }
    // Not retained.
    void setDelegate(CCTextFieldDelegate* pDelegate);
    // The input text's length in the counting unit.
    int getCharCount() const { return m_nCharCount; }

    // ===== limits and masks =====
    // Negative: no limit. Counted in GBK bytes when countInGBK, else in characters.
    void setMaxLens(int maxLens, bool countInGBK = false);
    int getMaxLens() const { return m_nMaxLens; }
    // Asterisks from the next change on.
    void setPasswordMode(bool passwordMode) { m_bPasswordMode = passwordMode; }
    bool isPasswordMode() const { return m_bPasswordMode; }
    // Characters (inGBK false) or GBK bytes of a UTF-8 text; a character GBK cannot
    // hold counts 2 bytes; the byte length when no converter can be opened.
    static int getGBKLength(const char* text, bool inGBK);

    void draw() override;

private:
    friend class CCTextFieldDelegate;

protected:
    // Shows the placeholder, the mask or the text through the label.
    void showText(const std::string& display);

    CCTextFieldDelegate* m_pDelegate;  // not retained
    int m_nCharCount;
    std::string m_pInputText;
    std::string m_pPlaceHolder;
    ccColor3B m_ColorSpaceHolder;
    bool m_bSecureTextEntry;
    int m_nMaxLens;
    bool m_bCountInGBK;
    bool m_bPasswordMode;
    std::string m_strPassword;
};

}  // namespace e2d
