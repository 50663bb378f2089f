// 2D value types: points (also vectors), sizes and rectangles, compared with
// an absolute tolerance of FLT_EPSILON per component.
#pragma once

#include <cfloat>
#include <cmath>

namespace e2d {

namespace geometry_detail {
// The tolerance is absolute: two distinct floats both of magnitude at least 1 always differ by at
// least FLT_EPSILON, so for them this is exact equality.
inline bool nearlyEqual(float a, float b) { return std::fabs(a - b) < FLT_EPSILON; }
}  // namespace geometry_detail

class CCPoint {
public:
    float x;
    float y;

    CCPoint() : x(0.0f), y(0.0f) {}
    CCPoint(float fx, float fy) : x(fx), y(fy) {}
    CCPoint(const CCPoint& other) = default;
    CCPoint& operator=(const CCPoint& other) = default;

    CCPoint operator+(const CCPoint& right) const { return CCPoint(x + right.x, y + right.y); }
    CCPoint operator-(const CCPoint& right) const { return CCPoint(x - right.x, y - right.y); }
    CCPoint operator-() const { return CCPoint(-x, -y); }
    CCPoint operator*(float a) const { return CCPoint(x * a, y * a); }
    CCPoint operator/(float a) const { return CCPoint(x / a, y / a); }

    void setPoint(float fx, float fy) {
        x = fx;
        y = fy;
    }
    // Both components within FLT_EPSILON.
    bool equals(const CCPoint& target) const {
        return geometry_detail::nearlyEqual(x, target.x) && geometry_detail::nearlyEqual(y, target.y);
    }
    // Both components within variance, bounds included.
    bool fuzzyEquals(const CCPoint& b, float var) const {
        // (1,1) and (1.5,0.5) with variance 0.5 are equal; a variance below zero makes nothing
        // equal, not even the point itself.
        return x - var <= b.x && b.x <= x + var && y - var <= b.y && b.y <= y + var;
    }

    float getLength() const;
    float dot(const CCPoint& other) const { return x * other.x + y * other.y; }
    // The z part of the 3D cross product: positive when other turns counter-clockwise from this,
    // e.g. (1,0) and (0,1) give 1.
    float cross(const CCPoint& other) const { return x * other.y - y * other.x; }
    // (-y, x)
    CCPoint getPerp() const { return CCPoint(-y, x); }
    // (1, 0) for the zero vector.
    CCPoint normalize() const;
    // Signed angle in radians from this vector to the other.
    float getAngle(const CCPoint& other) const;
    // This point rotated about the pivot, counter-clockwise for positive radians.
    CCPoint rotateByAngle(const CCPoint& pivot, float angle) const;
};

class CCSize {
public:
    float width;
    float height;

    CCSize() : width(0.0f), height(0.0f) {}
    CCSize(float w, float h) : width(w), height(h) {}
    CCSize(const CCSize& other) = default;
    CCSize& operator=(const CCSize& other) = default;

    void setSize(float w, float h) {
        width = w;
        height = h;
    }
    // Both sides within FLT_EPSILON.
    bool equals(const CCSize& target) const {
        return geometry_detail::nearlyEqual(width, target.width) &&
               geometry_detail::nearlyEqual(height, target.height);
    }
};

class CCRect {
public:
    CCPoint origin;
    CCSize size;

    CCRect() {}
    CCRect(float x, float y, float width, float height) : origin(x, y), size(width, height) {}
    CCRect(const CCRect& other) = default;
    CCRect& operator=(const CCRect& other) = default;

    void setRect(float x, float y, float width, float height) {
        origin.setPoint(x, y);
        size.setSize(width, height);
    }
    float getMinX() const { return origin.x; }
    // 0.5 is a double, so the middle is computed in double and then narrowed to float.
    float getMidX() const { return static_cast<float>(origin.x + size.width * 0.5); }
    float getMaxX() const { return origin.x + size.width; }
    float getMinY() const { return origin.y; }
    float getMidY() const { return static_cast<float>(origin.y + size.height * 0.5); }
    float getMaxY() const { return origin.y + size.height; }
    // Each of the four components is checked with FLT_EPSILON, not the rectangle as a whole.
    bool equals(const CCRect& rect) const { return origin.equals(rect.origin) && size.equals(rect.size); }
    // Edges included.
    bool containsPoint(const CCPoint& point) const {
        // With a negative width getMaxX is below getMinX, so no point is contained.
        return point.x >= getMinX() && point.x <= getMaxX() && point.y >= getMinY() && point.y <= getMaxY();
    }
    // Touching edges intersect.
    bool intersectsRect(const CCRect& rect) const {
        // Two rectangles are apart only when one lies wholly to a side of the other: (0,0,10,10)
        // and (10,0,5,5) share the edge x = 10 and intersect.
        return !(getMaxX() < rect.getMinX() || rect.getMaxX() < getMinX() || getMaxY() < rect.getMinY() ||
                 rect.getMaxY() < getMinY());
    }
};

// Defined in CCGeometry.cpp as all-zero values; they are also what the text parsers return on bad
// input.
extern const CCPoint CCPointZero;
extern const CCSize CCSizeZero;
extern const CCRect CCRectZero;

// ccp and CCPointMake are the same constructor call under two names.
inline CCPoint CCPointMake(float x, float y) { return CCPoint(x, y); }
inline CCPoint ccp(float x, float y) { return CCPoint(x, y); }
inline CCSize CCSizeMake(float width, float height) { return CCSize(width, height); }
inline CCRect CCRectMake(float x, float y, float width, float height) { return CCRect(x, y, width, height); }

}  // namespace e2d
