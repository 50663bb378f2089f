// 2D affine transforms: (x, y) maps to (a*x + c*y + tx, b*x + d*y + ty).
#pragma once

#include "base/CCGeometry.h"

namespace e2d {

struct CCAffineTransform {
    float a, b, c, d;
    float tx, ty;
};

extern const CCAffineTransform CCAffineTransformIdentity;

CCAffineTransform __CCAffineTransformMake(float a, float b, float c, float d, float tx, float ty);
CCPoint __CCPointApplyAffineTransform(const CCPoint& point, const CCAffineTransform& t);
CCSize __CCSizeApplyAffineTransform(const CCSize& size, const CCAffineTransform& t);

inline CCAffineTransform CCAffineTransformMake(float a, float b, float c, float d, float tx, float ty) {
    return __CCAffineTransformMake(a, b, c, d, tx, ty);
}
inline CCPoint CCPointApplyAffineTransform(const CCPoint& point, const CCAffineTransform& t) {
    return __CCPointApplyAffineTransform(point, t);
}
inline CCSize CCSizeApplyAffineTransform(const CCSize& size, const CCAffineTransform& t) {
    return __CCSizeApplyAffineTransform(size, t);
}

CCAffineTransform CCAffineTransformMakeIdentity();
// The smallest rectangle holding the four transformed corners.
CCRect CCRectApplyAffineTransform(const CCRect& rect, const CCAffineTransform& anAffineTransform);
// The translation applied before t.
CCAffineTransform CCAffineTransformTranslate(const CCAffineTransform& t, float tx, float ty);
CCAffineTransform CCAffineTransformRotate(const CCAffineTransform& aTransform, float anAngle);
CCAffineTransform CCAffineTransformScale(const CCAffineTransform& t, float sx, float sy);
// t1 followed by t2.
CCAffineTransform CCAffineTransformConcat(const CCAffineTransform& t1, const CCAffineTransform& t2);
// Exact equality of all six components.
bool CCAffineTransformEqualToTransform(const CCAffineTransform& t1, const CCAffineTransform& t2);
// A singular transform gives infinities.
CCAffineTransform CCAffineTransformInvert(const CCAffineTransform& t);
// Fills a 16-float column-major GL matrix.
void CGAffineToGL(const CCAffineTransform* t, float* m);

}  // namespace e2d
