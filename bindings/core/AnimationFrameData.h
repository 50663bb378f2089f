// The frame of an animation as scripts describe it: texture corners, delay and size.
#pragma once

#include "base/CCGeometry.h"
#include "textures/ccQuadTypes.h"

struct ccAnimationFrameData {
    e2d::ccT2F_Quad texCoords;
    float delay;
    e2d::CCSize size;
};
