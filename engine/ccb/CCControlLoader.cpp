// The control loaders (see CCControlLoader.h).
#include "ccb/CCControlLoader.h"
#include "ccb/CCBCast.h"

#include <cstring>

#include "base/CCString.h"

namespace e2d {
namespace extension {

void CCControlLoader::onHandlePropTypeBool(CCNode* pNode, CCNode* pParent, const char* pPropertyName, bool pBool,
                                           CCBReader* pCCBReader) {
    // Only when ccbCast yields a control are "enabled" and "selected" taken here; each match
    // returns, so CCNodeLoader never sees it.
    if (CCControl* pControl = ccbCast<CCControl>(pNode)) {
        if (std::strcmp(pPropertyName, "enabled") == 0) return pControl->setEnabled(pBool);
        if (std::strcmp(pPropertyName, "selected") == 0) return pControl->setSelected(pBool);
    }
    CCNodeLoader::onHandlePropTypeBool(pNode, pParent, pPropertyName, pBool, pCCBReader);
}

void CCControlLoader::onHandlePropTypeBlockCCControl(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                     BlockCCControlData* pBlockCCControlData,
                                                     CCBReader* pCCBReader) {
    CCControl* pControl = ccbCast<CCControl>(pNode);
    // On a control the name "ccControl" is consumed even with null block data, which then
    // registers nothing and does not reach CCNodeLoader.
    if (pControl && std::strcmp(pPropertyName, "ccControl") == 0) {
        if (pBlockCCControlData)
            pControl->addTargetWithActionForControlEvents(pBlockCCControlData->mTarget,
                                                          pBlockCCControlData->mSELCCControlHandler,
                                                          static_cast<CCControlEvent>(pBlockCCControlData->mControlEvents));
        return;
    }
    CCNodeLoader::onHandlePropTypeBlockCCControl(pNode, pParent, pPropertyName, pBlockCCControlData, pCCBReader);
}

// Accepts exactly the stem, a '|' and one character: "title|2" gives the highlighted state, while
// "title|", "title|12" and "title|4" give 0, which callers treat as no match.
CCControlState CCControlButtonLoader::stateOf(const char* pPropertyName, const char* pszStem) {
    const size_t uStem = std::strlen(pszStem);
    // The stem must be followed directly by '|', so stem "title" does not catch "titleTTF|1",
    // whose next character is 'T'. The end-of-string test at uStem + 1 comes before the read at
    // uStem + 2, so that read stays inside the string.
    if (std::strncmp(pPropertyName, pszStem, uStem) != 0 || pPropertyName[uStem] != '|' ||
        pPropertyName[uStem + 1] == '\0' || pPropertyName[uStem + 2] != '\0')
        return 0;
    switch (pPropertyName[uStem + 1]) {
        case '1': return CCControlStateNormal;
        case '2': return CCControlStateHighlighted;
        case '3': return CCControlStateDisabled;
        default: return 0;
    }
}

// Parent and reader are unused; every button starts from the no-argument create.
CCNode* CCControlButtonLoader::createCCNode(CCNode*, CCBReader*) { return CCControlButton::create(); }

void CCControlButtonLoader::onHandlePropTypeBool(CCNode* pNode, CCNode* pParent, const char* pPropertyName, bool pBool,
                                                 CCBReader* pCCBReader) {
    CCControlButton* pButton = ccbCast<CCControlButton>(pNode);
    // Other names go to CCControlLoader, which tries "enabled" and "selected" before CCNodeLoader.
    if (pButton && std::strcmp(pPropertyName, "zoomOnTouchDown") == 0) return pButton->setZoomOnTouchDown(pBool);
    CCControlLoader::onHandlePropTypeBool(pNode, pParent, pPropertyName, pBool, pCCBReader);
}

void CCControlButtonLoader::onHandlePropTypeString(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                   const char* pString, CCBReader* pCCBReader) {
    CCControlButton* pButton = ccbCast<CCControlButton>(pNode);
    // The state is looked up only for a button; a non-button or a name that is not "title|n"
    // yields 0 and goes on to CCControlLoader.
    if (CCControlState state = pButton ? stateOf(pPropertyName, "title") : 0)
        return pButton->setTitleForState(CCString::create(pString), state);
    CCControlLoader::onHandlePropTypeString(pNode, pParent, pPropertyName, pString, pCCBReader);
}

void CCControlButtonLoader::onHandlePropTypeFontTTF(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                    const char* pFontTTF, CCBReader* pCCBReader) {
    CCControlButton* pButton = ccbCast<CCControlButton>(pNode);
    // Stem "titleTTF" does not match "titleTTFSize|1", because the character after the stem there
    // is 'S', not '|'.
    if (CCControlState state = pButton ? stateOf(pPropertyName, "titleTTF") : 0)
        return pButton->setTitleTTFForState(pFontTTF, state);
    CCControlLoader::onHandlePropTypeFontTTF(pNode, pParent, pPropertyName, pFontTTF, pCCBReader);
}

void CCControlButtonLoader::onHandlePropTypeFloatScale(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                       float pFloatScale, CCBReader* pCCBReader) {
    CCControlButton* pButton = ccbCast<CCControlButton>(pNode);
    // Same per-state pattern with the stem "titleTTFSize"; the size arrives as a float-scale
    // property.
    if (CCControlState state = pButton ? stateOf(pPropertyName, "titleTTFSize") : 0)
        return pButton->setTitleTTFSizeForState(pFloatScale, state);
    CCControlLoader::onHandlePropTypeFloatScale(pNode, pParent, pPropertyName, pFloatScale, pCCBReader);
}

void CCControlButtonLoader::onHandlePropTypePoint(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                  CCPoint pPoint, CCBReader* pCCBReader) {
    CCControlButton* pButton = ccbCast<CCControlButton>(pNode);
    if (pButton && std::strcmp(pPropertyName, "labelAnchorPoint") == 0) return pButton->setLabelAnchorPoint(pPoint);
    CCControlLoader::onHandlePropTypePoint(pNode, pParent, pPropertyName, pPoint, pCCBReader);
}

void CCControlButtonLoader::onHandlePropTypeSize(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                 CCSize pSize, CCBReader* pCCBReader) {
    CCControlButton* pButton = ccbCast<CCControlButton>(pNode);
    if (pButton && std::strcmp(pPropertyName, "preferedSize") == 0) return pButton->setPreferredSize(pSize);
    CCControlLoader::onHandlePropTypeSize(pNode, pParent, pPropertyName, pSize, pCCBReader);
}

void CCControlButtonLoader::onHandlePropTypeSpriteFrame(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                        CCSpriteFrame* pCCSpriteFrame, CCBReader* pCCBReader) {
    CCControlButton* pButton = ccbCast<CCControlButton>(pNode);
    // A matching name with a null frame is consumed without changing that state's background and
    // without reaching the base loader.
    if (CCControlState state = pButton ? stateOf(pPropertyName, "backgroundSpriteFrame") : 0) {
        if (pCCSpriteFrame) pButton->setBackgroundSpriteFrameForState(pCCSpriteFrame, state);
        return;
    }
    CCControlLoader::onHandlePropTypeSpriteFrame(pNode, pParent, pPropertyName, pCCSpriteFrame, pCCBReader);
}

void CCControlButtonLoader::onHandlePropTypeColor3(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                   ccColor3B pCCColor3B, CCBReader* pCCBReader) {
    CCControlButton* pButton = ccbCast<CCControlButton>(pNode);
    // Per-state title colour, as in "titleColor|3" for the disabled state.
    if (CCControlState state = pButton ? stateOf(pPropertyName, "titleColor") : 0)
        return pButton->setTitleColorForState(pCCColor3B, state);
    CCControlLoader::onHandlePropTypeColor3(pNode, pParent, pPropertyName, pCCColor3B, pCCBReader);
}

}  // namespace extension
}  // namespace e2d
