// The layer family's scene-file loaders: layers, colour layers, gradient layers and
// menus.
#pragma once

#include "ccb/CCNodeLoaderRGBA.h"
#include "layers/CCLayerColor.h"

namespace e2d {
namespace extension {

// "isTouchEnabled", "isAccelerometerEnabled"; "isMouseEnabled" and "isKeyboardEnabled"
// taken without effect.
class CCLayerLoader : public CCNodeLoader {
public:
    static CCLayerLoader* loader() { return newAutoreleasedLoader<CCLayerLoader>(); }

protected:
    CCNode* createCCNode(CCNode* pParent, CCBReader* pCCBReader) override;
    void onHandlePropTypeBool(CCNode* pNode, CCNode* pParent, const char* pPropertyName, bool pBool,
                              CCBReader* pCCBReader) override;
};

// A colour layer: "color", "opacity", "blendFunc" and the layer's.
class CCLayerColorLoader : public CCNodeLoaderRGBA<CCLayerLoader, CCLayerColor> {
public:
    static CCLayerColorLoader* loader() { return newAutoreleasedLoader<CCLayerColorLoader>(); }

protected:
    CCNode* createCCNode(CCNode* pParent, CCBReader* pCCBReader) override;
};

// A gradient layer: start and end colours and opacities, "blendFunc", "vector" and the
// layer's; "color" and "opacity" are no names of it.
class CCLayerGradientLoader : public CCLayerLoader {
public:
    static CCLayerGradientLoader* loader() { return newAutoreleasedLoader<CCLayerGradientLoader>(); }

protected:
    CCNode* createCCNode(CCNode* pParent, CCBReader* pCCBReader) override;
    void onHandlePropTypeColor3(CCNode* pNode, CCNode* pParent, const char* pPropertyName, ccColor3B pCCColor3B,
                                CCBReader* pCCBReader) override;
    void onHandlePropTypeByte(CCNode* pNode, CCNode* pParent, const char* pPropertyName, unsigned char pByte,
                              CCBReader* pCCBReader) override;
    void onHandlePropTypeBlendFunc(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                   ccBlendFunc pCCBlendFunc, CCBReader* pCCBReader) override;
    void onHandlePropTypePoint(CCNode* pNode, CCNode* pParent, const char* pPropertyName, CCPoint pPoint,
                               CCBReader* pCCBReader) override;
};

// An empty menu with the layer's names.
class CCMenuLoader : public CCLayerLoader {
public:
    static CCMenuLoader* loader() { return newAutoreleasedLoader<CCMenuLoader>(); }

protected:
    CCNode* createCCNode(CCNode* pParent, CCBReader* pCCBReader) override;
};

}  // namespace extension
}  // namespace e2d
