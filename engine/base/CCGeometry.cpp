// Points: the functions that take a square root or an angle.
#include "base/CCGeometry.h"

#include <cfloat>
#include <cmath>

namespace e2d {

const CCPoint CCPointZero(0.0f, 0.0f);
const CCSize CCSizeZero(0.0f, 0.0f);
const CCRect CCRectZero(0.0f, 0.0f, 0.0f, 0.0f);

float CCPoint::getLength() const { return std::sqrt(x * x + y * y); }

CCPoint CCPoint::normalize() const {
    float length = getLength();
    if (length == 0.0f) {
        return CCPoint(1.0f, 0.0f);
    }
    return *this / length;
}

float CCPoint::getAngle(const CCPoint& other) const {
    CCPoint a2 = normalize();
    CCPoint b2 = other.normalize();
    // atan2 of the cross and dot of the unit vectors gives the signed angle in -π..π: (1,0) to
    // (0,1) has cross 1 and dot 0, so π/2.
    float angle = std::atan2(a2.cross(b2), a2.dot(b2));
    if (std::fabs(angle) < FLT_EPSILON) {
        return 0.0f;
    }
    return angle;
}

CCPoint CCPoint::rotateByAngle(const CCPoint& pivot, float angle) const {
    float c = std::cos(angle);
    float s = std::sin(angle);
    CCPoint d = *this - pivot;
    // Rotates the offset from the pivot and adds the pivot back: (2,0) about (1,0) by π/2 gives
    // about (1,1).
    return CCPoint(pivot.x + c * d.x - s * d.y, pivot.y + s * d.x + c * d.y);
}

}  // namespace e2d
