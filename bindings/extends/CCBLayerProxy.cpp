// The scene-file layer proxy (see CCBLayerProxy.h).
#include "extends/CCBLayerProxy.h"

#include <utility>

#include "VxLog.h"
#include "extends/LuaProxySupport.h"
#include "extends/LuaTypeNames.h"
#include "ccb/CCNodeLoader.h"
#include "script/CCLuaStack.h"

using namespace e2d;
using namespace e2d::extension;

namespace {

using Indices = std::make_integer_sequence<int, CCBLayerProxy::kTrampolines>;

// The pools: entry I is the member template instantiated for I.
template <int... I>
std::array<SEL_MenuHandler, sizeof...(I)> MenuItemPool(std::integer_sequence<int, I...>) {
    return {{static_cast<SEL_MenuHandler>(&CCBLayerProxy::menuItemTrampoline<I>)...}};
}
template <int... I>
std::array<SEL_CCControlHandler, sizeof...(I)> ControlPool(std::integer_sequence<int, I...>) {
    return {{static_cast<SEL_CCControlHandler>(&CCBLayerProxy::controlTrampoline<I>)...}};
}
template <int... I>
std::array<SEL_CallFuncN, sizeof...(I)> CallFuncPool(std::integer_sequence<int, I...>) {
    return {{static_cast<SEL_CallFuncN>(&CCBLayerProxy::callFuncTrampoline<I>)...}};
}

// Pushes an engine object under the class name of its exact type (nil for none).
void pushObject(CCLuaStack* pStack, CCObject* pObject) {
    // The script receives the object under the name of its exact type, so a layer arrives as a
    // layer and not as a plain CCObject.
    if (pObject) pStack->pushCCObject(pObject, getLuaTypeName(pObject));
    else pStack->pushNil();
}

}  // namespace

// The pools are filled once at static initialisation from the index sequence 0..kTrampolines-1,
// and the resolvers only read them afterwards.
const std::array<SEL_MenuHandler, CCBLayerProxy::kTrampolines> CCBLayerProxy::s_menuItemTrampolines =
    MenuItemPool(Indices());
const std::array<SEL_CCControlHandler, CCBLayerProxy::kTrampolines> CCBLayerProxy::s_controlTrampolines =
    ControlPool(Indices());
const std::array<SEL_CallFuncN, CCBLayerProxy::kTrampolines> CCBLayerProxy::s_callFuncTrampolines =
    CallFuncPool(Indices());

// Each counter starts at 0, so the first selector the hook accepts of a kind receives entry 0 of
// that kind's pool.
CCBLayerProxy::CCBLayerProxy() : m_handler(0), m_nMenuItemIndex(0), m_nControlIndex(0), m_nCallFuncIndex(0) {}

CCBLayerProxy::~CCBLayerProxy() { unhook(); }

CCBLayerProxy* CCBLayerProxy::create() {
    CCBLayerProxy* pProxy = new CCBLayerProxy();
    // A proxy whose colour-layer init fails is deleted directly; it has not been autoreleased yet,
    // so nothing else holds it.
    if (!pProxy->init()) {
        delete pProxy;
        return nullptr;
    }
    pProxy->autorelease();
    return pProxy;
}

void CCBLayerProxy::hook(int handler) {
    ASSERT(m_handler == 0);
    m_handler = handler;
}

void CCBLayerProxy::unhook() { rzproxy::releaseHook(m_handler); }

// ===== resolving

bool CCBLayerProxy::offer(int& rCounter, const char* pszEvent, CCObject* pTarget, const char* pSelectorName) {
    // Only selectors aimed at this layer can be offered; a different target is declined, and debug
    // builds also assert.
    if (pTarget != this) {
        ASSERT(false);
        return false;
    }
    // When the counter reaches 64 the kind's pool is used up, and later selectors resolve to null
    // without the hook being asked.
    if (rCounter >= kTrampolines) return false;
    CCLuaStack* pStack = rzproxy::beginEvent(m_handler, pszEvent);
    if (!pStack) return false;
    // The hook receives three arguments: the event name pushed by beginEvent, the index being
    // offered and the selector name, with an empty string in place of null.
    pStack->pushInt(rCounter);
    pStack->pushString(pSelectorName ? pSelectorName : "");
    // An answer of zero declines the offer; the counter stays where it is, so the same index is
    // offered to the next selector.
    if (pStack->executeFunctionByHandler(m_handler, 3) == 0) return false;
    ++rCounter;
    return true;
}

SEL_MenuHandler CCBLayerProxy::onResolveCCBCCMenuItemSelector(CCObject* pTarget, const char* pSelectorName) {
    // The index is read before offer advances the counter. With the counter at 5, offer gives 5 to
    // the hook, moves the counter to 6, and entry 5 is returned.
    const int nIndex = m_nMenuItemIndex;
    return offer(m_nMenuItemIndex, "onResolveCCBCCMenuItemSelector", pTarget, pSelectorName)
               ? s_menuItemTrampolines[nIndex]
               : nullptr;
}

SEL_CallFuncN CCBLayerProxy::onResolveCCBCCCallFuncSelector(CCObject* pTarget, const char* pSelectorName) {
    const int nIndex = m_nCallFuncIndex;
    return offer(m_nCallFuncIndex, "onResolveCCBCCCallFuncSelector", pTarget, pSelectorName)
               ? s_callFuncTrampolines[nIndex]
               : nullptr;
}

SEL_CCControlHandler CCBLayerProxy::onResolveCCBCCControlSelector(CCObject* pTarget, const char* pSelectorName) {
    const int nIndex = m_nControlIndex;
    return offer(m_nControlIndex, "onResolveCCBCCControlSelector", pTarget, pSelectorName)
               ? s_controlTrampolines[nIndex]
               : nullptr;
}

bool CCBLayerProxy::onAssignCCBMemberVariable(CCObject* pTarget, const char* pMemberVariableName, CCNode* pNode) {
    if (pTarget != this) {
        ASSERT(false);
        return false;
    }
    // A null or empty member name is declined before the hook is asked.
    if (!pMemberVariableName || !*pMemberVariableName) return false;
    CCLuaStack* pStack = rzproxy::beginEvent(m_handler, "onAssignCCBMemberVariable");
    if (!pStack) return false;
    pushObject(pStack, pTarget);
    pStack->pushString(pMemberVariableName);
    pushObject(pStack, pNode);
    // Four arguments reach the hook: the event name, this layer, the member name and the node,
    // with nil when the node is null.
    return pStack->executeFunctionByHandler(m_handler, 4) != 0;
}

void CCBLayerProxy::onNodeLoaded(CCNode* pNode, CCNodeLoader* pNodeLoader) {
    CCLuaStack* pStack = rzproxy::beginEvent(m_handler, "onNodeLoaded");
    if (!pStack) return;
    pushObject(pStack, pNode);
    // A null loader reaches the script as nil, so the argument count stays at three.
    if (pNodeLoader) pStack->pushCCObject(pNodeLoader, "CCNodeLoader");
    else pStack->pushNil();
    pStack->executeFunctionByHandler(m_handler, 3);
}

// ===== the trampolines' calls

void CCBLayerProxy::onMenuItem(int nIndex, CCObject* pSender) {
    CCLuaStack* pStack = rzproxy::beginEvent(m_handler, "onMenuItem");
    if (!pStack) return;
    // The index is the one handed out while resolving, which is how the script tells which
    // accepted selector fired.
    pStack->pushInt(nIndex);
    pushObject(pStack, pSender);
    pStack->executeFunctionByHandler(m_handler, 3);
}

void CCBLayerProxy::onControl(int nIndex, CCObject* pSender, CCControlEvent uEvent) {
    CCLuaStack* pStack = rzproxy::beginEvent(m_handler, "onControl");
    if (!pStack) return;
    pStack->pushInt(nIndex);
    pushObject(pStack, pSender);
    // The control event is passed as its integer value, after the sender.
    pStack->pushInt(static_cast<int>(uEvent));
    pStack->executeFunctionByHandler(m_handler, 4);
}

void CCBLayerProxy::onCallfuncN(int nIndex, CCNode* pNode) {
    CCLuaStack* pStack = rzproxy::beginEvent(m_handler, "onCallfuncN");
    if (!pStack) return;
    pStack->pushInt(nIndex);
    pushObject(pStack, pNode);
    pStack->executeFunctionByHandler(m_handler, 3);
}
