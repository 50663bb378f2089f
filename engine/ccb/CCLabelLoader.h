// The label family's scene-file loaders: bitmap-font and TrueType labels.
#pragma once

#include "ccb/CCNodeLoaderRGBA.h"
#include "labels/CCLabelBMFont.h"
#include "labels/CCLabelTTF.h"

namespace e2d {
namespace extension {

// "color", "opacity", "blendFunc", "fntFile" (the root path and the name), "string".
class CCLabelBMFontLoader : public CCNodeLoaderRGBA<CCNodeLoader, CCLabelBMFont> {
public:
    // Factory for this loader, built through newAutoreleasedLoader with this class as its type.
    static CCLabelBMFontLoader* loader() { return newAutoreleasedLoader<CCLabelBMFontLoader>(); }

protected:
    // Makes an empty bitmap-font label; its font and text come from the handlers below.
    CCNode* createCCNode(CCNode* pParent, CCBReader* pCCBReader) override;
    // Takes only "fntFile" on a bitmap-font label; other calls go on to CCNodeLoaderRGBA.
    void onHandlePropTypeFntFile(CCNode* pNode, CCNode* pParent, const char* pPropertyName, const char* pFntFile,
                                 CCBReader* pCCBReader) override;
    // Takes only "string"; other text properties pass to the RGBA base.
    void onHandlePropTypeText(CCNode* pNode, CCNode* pParent, const char* pPropertyName, const char* pText,
                              CCBReader* pCCBReader) override;
};

// "color", "opacity", "blendFunc", "fontName", "string", "fontSize", the two
// alignments and "dimensions".
class CCLabelTTFLoader : public CCNodeLoaderRGBA<CCNodeLoader, CCLabelTTF> {
public:
    // Factory for this loader, built through newAutoreleasedLoader with this class as its type.
    static CCLabelTTFLoader* loader() { return newAutoreleasedLoader<CCLabelTTFLoader>(); }

protected:
    // Makes a TrueType label with no arguments; its font name, size and text come from the
    // handlers.
    CCNode* createCCNode(CCNode* pParent, CCBReader* pCCBReader) override;
    // Takes only "fontName"; other names pass on.
    void onHandlePropTypeFontTTF(CCNode* pNode, CCNode* pParent, const char* pPropertyName, const char* pFontTTF,
                                 CCBReader* pCCBReader) override;
    void onHandlePropTypeText(CCNode* pNode, CCNode* pParent, const char* pPropertyName, const char* pText,
                              CCBReader* pCCBReader) override;
    // Takes only "fontSize"; other float-scale names pass on.
    void onHandlePropTypeFloatScale(CCNode* pNode, CCNode* pParent, const char* pPropertyName, float pFloatScale,
                                    CCBReader* pCCBReader) override;
    // Takes "horizontalAlignment" and "verticalAlignment"; values outside 0 to 2 are consumed but
    // not applied.
    void onHandlePropTypeIntegerLabeled(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                        int pIntegerLabeled, CCBReader* pCCBReader) override;
    // Takes only "dimensions"; other sizes pass on.
    void onHandlePropTypeSize(CCNode* pNode, CCNode* pParent, const char* pPropertyName, CCSize pSize,
                              CCBReader* pCCBReader) override;
};

}  // namespace extension
}  // namespace e2d
