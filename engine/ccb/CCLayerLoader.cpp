// The layer family's loaders (see CCLayerLoader.h).
#include "ccb/CCLayerLoader.h"
#include "ccb/CCBCast.h"

#include <cstring>

#include "menus/CCMenu.h"

namespace e2d {
namespace extension {

// Parent and reader are unused; each call makes a new plain layer.
CCNode* CCLayerLoader::createCCNode(CCNode*, CCBReader*) { return CCLayer::create(); }

void CCLayerLoader::onHandlePropTypeBool(CCNode* pNode, CCNode* pParent, const char* pPropertyName, bool pBool,
                                         CCBReader* pCCBReader) {
    if (CCLayer* pLayer = ccbCast<CCLayer>(pNode)) {
        // Touch and accelerometer flags go straight to the layer; each match returns, so
        // CCNodeLoader never sees it.
        if (std::strcmp(pPropertyName, "isTouchEnabled") == 0) return pLayer->setTouchEnabled(pBool);
        if (std::strcmp(pPropertyName, "isAccelerometerEnabled") == 0) return pLayer->setAccelerometerEnabled(pBool);
        // The mouse and keyboard flags are accepted and their values dropped, so they never reach
        // CCNodeLoader.
        if (std::strcmp(pPropertyName, "isMouseEnabled") == 0 || std::strcmp(pPropertyName, "isKeyboardEnabled") == 0)
            return;
    }
    CCNodeLoader::onHandlePropTypeBool(pNode, pParent, pPropertyName, pBool, pCCBReader);
}

// Only creates the node; this file defines no property handlers for the colour layer.
CCNode* CCLayerColorLoader::createCCNode(CCNode*, CCBReader*) { return CCLayerColor::create(); }

CCNode* CCLayerGradientLoader::createCCNode(CCNode*, CCBReader*) { return CCLayerGradient::create(); }

void CCLayerGradientLoader::onHandlePropTypeColor3(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                   ccColor3B pCCColor3B, CCBReader* pCCBReader) {
    // Start and end colours apply only when ccbCast yields a gradient layer; any other Color3 name
    // goes to CCLayerLoader's handler.
    if (CCLayerGradient* pLayer = ccbCast<CCLayerGradient>(pNode)) {
        if (std::strcmp(pPropertyName, "startColor") == 0) return pLayer->setStartColor(pCCColor3B);
        if (std::strcmp(pPropertyName, "endColor") == 0) return pLayer->setEndColor(pCCColor3B);
    }
    CCLayerLoader::onHandlePropTypeColor3(pNode, pParent, pPropertyName, pCCColor3B, pCCBReader);
}

void CCLayerGradientLoader::onHandlePropTypeByte(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                 unsigned char pByte, CCBReader* pCCBReader) {
    if (CCLayerGradient* pLayer = ccbCast<CCLayerGradient>(pNode)) {
        // The two opacities arrive as bytes, 0 to 255, one for each end of the gradient.
        if (std::strcmp(pPropertyName, "startOpacity") == 0) return pLayer->setStartOpacity(pByte);
        if (std::strcmp(pPropertyName, "endOpacity") == 0) return pLayer->setEndOpacity(pByte);
    }
    CCLayerLoader::onHandlePropTypeByte(pNode, pParent, pPropertyName, pByte, pCCBReader);
}

void CCLayerGradientLoader::onHandlePropTypeBlendFunc(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                      ccBlendFunc pCCBlendFunc, CCBReader* pCCBReader) {
    CCLayerGradient* pLayer = ccbCast<CCLayerGradient>(pNode);
    // "blendFunc" is set on the gradient layer; other blend properties go to CCLayerLoader.
    if (pLayer && std::strcmp(pPropertyName, "blendFunc") == 0) return pLayer->setBlendFunc(pCCBlendFunc);
    CCLayerLoader::onHandlePropTypeBlendFunc(pNode, pParent, pPropertyName, pCCBlendFunc, pCCBReader);
}

void CCLayerGradientLoader::onHandlePropTypePoint(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                  CCPoint pPoint, CCBReader* pCCBReader) {
    CCLayerGradient* pLayer = ccbCast<CCLayerGradient>(pNode);
    // "vector", the gradient's direction, arrives as a point property.
    if (pLayer && std::strcmp(pPropertyName, "vector") == 0) return pLayer->setVector(pPoint);
    CCLayerLoader::onHandlePropTypePoint(pNode, pParent, pPropertyName, pPoint, pCCBReader);
}

// Only creates the menu; this file defines no property handlers for it.
CCNode* CCMenuLoader::createCCNode(CCNode*, CCBReader*) { return CCMenu::create(); }

}  // namespace extension
}  // namespace e2d
