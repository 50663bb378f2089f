// 2D value types: points (also vectors), sizes and rectangles, compared with
// an absolute tolerance of FLT_EPSILON per component.
#pragma once

namespace e2d {

class CCPoint {
public:
    float x;
    float y;

    CCPoint();
    CCPoint(float x, float y);
    CCPoint(const CCPoint& other) = default;
    CCPoint& operator=(const CCPoint& other) = default;

    CCPoint operator+(const CCPoint& right) const;
    CCPoint operator-(const CCPoint& right) const;
    CCPoint operator-() const;
    CCPoint operator*(float a) const;
    CCPoint operator/(float a) const;

    void setPoint(float x, float y);
    // Both components within FLT_EPSILON.
    bool equals(const CCPoint& target) const;
    // Both components within variance, bounds included.
    bool fuzzyEquals(const CCPoint& target, float variance) const;

    float getLength() const;
    float dot(const CCPoint& other) const;
    float cross(const CCPoint& other) const;
    // (-y, x)
    CCPoint getPerp() const;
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

    CCSize();
    CCSize(float width, float height);
    CCSize(const CCSize& other) = default;
    CCSize& operator=(const CCSize& other) = default;

    void setSize(float width, float height);
    bool equals(const CCSize& target) const;
};

class CCRect {
public:
    CCPoint origin;
    CCSize size;

    CCRect();
    CCRect(float x, float y, float width, float height);
    CCRect(const CCRect& other) = default;
    CCRect& operator=(const CCRect& other) = default;

    void setRect(float x, float y, float width, float height);
    float getMinX() const;
    float getMidX() const;
    float getMaxX() const;
    float getMinY() const;
    float getMidY() const;
    float getMaxY() const;
    bool equals(const CCRect& rect) const;
    // Edges included.
    bool containsPoint(const CCPoint& point) const;
    // Touching edges intersect.
    bool intersectsRect(const CCRect& rect) const;
};

extern const CCPoint CCPointZero;
extern const CCSize CCSizeZero;
extern const CCRect CCRectZero;

inline CCPoint CCPointMake(float x, float y) { return CCPoint(x, y); }
inline CCPoint ccp(float x, float y) { return CCPoint(x, y); }
inline CCSize CCSizeMake(float width, float height) { return CCSize(width, height); }
inline CCRect CCRectMake(float x, float y, float width, float height) { return CCRect(x, y, width, height); }

}  // namespace e2d
