// The text-field delegate proxy (see CCTextFieldDelegateProxy.h).
#include "extends/CCTextFieldDelegateProxy.h"

#include <lua.hpp>

#include "VxLog.h"
#include "extends/LuaProxySupport.h"
#include "script/CCLuaStack.h"

namespace e2d {

CCTextFieldDelegateProxy::~CCTextFieldDelegateProxy() { unhook(); }

void CCTextFieldDelegateProxy::hook(int handler) {
    ASSERT(m_handler == 0);
    m_handler = handler;
}

void CCTextFieldDelegateProxy::unhook() { rzproxy::releaseHook(m_handler); }

int CCTextFieldDelegateProxy::send(const char* pszEvent, CCTextFieldTTF* sender, const char* pszText,
                                   const int* pLength) {
    CCLuaStack* pStack = rzproxy::beginEvent(m_handler, pszEvent);
    if (!pStack) return 0;
    // The handler may take the field off the stage and let Lua collect it (a panel
    // closing on Return); the field's own work goes on after the call, so it lives
    // to the end of the frame.
    if (sender) {
        sender->retain();
        sender->autorelease();
    }
    int nArgs = 2;
    if (sender) pStack->pushCCObject(sender, "CCTextFieldTTF");
    else pStack->pushNil();
    if (pszText || pLength) {
        if (pszText) pStack->pushString(pszText);
        else pStack->pushNil();
        ++nArgs;
    }
    if (pLength) {
        pStack->pushInt(*pLength);
        ++nArgs;
    }
    return pStack->executeFunctionByHandler(m_handler, nArgs);
}

bool CCTextFieldDelegateProxy::onTextFieldAttachWithIME(CCTextFieldTTF* sender) {
    send("onTextFieldAttachWithIME", sender, nullptr, nullptr);
    return false;
}

bool CCTextFieldDelegateProxy::onTextFieldDetachWithIME(CCTextFieldTTF* sender) {
    send("onTextFieldDetachWithIME", sender, nullptr, nullptr);
    return false;
}

bool CCTextFieldDelegateProxy::onTextFieldInsertText(CCTextFieldTTF* sender, const char* text, int nLen) {
    send("onTextFieldInsertText", sender, text ? text : "", &nLen);
    return false;
}

bool CCTextFieldDelegateProxy::onTextFieldDeleteBackward(CCTextFieldTTF* sender, const char* delText, int nLen) {
    send("onTextFieldDeleteBackward", sender, delText ? delText : "", &nLen);
    return false;
}

bool CCTextFieldDelegateProxy::onTextFieldDraw(CCTextFieldTTF*) { return false; }

int CCTextFieldDelegateProxy::onTextChanged(CCTextFieldTTF* sender, const char* text) {
    return send("onTextChanged", sender, text ? text : "", nullptr);
}

}  // namespace e2d
