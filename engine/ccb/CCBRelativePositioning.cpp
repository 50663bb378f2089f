// Stored scene-file positions and scales turned into node coordinates against the
// parent's size and the resolution scale.
#include "ccb/CCBRelativePositioning.h"

#include <cmath>

#include "ccb/CCBReader.h"
#include "ccb/CCBTypes.h"
#include "nodes/CCNode.h"

namespace e2d {
namespace extension {

CCPoint getAbsolutePosition(const CCPoint& pt, int nType, const CCSize& containerSize, const char* /*pPropName*/) {
    const float w = containerSize.width;
    const float h = containerSize.height;
    switch (nType) {
        case kCCBPositionTypeRelativeBottomLeft: return pt;
        case kCCBPositionTypeRelativeTopLeft: return CCPoint(pt.x, h - pt.y);
        case kCCBPositionTypeRelativeTopRight: return CCPoint(w - pt.x, h - pt.y);
        case kCCBPositionTypeRelativeBottomRight: return CCPoint(w - pt.x, pt.y);
        case kCCBPositionTypePercent: {
            // Whole points: the product is cut toward zero (also beyond the int range).
            const float x = std::trunc(w * pt.x / 100.0f);
            const float y = std::trunc(h * pt.y / 100.0f);
            return CCPoint(x, y);
        }
        case kCCBPositionTypeMultiplyResolution: {
            const float s = CCBReader::getResolutionScale();
            return CCPoint(pt.x * s, pt.y * s);
        }
        default: return CCPoint(0, 0);
    }
}

void setRelativeScale(CCNode* pNode, float fScaleX, float fScaleY, int nType, const char* /*pPropName*/) {
    if (!pNode) return;
    if (nType == kCCBScaleTypeMultiplyResolution) {
        const float s = CCBReader::getResolutionScale();
        fScaleX *= s;
        fScaleY *= s;
    }
    pNode->setScaleX(fScaleX);
    pNode->setScaleY(fScaleY);
}

}  // namespace extension
}  // namespace e2d
