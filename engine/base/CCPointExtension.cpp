// Point and vector functions.
#include "base/CCPointExtension.h"

#include <cfloat>
#include <cmath>

namespace e2d {

// Returns the length of v.
float ccpLength(const CCPoint& v) { return v.getLength(); }

float ccpDistance(const CCPoint& v1, const CCPoint& v2) { return (v1 - v2).getLength(); }

CCPoint ccpNormalize(const CCPoint& v) { return v.normalize(); }

// Unit vector at angle a radians from the positive x axis; a = pi/2 gives about (0, 1).
CCPoint ccpForAngle(float a) { return CCPoint(std::cos(a), std::sin(a)); }

// atan2 gives the angle in (-pi, pi]; the zero vector yields 0.
float ccpToAngle(const CCPoint& v) { return std::atan2(v.y, v.x); }

// Swapping first makes clampf(5, 10, 0) clamp to [0, 10] and return 5, and clampf(12, 0, 10)
// return 10. A NaN value fails both comparisons and comes back as the maximum.
float clampf(float value, float min_inclusive, float max_inclusive) {
    if (min_inclusive > max_inclusive) {
        float tmp = min_inclusive;
        min_inclusive = max_inclusive;
        max_inclusive = tmp;
    }
    return value < min_inclusive ? min_inclusive : value < max_inclusive ? value : max_inclusive;
}

CCPoint ccpClamp(const CCPoint& p, const CCPoint& min_inclusive, const CCPoint& max_inclusive) {
    return CCPoint(clampf(p.x, min_inclusive.x, max_inclusive.x), clampf(p.y, min_inclusive.y, max_inclusive.y));
}

CCPoint ccpFromSize(const CCSize& s) { return CCPoint(s.width, s.height); }

// Alpha is not clamped: 0 gives a, 1 gives b, 0.5 gives the midpoint, and 2 goes past b.
CCPoint ccpLerp(const CCPoint& a, const CCPoint& b, float alpha) { return a * (1.0f - alpha) + b * alpha; }

bool ccpFuzzyEqual(const CCPoint& a, const CCPoint& b, float variance) { return a.fuzzyEquals(b, variance); }

CCPoint ccpCompMult(const CCPoint& a, const CCPoint& b) { return CCPoint(a.x * b.x, a.y * b.y); }

float ccpAngleSigned(const CCPoint& a, const CCPoint& b) { return a.getAngle(b); }

float ccpAngle(const CCPoint& a, const CCPoint& b) {
    // The angle whose cosine is the product of the unit vectors, taken through
    // atan2: acos of a product rounded near 1 gives a visible angle (or NaN)
    // for equal or opposite vectors.
    CCPoint ua = ccpNormalize(a);
    CCPoint ub = ccpNormalize(b);
    float angle = std::atan2(std::fabs(ua.cross(ub)), ua.dot(ub));
    // Rounding can leave a tiny angle for parallel vectors; anything below FLT_EPSILON is reported
    // as exactly 0.
    if (std::fabs(angle) < FLT_EPSILON) {
        return 0.0f;
    }
    return angle;
}

CCPoint ccpRotateByAngle(const CCPoint& v, const CCPoint& pivot, float angle) { return v.rotateByAngle(pivot, angle); }

bool ccpLineIntersect(const CCPoint& A, const CCPoint& B, const CCPoint& C, const CCPoint& D, float* S, float* T) {
    if ((A.x == B.x && A.y == B.y) || (C.x == D.x && C.y == D.y)) {
        return false;
    }
    const float BAx = B.x - A.x;
    const float BAy = B.y - A.y;
    const float DCx = D.x - C.x;
    const float DCy = D.y - C.y;
    const float ACx = A.x - C.x;
    const float ACy = A.y - C.y;
    // The denominator is the cross product of the two directions, and it is 0 when the lines are
    // parallel. Example: A(0,0), B(2,0), C(1,-1) and D(1,1) give denom 4, s 2 and t 2, so S = T =
    // 0.5 and the crossing is (1,0).
    const float denom = DCy * BAx - DCx * BAy;
    float s = DCx * ACy - DCy * ACx;
    float t = BAx * ACy - BAy * ACx;
    bool bOk = true;
    if (denom == 0.0f) {
        // Coinciding lines succeed with S and T unscaled; parallel ones fail.
        bOk = s == 0.0f || t == 0.0f;
    } else {
        s /= denom;
        t /= denom;
    }
    if (S != nullptr) *S = s;
    if (T != nullptr) *T = t;
    return bOk;
}

bool ccpSegmentIntersect(const CCPoint& A, const CCPoint& B, const CCPoint& C, const CCPoint& D) {
    float S = 0.0f;
    float T = 0.0f;
    // Both parameters must lie in [0, 1], so two segments that touch at an endpoint count as
    // intersecting.
    return ccpLineIntersect(A, B, C, D, &S, &T) && S >= 0.0f && S <= 1.0f && T >= 0.0f && T <= 1.0f;
}

CCPoint ccpIntersectPoint(const CCPoint& A, const CCPoint& B, const CCPoint& C, const CCPoint& D) {
    float S = 0.0f;
    float T = 0.0f;
    if (ccpLineIntersect(A, B, C, D, &S, &T)) {
        return A + (B - A) * S;
    }
    // A real crossing at the origin returns the same value, so callers that must tell the two
    // apart use ccpLineIntersect.
    return CCPointZero;
}

}  // namespace e2d
