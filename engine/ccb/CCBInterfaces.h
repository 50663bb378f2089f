// The callbacks through which a scene file reaches the code that owns it: selector
// resolution, member and custom-property assignment, and the node-loaded notice.
#pragma once

#include "actions/CCActionCallFunc.h"
#include "gui/CCInvocation.h"
#include "menus/CCMenuItem.h"

namespace e2d {
class CCNode;
namespace extension {

class CCBValue;
class CCNodeLoader;

class CCBSelectorResolver {
public:
    virtual ~CCBSelectorResolver() {}
    virtual SEL_MenuHandler onResolveCCBCCMenuItemSelector(CCObject* pTarget, const char* pSelectorName) = 0;
    // An empty selector means unresolved.
    virtual SEL_CallFuncN onResolveCCBCCCallFuncSelector(CCObject* pTarget, const char* pSelectorName) = 0;
    virtual SEL_CCControlHandler onResolveCCBCCControlSelector(CCObject* pTarget, const char* pSelectorName) = 0;
};

class CCBMemberVariableAssigner {
public:
    virtual ~CCBMemberVariableAssigner() {}
    // True when the target took the node.
    virtual bool onAssignCCBMemberVariable(CCObject* pTarget, const char* pMemberVariableName, CCNode* pNode) = 0;
    // True when the target took the value; by default nothing is taken.
    virtual bool onAssignCCBCustomProperty(CCObject* /*pTarget*/, const char* /*pMemberVariableName*/,
                                           CCBValue* /*pCCBValue*/) {
        return false;
    }
};

class CCNodeLoaderListener {
public:
    virtual ~CCNodeLoaderListener() {}
    virtual void onNodeLoaded(CCNode* pNode, CCNodeLoader* pNodeLoader) = 0;
};

}  // namespace extension
}  // namespace e2d
