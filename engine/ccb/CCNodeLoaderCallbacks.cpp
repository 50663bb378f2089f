// Value readers of callbacks (menu-item and control blocks) and of nested documents.
// A block names a selector and its target: the document root or the reader's owner.
// In a script-controlled document nothing is resolved: the node and the selector name
// are collected for the scripts. Otherwise the target resolves the name first, then
// the reader's own resolver.
#include "base/CCValue.h"
#include "ccb/CCBAnimationManager.h"
#include "ccb/CCBCast.h"
#include "ccb/CCBReader.h"
#include "ccb/CCBTypes.h"
#include "ccb/CCNodeLoader.h"
#include "nodes/CCNode.h"
#include "platform/CCCommon.h"

namespace e2d {
namespace extension {

namespace {
// The target of a block, or null (after the message) when there is none or the
// selector name is empty.
CCObject* blockTarget(CCBReader* r, int targetType, const std::string& selectorName) {
    CCObject* target = nullptr;
    if (targetType == kCCBTargetTypeDocumentRoot) target = r->getAnimationManager()->getRootNode();
    else if (targetType == kCCBTargetTypeOwner) target = r->getOwner();
    if (!target) {
        CCLogHookReport("Unexpected NULL target for selector.");
        return nullptr;
    }
    if (selectorName.empty()) {
        CCLogHookReport("Unexpected empty selector.");
        return nullptr;
    }
    return target;
}

// In a script-controlled document a block only records the node, the selector name
// and the events for the scripts: document-root callbacks with the document's
// manager, the others with the reader's owner lists.
void recordScriptCallback(CCBReader* r, CCNode* pNode, int targetType, const std::string& selectorName,
                          unsigned int controlEvents) {
    if (targetType == kCCBTargetTypeDocumentRoot) {
        r->addDocumentCallbackNode(pNode);
        r->addDocumentCallbackName(selectorName);
        r->addDocumentCallbackControlEvents(controlEvents);
    } else {
        r->addOwnerCallbackNode(pNode);
        r->addOwnerCallbackName(selectorName);
        r->addOwnerCallbackControlEvents(controlEvents);
    }
}

// Asks the target, when it resolves selectors, then the reader's resolver while the
// selector is still empty.
template <typename Selector>
Selector resolveSelector(CCBReader* r, CCObject* target, const std::string& selectorName,
                         Selector (CCBSelectorResolver::*pResolve)(CCObject*, const char*)) {
    Selector selector = nullptr;
    if (CCBSelectorResolver* own = ccbCast<CCBSelectorResolver>(target)) {
        selector = (own->*pResolve)(target, selectorName.c_str());
    }
    if (!selector && r->getSelectorResolver()) {
        selector = (r->getSelectorResolver()->*pResolve)(target, selectorName.c_str());
    }
    if (!selector) {
        CCLogHookReport("Skipping selector '%s' since no CCBSelectorResolver is present.", selectorName.c_str());
    }
    return selector;
}
}  // namespace

BlockData* CCNodeLoader::parsePropTypeBlock(CCNode* pNode, CCNode*, CCBReader* r) {
    const std::string selectorName = r->readCachedString();
    const int targetType = r->readInt(false);
    if (r->hasFailed() || targetType == kCCBTargetTypeNone) return nullptr;
    if (r->isScriptControlled()) {
        recordScriptCallback(r, pNode, targetType, selectorName, 1);
        return nullptr;
    }
    CCObject* target = blockTarget(r, targetType, selectorName);
    if (!target) return nullptr;
    const SEL_MenuHandler selector =
        resolveSelector(r, target, selectorName, &CCBSelectorResolver::onResolveCCBCCMenuItemSelector);
    if (!selector) return nullptr;
    return new BlockData{selector, target};
}

BlockCCControlData* CCNodeLoader::parsePropTypeBlockCCControl(CCNode* pNode, CCNode*, CCBReader* r) {
    const std::string selectorName = r->readCachedString();
    const int targetType = r->readInt(false);
    const int controlEvents = r->readInt(false);
    if (r->hasFailed() || targetType == kCCBTargetTypeNone) return nullptr;
    if (r->isScriptControlled()) {
        recordScriptCallback(r, pNode, targetType, selectorName, unsigned(controlEvents));
        return nullptr;
    }
    CCObject* target = blockTarget(r, targetType, selectorName);
    if (!target) return nullptr;
    const SEL_CCControlHandler selector =
        resolveSelector(r, target, selectorName, &CCBSelectorResolver::onResolveCCBCCControlSelector);
    if (!selector) return nullptr;
    return new BlockCCControlData{selector, target, controlEvents};
}

CCNode* CCNodeLoader::parsePropTypeCCBFile(CCNode*, CCNode* pParent, CCBReader* r) {
    const std::string file = r->readCachedString();
    if (r->hasFailed()) return nullptr;
    return r->readNestedDocument(file.c_str(), pParent);
}

}  // namespace extension
}  // namespace e2d
