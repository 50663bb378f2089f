// Small value records the scripts create and use directly: a float vector, an integer
// point, size and rectangle. Plain records without destructors.
#pragma once

#include <math.h>

struct VxVector {
    float x;
    float y;
    VxVector() : x(0.0f), y(0.0f) {}
    VxVector(float fX, float fY) : x(fX), y(fY) {}
};

struct VxPoint {
    int x;
    int y;
    VxPoint() : x(0), y(0) {}
    VxPoint(int nX, int nY) : x(nX), y(nY) {}

    bool operator==(const VxPoint& other) const { return x == other.x && y == other.y; }
    // Distance to the other point, rounded half away from zero. The squares are summed
    // in single precision; differences are taken modulo 2^32 (no overflow trap).
    int Dist(const VxPoint& other) const {
        int nDx = (int)((unsigned)x - (unsigned)other.x);
        int nDy = (int)((unsigned)y - (unsigned)other.y);
        float fDx = (float)nDx;
        long long llDy2 = (long long)nDy * nDy;
        float fSum = fDx * fDx + (float)llDy2;
        double dRoot = sqrt((double)fSum);
        double dRounded = dRoot > 0 ? dRoot + 0.5 : dRoot - 0.5;
        // A root past the int range (huge differences) saturates.
        return dRounded >= 2147483647.0 ? 2147483647 : (int)dRounded;
    }
};

struct VxSize {
    int w;
    int h;
    VxSize() : w(0), h(0) {}
    VxSize(int nW, int nH) : w(nW), h(nH) {}
};

struct VxRect {
    int l;
    int t;
    int r;
    int b;
    VxRect() : l(0), t(0), r(0), b(0) {}
    VxRect(int nL, int nT, int nR, int nB) : l(nL), t(nT), r(nR), b(nB) {}

    // Both edges included.
    bool IsIn(int nX, int nY) const { return l <= nX && nX <= r && t <= nY && nY <= b; }
    // Widths of extreme rectangles wrap modulo 2^32 instead of overflowing.
    int Width() const { return (int)((unsigned)r - (unsigned)l); }
    int Height() const { return (int)((unsigned)b - (unsigned)t); }
};
