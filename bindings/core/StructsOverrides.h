// The value records' headers, the colour conversions scripts call, and the animation
// frame record the scripts can build.
#pragma once

#include "base/CCGeometry.h"
#include "core/AnimationFrameData.h"
#include "base/ccTypes.h"
#include "core/EngineBindingSupport.h"
#include "sprites/CCProtocols.h"
#include "textures/CCTexture2D.h"
#include "textures/ccQuadTypes.h"


inline ccColor4F rz_ccc4FFromccc3B(ccColor3B c) { return ccc4f(c.r / 255.f, c.g / 255.f, c.b / 255.f, 1.f); }

inline ccColor4F rz_ccc4FFromccc4B(ccColor4B c) { return ccc4f(c.r / 255.f, c.g / 255.f, c.b / 255.f, c.a / 255.f); }

inline bool rz_ccc4FEqual(ccColor4F a, ccColor4F b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }
