// The menu-item loaders (see CCMenuItemLoader.h).
#include "ccb/CCMenuItemLoader.h"

#include <cstring>

namespace e2d {
namespace extension {

// Claims "block" only on a CCMenuItem. An unresolved block (null data) is still consumed, so the
// item keeps its old target and the base never sees the name. Any other name or node goes to
// CCNodeLoader's handler.
void CCMenuItemLoader::onHandlePropTypeBlock(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                             BlockData* pBlockData, CCBReader* pCCBReader) {
    CCMenuItem* pItem = dynamic_cast<CCMenuItem*>(pNode);
    if (pItem && std::strcmp(pPropertyName, "block") == 0) {
        if (pBlockData) pItem->setTarget(pBlockData->mTarget, pBlockData->mSELMenuHandler);
        return;
    }
    CCNodeLoader::onHandlePropTypeBlock(pNode, pParent, pPropertyName, pBlockData, pCCBReader);
}

void CCMenuItemLoader::onHandlePropTypeBool(CCNode* pNode, CCNode* pParent, const char* pPropertyName, bool pBool,
                                            CCBReader* pCCBReader) {
    CCMenuItem* pItem = dynamic_cast<CCMenuItem*>(pNode);
    // "isEnabled" on an item sets its enabled state; other flags fall through to the base, which
    // may keep them as custom properties.
    if (pItem && std::strcmp(pPropertyName, "isEnabled") == 0) return pItem->setEnabled(pBool);
    CCNodeLoader::onHandlePropTypeBool(pNode, pParent, pPropertyName, pBool, pCCBReader);
}

CCNode* CCMenuItemImageLoader::createCCNode(CCNode*, CCBReader*) { return CCMenuItemImage::create(); }

void CCMenuItemImageLoader::onHandlePropTypeSpriteFrame(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                        CCSpriteFrame* pCCSpriteFrame, CCBReader* pCCBReader) {
    if (CCMenuItemImage* pItem = dynamic_cast<CCMenuItemImage*>(pNode)) {
        // Chooses the setter by property name; for example, "disabledSpriteFrame" selects
        // setDisabledSpriteFrame. Any other name yields null and falls through below.
        void (CCMenuItemImage::*pSetter)(CCSpriteFrame*) =
            std::strcmp(pPropertyName, "normalSpriteFrame") == 0     ? &CCMenuItemImage::setNormalSpriteFrame
            : std::strcmp(pPropertyName, "selectedSpriteFrame") == 0 ? &CCMenuItemImage::setSelectedSpriteFrame
            : std::strcmp(pPropertyName, "disabledSpriteFrame") == 0 ? &CCMenuItemImage::setDisabledSpriteFrame
                                                                     : nullptr;
        if (pSetter) {
            // A null frame leaves the item's current frame in place, yet the name still counts as
            // handled.
            if (pCCSpriteFrame) (pItem->*pSetter)(pCCSpriteFrame);
            return;
        }
    }
    // Nodes that are not image items, and names not claimed above, reach the inherited handler.
    CCMenuItemLoader::onHandlePropTypeSpriteFrame(pNode, pParent, pPropertyName, pCCSpriteFrame, pCCBReader);
}

}  // namespace extension
}  // namespace e2d
