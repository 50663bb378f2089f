// The timeline-completion delegate for scripts (see CCBAnimationManagerDelegateProxy.h).
#include "extends/CCBAnimationManagerDelegateProxy.h"

#include "VxLog.h"
#include "extends/LuaProxySupport.h"
#include "script/CCLuaStack.h"

using namespace e2d;

// Destroying the delegate releases its handler with the script engine, so no hook outlives the
// object.
CCBAnimationManagerDelegateProxy::~CCBAnimationManagerDelegateProxy() { unhook(); }

void CCBAnimationManagerDelegateProxy::hook(int handler) {
    ASSERT(m_handler == 0);
    m_handler = handler;
}

void CCBAnimationManagerDelegateProxy::unhook() { rzproxy::releaseHook(m_handler); }

void CCBAnimationManagerDelegateProxy::completedAnimationSequenceNamed(const char* name) {
    CCLuaStack* pStack = rzproxy::beginEvent(m_handler, "completedAnimationSequenceNamed");
    if (!pStack) return;
    // The 2 counts the event name that beginEvent pushes and this sequence name; a null name
    // reaches the script as an empty string.
    pStack->pushString(name ? name : "");
    pStack->executeFunctionByHandler(m_handler, 2);
}
