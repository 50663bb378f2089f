// Points, sizes and rectangles.
#include "base/CCGeometry.h"

#include <cfloat>
#include <cmath>

namespace e2d {

const CCPoint CCPointZero(0.0f, 0.0f);
const CCSize CCSizeZero(0.0f, 0.0f);
const CCRect CCRectZero(0.0f, 0.0f, 0.0f, 0.0f);

namespace {
bool nearlyEqual(float a, float b) { return std::fabs(a - b) < FLT_EPSILON; }
}  // namespace

// ===== CCPoint =====

CCPoint::CCPoint() : x(0.0f), y(0.0f) {}

CCPoint::CCPoint(float fx, float fy) : x(fx), y(fy) {}

CCPoint CCPoint::operator+(const CCPoint& right) const { return CCPoint(x + right.x, y + right.y); }
CCPoint CCPoint::operator-(const CCPoint& right) const { return CCPoint(x - right.x, y - right.y); }
CCPoint CCPoint::operator-() const { return CCPoint(-x, -y); }
CCPoint CCPoint::operator*(float a) const { return CCPoint(x * a, y * a); }
CCPoint CCPoint::operator/(float a) const { return CCPoint(x / a, y / a); }

void CCPoint::setPoint(float fx, float fy) {
    x = fx;
    y = fy;
}

bool CCPoint::equals(const CCPoint& target) const { return nearlyEqual(x, target.x) && nearlyEqual(y, target.y); }

bool CCPoint::fuzzyEquals(const CCPoint& b, float var) const {
    return x - var <= b.x && b.x <= x + var && y - var <= b.y && b.y <= y + var;
}

float CCPoint::getLength() const { return std::sqrt(x * x + y * y); }
float CCPoint::dot(const CCPoint& other) const { return x * other.x + y * other.y; }
float CCPoint::cross(const CCPoint& other) const { return x * other.y - y * other.x; }
CCPoint CCPoint::getPerp() const { return CCPoint(-y, x); }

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
    return CCPoint(pivot.x + c * d.x - s * d.y, pivot.y + s * d.x + c * d.y);
}

// ===== CCSize =====

CCSize::CCSize() : width(0.0f), height(0.0f) {}

CCSize::CCSize(float w, float h) : width(w), height(h) {}

void CCSize::setSize(float w, float h) {
    width = w;
    height = h;
}

bool CCSize::equals(const CCSize& target) const {
    return nearlyEqual(width, target.width) && nearlyEqual(height, target.height);
}

// ===== CCRect =====

CCRect::CCRect() {}

CCRect::CCRect(float x, float y, float width, float height) : origin(x, y), size(width, height) {}

void CCRect::setRect(float x, float y, float width, float height) {
    origin.setPoint(x, y);
    size.setSize(width, height);
}

float CCRect::getMinX() const { return origin.x; }
float CCRect::getMidX() const { return static_cast<float>(origin.x + size.width * 0.5); }
float CCRect::getMaxX() const { return origin.x + size.width; }
float CCRect::getMinY() const { return origin.y; }
float CCRect::getMidY() const { return static_cast<float>(origin.y + size.height * 0.5); }
float CCRect::getMaxY() const { return origin.y + size.height; }

bool CCRect::equals(const CCRect& rect) const { return origin.equals(rect.origin) && size.equals(rect.size); }

bool CCRect::containsPoint(const CCPoint& point) const {
    return point.x >= getMinX() && point.x <= getMaxX() && point.y >= getMinY() && point.y <= getMaxY();
}

bool CCRect::intersectsRect(const CCRect& rect) const {
    return !(getMaxX() < rect.getMinX() || rect.getMaxX() < getMinX() || getMaxY() < rect.getMinY() ||
             rect.getMaxY() < getMinY());
}

}  // namespace e2d
