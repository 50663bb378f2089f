// CCBLayerProxy: a colour layer through which a script reads scene files. It is the
// reader's selector resolver, member assigner and node-loaded listener, and hands each
// of these to one Lua function, its hook, with the event's name first. A selector the
// script accepts becomes a trampoline: one of 64 native callbacks per kind (menu item,
// control, node callback), each calling the hook with its own index when it fires.
#pragma once

#include <array>

#include "ccb/CCBInterfaces.h"
#include "layers/CCLayerColor.h"

class CCBLayerProxy : public e2d::CCLayerColor,
                      public e2d::extension::CCBSelectorResolver,
                      public e2d::extension::CCBMemberVariableAssigner,
                      public e2d::extension::CCNodeLoaderListener {
public:
    // Trampolines of each kind.
    static const int kTrampolines = 64;

    CCBLayerProxy();
    // Releases the hook.
    ~CCBLayerProxy() override;

    // A new proxy initialised as a colour layer, autoreleased; NULL when that fails.
    static CCBLayerProxy* create();

    // The handler id becomes the hook; one already set is logged and overwritten, not
    // released.
    void hook(int handler);
    // Releases the hook through the script engine.
    void unhook();
    int getHandler() const { return m_handler; }

    // Each offers the kind's next free index to the hook with the selector's name and
    // hands out that trampoline when the hook answers non-zero; the null selector when
    // the target is another object, every trampoline of the kind is out, or the hook
    // declines (the index then stays free).
    e2d::SEL_MenuHandler onResolveCCBCCMenuItemSelector(e2d::CCObject* pTarget, const char* pSelectorName) override;
    e2d::SEL_CallFuncN onResolveCCBCCCallFuncSelector(e2d::CCObject* pTarget, const char* pSelectorName) override;
    e2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(e2d::CCObject* pTarget,
                                                                       const char* pSelectorName) override;
    // True when the hook answers non-zero; false for another target or an empty name.
    bool onAssignCCBMemberVariable(e2d::CCObject* pTarget, const char* pMemberVariableName,
                                   e2d::CCNode* pNode) override;
    void onNodeLoaded(e2d::CCNode* pNode, e2d::extension::CCNodeLoader* pNodeLoader) override;

    // The trampolines: each calls the hook with its kind's event, its index and the
    // callback's arguments.
    template <int I>
    void menuItemTrampoline(e2d::CCObject* pSender) {
        onMenuItem(I, pSender);
    }
    template <int I>
    void controlTrampoline(e2d::CCObject* pSender, e2d::extension::CCControlEvent uEvent) {
        onControl(I, pSender, uEvent);
    }
    template <int I>
    void callFuncTrampoline(e2d::CCNode* pNode) {
        onCallfuncN(I, pNode);
    }

    // The pools, entry i the trampoline passing i.
    static const std::array<e2d::SEL_MenuHandler, kTrampolines> s_menuItemTrampolines;
    static const std::array<e2d::extension::SEL_CCControlHandler, kTrampolines> s_controlTrampolines;
    static const std::array<e2d::SEL_CallFuncN, kTrampolines> s_callFuncTrampolines;

private:
    void onMenuItem(int nIndex, e2d::CCObject* pSender);
    void onControl(int nIndex, e2d::CCObject* pSender, e2d::extension::CCControlEvent uEvent);
    void onCallfuncN(int nIndex, e2d::CCNode* pNode);
    // Offers the counter's index for a selector; true (the counter moved on) when the
    // hook took it.
    bool offer(int& rCounter, const char* pszEvent, e2d::CCObject* pTarget, const char* pSelectorName);

    int m_handler;
    int m_nMenuItemIndex;
    int m_nControlIndex;
    int m_nCallFuncIndex;
};
