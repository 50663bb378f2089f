// Point arithmetic for the generated unit; the line intersection with its two
// parameters as in-out numbers.
#pragma once

#include "base/CCPointExtension.h"
#include "core/EngineBindingSupport.h"

inline bool rz_ccpLineIntersect(const CCPoint& p1, const CCPoint& p2, const CCPoint& p3, const CCPoint& p4, float& s,
                                float& t) {
    return ccpLineIntersect(p1, p2, p3, p4, &s, &t);
}
