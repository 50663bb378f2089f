// Point and vector functions (radians, counter-clockwise), the same names the
// scripts see.
#pragma once

#include "base/CCGeometry.h"

namespace e2d {

// ===== arithmetic =====

inline CCPoint ccpNeg(const CCPoint& v) { return -v; }
inline CCPoint ccpAdd(const CCPoint& v1, const CCPoint& v2) { return v1 + v2; }
inline CCPoint ccpSub(const CCPoint& v1, const CCPoint& v2) { return v1 - v2; }
inline CCPoint ccpMult(const CCPoint& v, float s) { return v * s; }
inline CCPoint ccpMidpoint(const CCPoint& v1, const CCPoint& v2) { return (v1 + v2) * 0.5f; }
inline float ccpDot(const CCPoint& v1, const CCPoint& v2) { return v1.dot(v2); }
inline float ccpCross(const CCPoint& v1, const CCPoint& v2) { return v1.cross(v2); }
inline CCPoint ccpPerp(const CCPoint& v) { return v.getPerp(); }
inline CCPoint ccpRPerp(const CCPoint& v) { return CCPoint(v.y, -v.x); }
inline CCPoint ccpProject(const CCPoint& v1, const CCPoint& v2) { return v2 * (v1.dot(v2) / v2.dot(v2)); }
inline CCPoint ccpRotate(const CCPoint& v1, const CCPoint& v2) {
    return CCPoint(v1.x * v2.x - v1.y * v2.y, v1.x * v2.y + v1.y * v2.x);
}
inline CCPoint ccpUnrotate(const CCPoint& v1, const CCPoint& v2) {
    return CCPoint(v1.x * v2.x + v1.y * v2.y, v1.y * v2.x - v1.x * v2.y);
}
inline float ccpLengthSQ(const CCPoint& v) { return v.dot(v); }
inline float ccpDistanceSQ(const CCPoint& p1, const CCPoint& p2) { return ccpLengthSQ(p1 - p2); }

// ===== lengths, angles, interpolation =====

float ccpLength(const CCPoint& v);
float ccpDistance(const CCPoint& v1, const CCPoint& v2);
// (1, 0) for the zero vector.
CCPoint ccpNormalize(const CCPoint& v);
CCPoint ccpForAngle(float a);
float ccpToAngle(const CCPoint& v);
// Swaps min and max first when min > max.
float clampf(float value, float min_inclusive, float max_inclusive);
CCPoint ccpClamp(const CCPoint& p, const CCPoint& min_inclusive, const CCPoint& max_inclusive);
CCPoint ccpFromSize(const CCSize& s);
CCPoint ccpLerp(const CCPoint& a, const CCPoint& b, float alpha);
bool ccpFuzzyEqual(const CCPoint& a, const CCPoint& b, float variance);
CCPoint ccpCompMult(const CCPoint& a, const CCPoint& b);
float ccpAngleSigned(const CCPoint& a, const CCPoint& b);
// Unsigned angle between the two vectors; 0 below FLT_EPSILON.
float ccpAngle(const CCPoint& a, const CCPoint& b);
CCPoint ccpRotateByAngle(const CCPoint& v, const CCPoint& pivot, float angle);

// ===== intersections =====

// Lines A-B and C-D: S locates the crossing on A->B, T on C->D. False for
// parallel lines or an undefined line; collinear lines succeed unscaled.
bool ccpLineIntersect(const CCPoint& A, const CCPoint& B, const CCPoint& C, const CCPoint& D, float* S, float* T);
bool ccpSegmentIntersect(const CCPoint& A, const CCPoint& B, const CCPoint& C, const CCPoint& D);
// The crossing point, CCPointZero when the lines do not cross.
CCPoint ccpIntersectPoint(const CCPoint& A, const CCPoint& B, const CCPoint& C, const CCPoint& D);

}  // namespace e2d
