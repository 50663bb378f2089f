// The menu-item scene-file loaders: the abstract item loader and the image item's.
#pragma once

#include "ccb/CCNodeLoaderRGBA.h"
#include "menus/CCMenuItem.h"

namespace e2d {
namespace extension {

// "block" (the item's target and selector, when resolved) and "isEnabled"; makes no
// node of its own.
class CCMenuItemLoader : public CCNodeLoader {
protected:
    CCNode* createCCNode(CCNode* pParent, CCBReader* pCCBReader) override = 0;
    void onHandlePropTypeBlock(CCNode* pNode, CCNode* pParent, const char* pPropertyName, BlockData* pBlockData,
                               CCBReader* pCCBReader) override;
    void onHandlePropTypeBool(CCNode* pNode, CCNode* pParent, const char* pPropertyName, bool pBool,
                              CCBReader* pCCBReader) override;
};

// An image item without images; its normal, selected and disabled frames (each when
// present) and the item's names.
class CCMenuItemImageLoader : public CCMenuItemLoader {
public:
    static CCMenuItemImageLoader* loader() { return newAutoreleasedLoader<CCMenuItemImageLoader>(); }

protected:
    CCNode* createCCNode(CCNode* pParent, CCBReader* pCCBReader) override;
    void onHandlePropTypeSpriteFrame(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                     CCSpriteFrame* pCCSpriteFrame, CCBReader* pCCBReader) override;
};

}  // namespace extension
}  // namespace e2d
