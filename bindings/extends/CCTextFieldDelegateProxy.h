// CCTextFieldDelegateProxy: a text field's delegate that hands each of the field's
// notifications to one Lua function, its hook, with the event's name first. It never
// refuses anything: the field behaves as without a delegate. Not an engine object; the
// field only points at it, so whoever made it keeps it while the field may call it.
// The field it is called for lives at least to the end of the frame.
#pragma once

#include "labels/CCTextFieldTTF.h"

namespace e2d {

class CCTextFieldDelegateProxy : public CCTextFieldDelegate {
public:
    CCTextFieldDelegateProxy() : m_handler(0) {}
    // Releases the hook.
    ~CCTextFieldDelegateProxy() override;
    CCTextFieldDelegateProxy(const CCTextFieldDelegateProxy&) = delete;
    CCTextFieldDelegateProxy& operator=(const CCTextFieldDelegateProxy&) = delete;

    // The handler id becomes the hook; one already set is logged and overwritten, not
    // released.
    void hook(int handler);
    // Releases the hook through the script engine.
    void unhook();
    int getHandler() const { return m_handler; }

    // ("onTextFieldAttachWithIME", sender) and the like; each answers false.
    bool onTextFieldAttachWithIME(CCTextFieldTTF* sender) override;
    bool onTextFieldDetachWithIME(CCTextFieldTTF* sender) override;
    bool onTextFieldInsertText(CCTextFieldTTF* sender, const char* text, int nLen) override;
    bool onTextFieldDeleteBackward(CCTextFieldTTF* sender, const char* delText, int nLen) override;
    // Not handed on.
    bool onTextFieldDraw(CCTextFieldTTF* sender) override;
    // ("onTextChanged", sender, text): the hook's result as an integer (0 without one).
    // The engine's field does not call it; the framework's code may.
    virtual int onTextChanged(CCTextFieldTTF* sender, const char* text);

private:
    // Calls the hook with the event, the field and the texts and numbers given (a null
    // text is pushed as nil); 0 without a hook or a Lua engine.
    int send(const char* pszEvent, CCTextFieldTTF* sender, const char* pszText, const int* pLength);

    int m_handler;
};

}  // namespace e2d
