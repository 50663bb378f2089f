// The sprite family's loaders (see CCSpriteLoader.h).
#include "ccb/CCSpriteLoader.h"
#include "ccb/CCBCast.h"

#include <cstring>

namespace e2d {
namespace extension {

// Every node is a fresh sprite; the parent and reader are not used.
CCNode* CCSpriteLoader::createCCNode(CCNode*, CCBReader*) { return CCSprite::create(); }

void CCSpriteLoader::onHandlePropTypeSpriteFrame(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                 CCSpriteFrame* pCCSpriteFrame, CCBReader* pCCBReader) {
    // A null cast result means the node is not a sprite, so the property is handed to the base
    // handler.
    CCSprite* pSprite = ccbCast<CCSprite>(pNode);
    if (pSprite && std::strcmp(pPropertyName, "displayFrame") == 0) {
        // A null frame is still consumed: the sprite keeps its current frame and the base handler
        // never sees displayFrame.
        if (pCCSpriteFrame) pSprite->setDisplayFrame(pCCSpriteFrame);
        return;
    }
    CCNodeLoaderRGBA::onHandlePropTypeSpriteFrame(pNode, pParent, pPropertyName, pCCSpriteFrame, pCCBReader);
}

void CCSpriteLoader::onHandlePropTypeFlip(CCNode* pNode, CCNode* pParent, const char* pPropertyName, bool* pFlip,
                                          CCBReader* pCCBReader) {
    CCSprite* pSprite = ccbCast<CCSprite>(pNode);
    // pFlip is read as two bools, X then Y; a null array falls through to the base handler.
    if (pSprite && pFlip && std::strcmp(pPropertyName, "flip") == 0) {
        pSprite->setFlipX(pFlip[0]);
        pSprite->setFlipY(pFlip[1]);
        return;
    }
    CCNodeLoaderRGBA::onHandlePropTypeFlip(pNode, pParent, pPropertyName, pFlip, pCCBReader);
}

// Every node is a fresh nine-slice sprite.
CCNode* CCScale9SpriteLoader::createCCNode(CCNode*, CCBReader*) { return CCScale9Sprite::create(); }

void CCScale9SpriteLoader::onHandlePropTypeSpriteFrame(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                       CCSpriteFrame* pCCSpriteFrame, CCBReader* pCCBReader) {
    CCScale9Sprite* pSprite = ccbCast<CCScale9Sprite>(pNode);
    // The nine-slice sprite's frame property is named spriteFrame, unlike the plain sprite's
    // displayFrame.
    if (pSprite && std::strcmp(pPropertyName, "spriteFrame") == 0) {
        // As with the plain sprite, a null frame is swallowed and the current frame stays.
        if (pCCSpriteFrame) pSprite->setSpriteFrame(pCCSpriteFrame);
        return;
    }
    CCNodeLoaderRGBA::onHandlePropTypeSpriteFrame(pNode, pParent, pPropertyName, pCCSpriteFrame, pCCBReader);
}

void CCScale9SpriteLoader::onHandlePropTypeSize(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                CCSize pSize, CCBReader* pCCBReader) {
    // The name checks sit inside the cast, so a node of another kind still passes contentSize to
    // the base.
    if (CCScale9Sprite* pSprite = ccbCast<CCScale9Sprite>(pNode)) {
        // The content size follows the preferred size alone.
        if (std::strcmp(pPropertyName, "contentSize") == 0) return;
        // Matched with the file's own spelling; a corrected name here would stop the property from
        // loading.
        if (std::strcmp(pPropertyName, "preferedSize") == 0) return pSprite->setPreferredSize(pSize);
    }
    CCNodeLoaderRGBA::onHandlePropTypeSize(pNode, pParent, pPropertyName, pSize, pCCBReader);
}

void CCScale9SpriteLoader::onHandlePropTypeFloat(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                 float pFloat, CCBReader* pCCBReader) {
    if (CCScale9Sprite* pSprite = ccbCast<CCScale9Sprite>(pNode)) {
        // The four insets are set one at a time as each property arrives; any other float goes to
        // CCNodeLoaderRGBA.
        if (std::strcmp(pPropertyName, "insetLeft") == 0) return pSprite->setInsetLeft(pFloat);
        if (std::strcmp(pPropertyName, "insetTop") == 0) return pSprite->setInsetTop(pFloat);
        if (std::strcmp(pPropertyName, "insetRight") == 0) return pSprite->setInsetRight(pFloat);
        if (std::strcmp(pPropertyName, "insetBottom") == 0) return pSprite->setInsetBottom(pFloat);
    }
    CCNodeLoaderRGBA::onHandlePropTypeFloat(pNode, pParent, pPropertyName, pFloat, pCCBReader);
}

}  // namespace extension
}  // namespace e2d
