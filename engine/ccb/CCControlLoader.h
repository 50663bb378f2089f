// The control scene-file loaders: the abstract control loader and the button's.
#pragma once

#include "ccb/CCNodeLoaderRGBA.h"
#include "gui/CCControlButton.h"

namespace e2d {
namespace extension {

// "enabled", "selected" and "ccControl" (the block's target, selector and events);
// makes no node of its own.
class CCControlLoader : public CCNodeLoader {
protected:
    CCNode* createCCNode(CCNode* pParent, CCBReader* pCCBReader) override = 0;
    void onHandlePropTypeBool(CCNode* pNode, CCNode* pParent, const char* pPropertyName, bool pBool,
                              CCBReader* pCCBReader) override;
    void onHandlePropTypeBlockCCControl(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                        BlockCCControlData* pBlockCCControlData, CCBReader* pCCBReader) override;
};

// A button: "zoomOnTouchDown", "labelAnchorPoint", "preferedSize" (spelt so), and the
// per-state names "title|n", "titleTTF|n", "titleTTFSize|n", "backgroundSpriteFrame|n"
// (when present) and "titleColor|n", where the suffix n of 1, 2, 3 names the normal,
// highlighted and disabled states.
class CCControlButtonLoader : public CCControlLoader {
public:
    static CCControlButtonLoader* loader() { return newAutoreleasedLoader<CCControlButtonLoader>(); }

protected:
    CCNode* createCCNode(CCNode* pParent, CCBReader* pCCBReader) override;
    void onHandlePropTypeBool(CCNode* pNode, CCNode* pParent, const char* pPropertyName, bool pBool,
                              CCBReader* pCCBReader) override;
    void onHandlePropTypeString(CCNode* pNode, CCNode* pParent, const char* pPropertyName, const char* pString,
                                CCBReader* pCCBReader) override;
    void onHandlePropTypeFontTTF(CCNode* pNode, CCNode* pParent, const char* pPropertyName, const char* pFontTTF,
                                 CCBReader* pCCBReader) override;
    void onHandlePropTypeFloatScale(CCNode* pNode, CCNode* pParent, const char* pPropertyName, float pFloatScale,
                                    CCBReader* pCCBReader) override;
    void onHandlePropTypePoint(CCNode* pNode, CCNode* pParent, const char* pPropertyName, CCPoint pPoint,
                               CCBReader* pCCBReader) override;
    void onHandlePropTypeSize(CCNode* pNode, CCNode* pParent, const char* pPropertyName, CCSize pSize,
                              CCBReader* pCCBReader) override;
    void onHandlePropTypeSpriteFrame(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                     CCSpriteFrame* pCCSpriteFrame, CCBReader* pCCBReader) override;
    void onHandlePropTypeColor3(CCNode* pNode, CCNode* pParent, const char* pPropertyName, ccColor3B pCCColor3B,
                                CCBReader* pCCBReader) override;

private:
    // The state a name "<stem>|1", "|2" or "|3" selects; 0 for any other name.
    static CCControlState stateOf(const char* pPropertyName, const char* pszStem);
};

}  // namespace extension
}  // namespace e2d
