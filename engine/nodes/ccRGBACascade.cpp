// The shared colour and opacity cascade steps.
#include "nodes/ccRGBACascade.h"

#include "base/CCArray.h"
#include "nodes/CCNode.h"
#include "nodes/CCRGBAProtocol.h"

namespace e2d {

// The product over 255 in double precision, truncated toward zero: 128 under 128 gives 64.25,
// stored as 64; a parent of 255 leaves the value unchanged and a parent of 0 gives 0.
unsigned char ccCascadedChannel(unsigned char real, unsigned char parent) {
    return static_cast<unsigned char>(parent * static_cast<double>(real) / 255.0);
}

ccColor3B ccCascadedColor(const ccColor3B& real, const ccColor3B& parent) {
    return ccc3(ccCascadedChannel(real.r, parent.r), ccCascadedChannel(real.g, parent.g),
                ccCascadedChannel(real.b, parent.b));
}

// A null parent, one without the colour interface, or one not cascading gives 255, which leaves
// the node's own opacity as the displayed one.
unsigned char ccParentCascadedOpacity(CCNode* pParent) {
    CCRGBAProtocol* pRGBA = dynamic_cast<CCRGBAProtocol*>(pParent);
    return (pRGBA && pRGBA->isCascadeOpacityEnabled()) ? pRGBA->getDisplayedOpacity() : 255;
}

// Same rule for colour: white leaves the node's own colour unchanged.
ccColor3B ccParentCascadedColor(CCNode* pParent) {
    CCRGBAProtocol* pRGBA = dynamic_cast<CCRGBAProtocol*>(pParent);
    return (pRGBA && pRGBA->isCascadeColorEnabled()) ? pRGBA->getDisplayedColor() : ccWHITE;
}

// Children without the colour interface are skipped, so the cascade does not reach their
// descendants through them.
void ccPassOpacityToChildren(CCArray* pChildren, unsigned char displayedOpacity) {
    CCObject* pObj = nullptr;
    CCARRAY_FOREACH(pChildren, pObj) {
        if (CCRGBAProtocol* pItem = dynamic_cast<CCRGBAProtocol*>(pObj))
            pItem->updateDisplayedOpacity(displayedOpacity);
    }
}

void ccPassColorToChildren(CCArray* pChildren, const ccColor3B& displayedColor) {
    CCObject* pObj = nullptr;
    CCARRAY_FOREACH(pChildren, pObj) {
        if (CCRGBAProtocol* pItem = dynamic_cast<CCRGBAProtocol*>(pObj)) pItem->updateDisplayedColor(displayedColor);
    }
}

}  // namespace e2d
