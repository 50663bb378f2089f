// The label family's loaders (see CCLabelLoader.h).
#include "ccb/CCLabelLoader.h"
#include "ccb/CCBCast.h"

#include <cstring>

namespace e2d {
namespace extension {

// The bitmap-font label starts empty; its font file and text come later through the handlers
// below.
CCNode* CCLabelBMFontLoader::createCCNode(CCNode*, CCBReader*) { return CCLabelBMFont::create(); }

void CCLabelBMFontLoader::onHandlePropTypeFntFile(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                  const char* pFntFile, CCBReader* pCCBReader) {
    CCLabelBMFont* pLabel = ccbCast<CCLabelBMFont>(pNode);
    // Only "fntFile" on a bitmap-font label is taken here; every other name, or a node of another
    // type, goes to CCNodeLoaderRGBA.
    if (pLabel && std::strcmp(pPropertyName, "fntFile") == 0) return pLabel->setFntFile(pFntFile);
    CCNodeLoaderRGBA::onHandlePropTypeFntFile(pNode, pParent, pPropertyName, pFntFile, pCCBReader);
}

void CCLabelBMFontLoader::onHandlePropTypeText(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                               const char* pText, CCBReader* pCCBReader) {
    CCLabelBMFont* pLabel = ccbCast<CCLabelBMFont>(pNode);
    // "string" sets the label's text; other text properties pass to the RGBA base.
    if (pLabel && std::strcmp(pPropertyName, "string") == 0) return pLabel->setString(pText);
    CCNodeLoaderRGBA::onHandlePropTypeText(pNode, pParent, pPropertyName, pText, pCCBReader);
}

// The TrueType label is created with no arguments; its font name, size and text all come from the
// handlers below.
CCNode* CCLabelTTFLoader::createCCNode(CCNode*, CCBReader*) { return CCLabelTTF::create(); }

void CCLabelTTFLoader::onHandlePropTypeFontTTF(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                               const char* pFontTTF, CCBReader* pCCBReader) {
    CCLabelTTF* pLabel = ccbCast<CCLabelTTF>(pNode);
    // "fontName" is taken from the TTF font property; other font names pass on.
    if (pLabel && std::strcmp(pPropertyName, "fontName") == 0) return pLabel->setFontName(pFontTTF);
    CCNodeLoaderRGBA::onHandlePropTypeFontTTF(pNode, pParent, pPropertyName, pFontTTF, pCCBReader);
}

void CCLabelTTFLoader::onHandlePropTypeText(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                            const char* pText, CCBReader* pCCBReader) {
    CCLabelTTF* pLabel = ccbCast<CCLabelTTF>(pNode);
    if (pLabel && std::strcmp(pPropertyName, "string") == 0) return pLabel->setString(pText);
    CCNodeLoaderRGBA::onHandlePropTypeText(pNode, pParent, pPropertyName, pText, pCCBReader);
}

void CCLabelTTFLoader::onHandlePropTypeFloatScale(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                  float pFloatScale, CCBReader* pCCBReader) {
    CCLabelTTF* pLabel = ccbCast<CCLabelTTF>(pNode);
    // "fontSize" arrives as a float-scale value; any other float-scale name goes to the RGBA base.
    if (pLabel && std::strcmp(pPropertyName, "fontSize") == 0) return pLabel->setFontSize(pFloatScale);
    CCNodeLoaderRGBA::onHandlePropTypeFloatScale(pNode, pParent, pPropertyName, pFloatScale, pCCBReader);
}

void CCLabelTTFLoader::onHandlePropTypeIntegerLabeled(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                      int pIntegerLabeled, CCBReader* pCCBReader) {
    if (CCLabelTTF* pLabel = ccbCast<CCLabelTTF>(pNode)) {
        // A value that names no alignment (a damaged file) leaves the label's as it is.
        const bool bKnown = pIntegerLabeled >= 0 && pIntegerLabeled <= 2;
        if (std::strcmp(pPropertyName, "horizontalAlignment") == 0) {
            if (bKnown) pLabel->setHorizontalAlignment(static_cast<CCTextAlignment>(pIntegerLabeled));
            return;
        }
        if (std::strcmp(pPropertyName, "verticalAlignment") == 0) {
            if (bKnown) pLabel->setVerticalAlignment(static_cast<CCVerticalTextAlignment>(pIntegerLabeled));
            return;
        }
    }
    // Names other than the two alignments, or a node that is not a TTF label, go to the RGBA base.
    CCNodeLoaderRGBA::onHandlePropTypeIntegerLabeled(pNode, pParent, pPropertyName, pIntegerLabeled, pCCBReader);
}

void CCLabelTTFLoader::onHandlePropTypeSize(CCNode* pNode, CCNode* pParent, const char* pPropertyName, CCSize pSize,
                                            CCBReader* pCCBReader) {
    CCLabelTTF* pLabel = ccbCast<CCLabelTTF>(pNode);
    // "dimensions" sets the label's box size; other sizes go to the RGBA base.
    if (pLabel && std::strcmp(pPropertyName, "dimensions") == 0) return pLabel->setDimensions(pSize);
    CCNodeLoaderRGBA::onHandlePropTypeSize(pNode, pParent, pPropertyName, pSize, pCCBReader);
}

}  // namespace extension
}  // namespace e2d
