// The sprite family's scene-file loaders: sprites and nine-slice sprites.
#pragma once

#include "ccb/CCNodeLoaderRGBA.h"
#include "gui/CCScale9Sprite.h"
#include "sprites/CCSprite.h"

namespace e2d {
namespace extension {

// "displayFrame" (when present), "flip", "color", "opacity", "blendFunc".
class CCSpriteLoader : public CCNodeLoaderRGBA<CCNodeLoader, CCSprite> {
public:
    static CCSpriteLoader* loader() { return newAutoreleasedLoader<CCSpriteLoader>(); }

protected:
    CCNode* createCCNode(CCNode* pParent, CCBReader* pCCBReader) override;
    void onHandlePropTypeSpriteFrame(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                     CCSpriteFrame* pCCSpriteFrame, CCBReader* pCCBReader) override;
    void onHandlePropTypeFlip(CCNode* pNode, CCNode* pParent, const char* pPropertyName, bool* pFlip,
                              CCBReader* pCCBReader) override;
};

// "spriteFrame" (when present), "color", "opacity", the preferred size ("preferedSize",
// spelt so) and the four insets; "blendFunc" and "contentSize" taken without effect.
class CCScale9SpriteLoader : public CCNodeLoaderRGBA<CCNodeLoader, CCScale9Sprite, false> {
public:
    static CCScale9SpriteLoader* loader() { return newAutoreleasedLoader<CCScale9SpriteLoader>(); }

protected:
    CCNode* createCCNode(CCNode* pParent, CCBReader* pCCBReader) override;
    void onHandlePropTypeSpriteFrame(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                     CCSpriteFrame* pCCSpriteFrame, CCBReader* pCCBReader) override;
    void onHandlePropTypeSize(CCNode* pNode, CCNode* pParent, const char* pPropertyName, CCSize pSize,
                              CCBReader* pCCBReader) override;
    void onHandlePropTypeFloat(CCNode* pNode, CCNode* pParent, const char* pPropertyName, float pFloat,
                               CCBReader* pCCBReader) override;
};

}  // namespace extension
}  // namespace e2d
