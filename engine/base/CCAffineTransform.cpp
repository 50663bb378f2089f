// Affine transform construction, application and composition.
#include "base/CCAffineTransform.h"

#include <algorithm>
#include <cmath>

namespace e2d {

// The identity: a and d are 1, with no shear and no translation.
const CCAffineTransform CCAffineTransformIdentity = {1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f};

CCAffineTransform __CCAffineTransformMake(float a, float b, float c, float d, float tx, float ty) {
    CCAffineTransform t = {a, b, c, d, tx, ty};
    return t;
}

CCPoint __CCPointApplyAffineTransform(const CCPoint& point, const CCAffineTransform& t) {
    // The products are summed in double and rounded to float once. Example: a=1, c=0.5, tx=10 maps
    // point (2, 3) to x = 2 + 1.5 + 10 = 13.5.
    double x = static_cast<double>(t.a) * point.x + static_cast<double>(t.c) * point.y;
    double y = static_cast<double>(t.b) * point.x + static_cast<double>(t.d) * point.y;
    return CCPoint(static_cast<float>(x + t.tx), static_cast<float>(y + t.ty));
}

CCSize __CCSizeApplyAffineTransform(const CCSize& size, const CCAffineTransform& t) {
    // tx and ty are left out because a size is treated as a vector. Under a flip or a rotation the
    // width or height can come out negative.
    double w = static_cast<double>(t.a) * size.width + static_cast<double>(t.c) * size.height;
    double h = static_cast<double>(t.b) * size.width + static_cast<double>(t.d) * size.height;
    return CCSize(static_cast<float>(w), static_cast<float>(h));
}

CCAffineTransform CCAffineTransformMakeIdentity() {
    return __CCAffineTransformMake(1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f);
}

CCRect CCRectApplyAffineTransform(const CCRect& rect, const CCAffineTransform& t) {
    const float top = rect.getMinY();
    const float left = rect.getMinX();
    const float right = rect.getMaxX();
    const float bottom = rect.getMaxY();
    // All four corners are mapped because a rotation can carry any corner to an extreme. With a 90
    // degree rotation (a=0, b=1, c=-1, d=0), rect (0, 0, 2, 1) maps its corners to (0,0), (0,2),
    // (-1,0) and (-1,2), which gives the rect (-1, 0, 1, 2).
    const CCPoint corners[4] = {
        __CCPointApplyAffineTransform(CCPoint(left, top), t),
        __CCPointApplyAffineTransform(CCPoint(right, top), t),
        __CCPointApplyAffineTransform(CCPoint(left, bottom), t),
        __CCPointApplyAffineTransform(CCPoint(right, bottom), t),
    };
    float minX = corners[0].x, maxX = corners[0].x;
    float minY = corners[0].y, maxY = corners[0].y;
    for (const CCPoint& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return CCRect(minX, minY, maxX - minX, maxY - minY);
}

CCAffineTransform CCAffineTransformTranslate(const CCAffineTransform& t, float tx, float ty) {
    // The new offset is t applied to (tx, ty). Example: if t scales by 2, translating by (1, 0)
    // gives tx = 2.
    return __CCAffineTransformMake(t.a, t.b, t.c, t.d, t.tx + t.a * tx + t.c * ty, t.ty + t.b * tx + t.d * ty);
}

CCAffineTransform CCAffineTransformScale(const CCAffineTransform& t, float sx, float sy) {
    // Scales the first column by sx and the second by sy. The offset is untouched because the
    // scale acts before t.
    return __CCAffineTransformMake(t.a * sx, t.b * sx, t.c * sy, t.d * sy, t.tx, t.ty);
}

CCAffineTransform CCAffineTransformRotate(const CCAffineTransform& t, float anAngle) {
    // The angle is in radians, as std::sin and std::cos expect. It is computed in double and
    // stored as float.
    const float fSin = static_cast<float>(std::sin(static_cast<double>(anAngle)));
    const float fCos = static_cast<float>(std::cos(static_cast<double>(anAngle)));
    return __CCAffineTransformMake(t.a * fCos + t.c * fSin, t.b * fCos + t.d * fSin, t.c * fCos - t.a * fSin,
                                   t.d * fCos - t.b * fSin, t.tx, t.ty);
}

CCAffineTransform CCAffineTransformConcat(const CCAffineTransform& t1, const CCAffineTransform& t2) {
    // Row-vector composition: a point goes through t1 and then t2. Example: t1 translates by tx=5
    // and t2 scales by 2, so the result has tx = 5*2 + 0 = 10.
    return __CCAffineTransformMake(t1.a * t2.a + t1.b * t2.c, t1.a * t2.b + t1.b * t2.d, t1.c * t2.a + t1.d * t2.c,
                                   t1.c * t2.b + t1.d * t2.d, t1.tx * t2.a + t1.ty * t2.c + t2.tx,
                                   t1.tx * t2.b + t1.ty * t2.d + t2.ty);
}

bool CCAffineTransformEqualToTransform(const CCAffineTransform& t1, const CCAffineTransform& t2) {
    // No tolerance is used, so results that are mathematically equal but computed in a different
    // order can compare unequal.
    return t1.a == t2.a && t1.b == t2.b && t1.c == t2.c && t1.d == t2.d && t1.tx == t2.tx && t1.ty == t2.ty;
}

CCAffineTransform CCAffineTransformInvert(const CCAffineTransform& t) {
    // Despite its name, this holds 1/det, and every entry below is the adjugate scaled by it.
    // Example: a uniform scale of 2 gives det 4, factor 0.25, and a' = 0.25*2 = 0.5.
    const float determinant = 1.0f / (t.a * t.d - t.b * t.c);
    return __CCAffineTransformMake(determinant * t.d, -determinant * t.b, -determinant * t.c, determinant * t.a,
                                   determinant * (t.c * t.ty - t.d * t.tx), determinant * (t.b * t.tx - t.a * t.ty));
}

void CGAffineToGL(const CCAffineTransform* t, float* m) {
    // m must have room for 16 floats. Everything is zeroed first, so only the entries set below
    // are nonzero.
    for (int i = 0; i < 16; ++i) {
        m[i] = 0.0f;
    }
    m[0] = t->a;
    m[1] = t->b;
    m[4] = t->c;
    m[5] = t->d;
    m[12] = t->tx;
    m[13] = t->ty;
    // The z diagonal and w are set to 1 so that depth and the homogeneous coordinate pass through
    // unchanged.
    m[10] = 1.0f;
    m[15] = 1.0f;
}

}  // namespace e2d
