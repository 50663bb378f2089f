// Stored scene-file positions and scales turned into node coordinates.
#pragma once

#include "base/CCGeometry.h"

namespace e2d {
class CCNode;
namespace extension {

// The position (x, y) of the given CCBPositionType in a container of the given size;
// (0, 0) for an unknown type. The property name is not used.
CCPoint getAbsolutePosition(const CCPoint& pt, int nType, const CCSize& containerSize, const char* pPropName);

// Sets the node's scale factors, multiplied by the resolution scale for
// kCCBScaleTypeMultiplyResolution. The property name is not used.
void setRelativeScale(CCNode* pNode, float fScaleX, float fScaleY, int nType, const char* pPropName);

}  // namespace extension
}  // namespace e2d
