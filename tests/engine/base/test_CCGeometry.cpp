// Geometry: tolerance equality, point functions, affine transforms, brace text
// forms, polyline widening, next power of two and time differences.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "base/CCAffineTransform.h"
#include "base/CCGeometryText.h"
#include "base/CCPointExtension.h"
#include "base/CCTime.h"
#include "base/ccUtils.h"
#include "base/ccVertex.h"

using namespace e2d;

namespace {

// Checks both coordinates with gtest's float tolerance; the do/while(0) makes the macro one
// statement.
#define EXPECT_POINT(ex, ey, p)       \
    do {                              \
        EXPECT_FLOAT_EQ((ex), (p).x); \
        EXPECT_FLOAT_EQ((ey), (p).y); \
    } while (0)

TEST(GeometryTest, EqualityAllowsLessThanFltEpsilon) {
    struct Case {
        float dx;
        bool equal;
    };
    // In float, 1.0f + 1e-8f rounds to exactly 1.0f, so the difference is 0; 1e-6f leaves a
    // difference near 9.5e-7, above FLT_EPSILON (about 1.19e-7).
    const Case cases[] = {{0.0f, true}, {1e-8f, true}, {1e-6f, false}, {-1e-6f, false}};
    for (const Case& c : cases) {
        // Tolerance applies to the stored difference.
        float other = 1.0f + c.dx;
        bool expected = std::fabs(other - 1.0f) < FLT_EPSILON;
        EXPECT_EQ(c.equal, expected);
        EXPECT_EQ(expected, CCPoint(1, 1).equals(CCPoint(other, 1)));
        EXPECT_EQ(expected, CCSize(1, 1).equals(CCSize(1, other)));
        EXPECT_EQ(expected, CCRect(0, 0, 1, 1).equals(CCRect(0, 0, other, 1)));
    }
    // The tolerance is absolute: near zero, a difference of 1e-8 on each axis still counts as
    // equal.
    EXPECT_TRUE(CCPoint(0, 0).equals(CCPoint(1e-8f, -1e-8f)));
    // fuzzyEquals accepts a difference of exactly the variance (0.5 on each axis) and rejects 0.6.
    EXPECT_TRUE(CCPoint(1, 1).fuzzyEquals(CCPoint(1.5f, 0.5f), 0.5f));
    EXPECT_FALSE(CCPoint(1, 1).fuzzyEquals(CCPoint(1.6f, 1), 0.5f));
}

TEST(GeometryTest, RectContainsCornersAndTouchingRectsIntersect) {
    CCRect r(1, 2, 3, 4);
    // The rect spans x 1..4 and y 2..6, and all four corners count as inside, so the edges are
    // inclusive.
    for (const CCPoint& p : {CCPoint(1, 2), CCPoint(4, 2), CCPoint(1, 6), CCPoint(4, 6)}) {
        EXPECT_TRUE(r.containsPoint(p)) << p.x << "," << p.y;
    }
    EXPECT_FALSE(r.containsPoint(CCPoint(4.001f, 3)));
    // A rect that touches only at the corner (4,6) counts as intersecting.
    EXPECT_TRUE(r.intersectsRect(CCRect(4, 6, 1, 1)));
    EXPECT_FALSE(r.intersectsRect(CCRect(4.5f, 2, 1, 1)));
    // Mid values are origin plus half the size: 1 + 3/2 = 2.5 and 2 + 4/2 = 4; maxY is 2 + 4 = 6.
    EXPECT_FLOAT_EQ(2.5f, r.getMidX());
    EXPECT_FLOAT_EQ(4.0f, r.getMidY());
    EXPECT_FLOAT_EQ(6.0f, r.getMaxY());
}

TEST(PointFunctionsTest, Values) {
    // Normalizing the zero vector gives (1,0) rather than dividing by a zero length.
    EXPECT_POINT(1, 0, ccpNormalize(CCPointZero));
    EXPECT_POINT(0.6f, 0.8f, ccpNormalize(CCPoint(3, 4)));
    EXPECT_FLOAT_EQ(5.0f, ccpLength(CCPoint(3, 4)));
    // The difference is (3,4), whose length is 5.
    EXPECT_FLOAT_EQ(5.0f, ccpDistance(CCPoint(4, 5), CCPoint(1, 1)));
    EXPECT_POINT(2, 3, ccpLerp(CCPoint(0, 0), CCPoint(4, 6), 0.5f));
    EXPECT_POINT(3, 8, ccpCompMult(CCPoint(1, 2), CCPoint(3, 4)));
    EXPECT_POINT(5, 6, ccpFromSize(CCSize(5, 6)));
    EXPECT_FLOAT_EQ(static_cast<float>(M_PI / 2), ccpToAngle(CCPoint(0, 2)));
    // cos(pi/2) in float is tiny but not zero, hence the tolerance.
    EXPECT_NEAR(0.0f, ccpForAngle(static_cast<float>(M_PI / 2)).x, 1e-7);
    // The signed angle is counterclockwise from the first vector to the second, so swapping them
    // flips the sign.
    EXPECT_FLOAT_EQ(static_cast<float>(M_PI / 2), ccpAngleSigned(CCPoint(1, 0), CCPoint(0, 1)));
    EXPECT_FLOAT_EQ(static_cast<float>(-M_PI / 2), ccpAngleSigned(CCPoint(0, 1), CCPoint(1, 0)));
    // Relative to the pivot (1,1), the point is (1,0); a quarter turn makes it (0,1), and adding
    // the pivot back gives (1,2).
    EXPECT_POINT(1, 2, ccpRotateByAngle(CCPoint(2, 1), CCPoint(1, 1), static_cast<float>(M_PI / 2)));
    EXPECT_POINT(-1, -2, ccpNeg(CCPoint(1, 2)));
    // The dot product is 6 and |(3,0)|^2 is 9, so the projection is 6/9 * (3,0) = (2,0).
    EXPECT_POINT(2, 0, ccpProject(CCPoint(2, 2), CCPoint(3, 0)));
    EXPECT_FLOAT_EQ(static_cast<float>(M_PI / 2), ccpAngle(CCPoint(0, 3), CCPoint(2, 0)));
    // ccpAngle is unsigned and ignores length: (1,1) against (5,0) is pi/4.
    EXPECT_FLOAT_EQ(static_cast<float>(M_PI / 4), ccpAngle(CCPoint(1, 1), CCPoint(5, 0)));
}

TEST(PointFunctionsTest, AngleOfEqualVectorsIsZero) {
    for (const CCPoint& v : {CCPoint(1, 1), CCPoint(3, 4), CCPoint(0.1f, 0.7f), CCPoint(-2.3f, 9.1f)}) {
        // An exact 0.0f is required, so rounding must not leave a tiny angle between equal
        // vectors.
        EXPECT_EQ(0.0f, ccpAngle(v, v)) << v.x << "," << v.y;
        EXPECT_FLOAT_EQ(static_cast<float>(M_PI), ccpAngle(v, -v)) << v.x << "," << v.y;
    }
}

TEST(PointFunctionsTest, Clamp) {
    struct Case {
        float value, lo, hi, expected;
    };
    // The fourth and fifth cases pass the bounds reversed (lo 10, hi 0) and still clamp into
    // [0,10]; the last shows the upper bound is inclusive.
    const Case cases[] = {{5, 0, 10, 5},   {-1, 0, 10, 0}, {11, 0, 10, 10},
                          {11, 10, 0, 10}, {-3, 10, 0, 0}, {10, 0, 10, 10}};
    for (const Case& c : cases) EXPECT_EQ(c.expected, clampf(c.value, c.lo, c.hi)) << c.value;
    // Clamping works per axis: x -5 rises to 0 and y 50 falls to 10.
    EXPECT_POINT(0, 10, ccpClamp(CCPoint(-5, 50), CCPoint(0, 0), CCPoint(10, 10)));
}

TEST(PointFunctionsTest, LineIntersection) {
    struct Case {
        CCPoint A, B, C, D;
        bool ok;
        float S, T;
        bool segments;
    };
    const Case cases[] = {
        {{0, 0}, {2, 0}, {1, -1}, {1, 1}, true, 0.5f, 0.5f, true},   // crossing
        {{0, 0}, {1, 0}, {3, -1}, {3, 1}, true, 3.0f, 0.5f, false},  // lines cross past B
        {{0, 0}, {2, 0}, {0, 1}, {2, 1}, false, 0, 0, false},        // parallel
        {{0, 0}, {2, 0}, {1, 1}, {1, 1}, false, 0, 0, false},        // undefined C-D
        {{1, 1}, {1, 1}, {0, 0}, {1, 0}, false, 0, 0, false},        // undefined A-B
    };
    for (const Case& c : cases) {
        // -9 marks both outputs so the test can see whether they were written.
        float S = -9, T = -9;
        EXPECT_EQ(c.ok, ccpLineIntersect(c.A, c.B, c.C, c.D, &S, &T));
        if (c.ok) {
            EXPECT_FLOAT_EQ(c.S, S);
            EXPECT_FLOAT_EQ(c.T, T);
        }
        EXPECT_EQ(c.segments, ccpSegmentIntersect(c.A, c.B, c.C, c.D));
    }
    // Collinear lines succeed with S and T left unscaled (denominator 0).
    float S = -9, T = -9;
    EXPECT_TRUE(ccpLineIntersect(CCPoint(0, 0), CCPoint(1, 0), CCPoint(2, 0), CCPoint(3, 0), &S, &T));
    // Both outputs were written, to 0, rather than left at -9.
    EXPECT_EQ(0.0f, S);
    EXPECT_EQ(0.0f, T);
    EXPECT_POINT(1, 0, ccpIntersectPoint(CCPoint(0, 0), CCPoint(2, 0), CCPoint(1, -1), CCPoint(1, 1)));
    // When the lines do not meet, the result is the zero point.
    EXPECT_POINT(0, 0, ccpIntersectPoint(CCPoint(0, 0), CCPoint(2, 0), CCPoint(0, 1), CCPoint(2, 1)));
}

TEST(AffineTransformTest, ComposeApplyInvert) {
    const CCAffineTransform translate = __CCAffineTransformMake(1, 0, 0, 1, 10, 0);
    const CCAffineTransform scale = CCAffineTransformScale(CCAffineTransformIdentity, 2, 2);
    // Concat(translate, scale) translates first, then scales: (0,0) goes to (10,0), then to
    // (20,0).
    EXPECT_POINT(20, 0, __CCPointApplyAffineTransform(CCPointZero, CCAffineTransformConcat(translate, scale)));
    // In the other order the origin is scaled first (staying at 0), then moved to (10,0).
    EXPECT_POINT(10, 0, __CCPointApplyAffineTransform(CCPointZero, CCAffineTransformConcat(scale, translate)));
    EXPECT_TRUE(CCAffineTransformEqualToTransform(CCAffineTransformIdentity,
                                                  CCAffineTransformInvert(CCAffineTransformIdentity)));
    EXPECT_TRUE(CCAffineTransformEqualToTransform(CCAffineTransformIdentity, CCAffineTransformMakeIdentity()));
    EXPECT_FALSE(CCAffineTransformEqualToTransform(translate, scale));

    const CCAffineTransform t = __CCAffineTransformMake(2, 1, -1, 3, 5, -4);
    const CCPoint p = __CCPointApplyAffineTransform(CCPoint(3, 7), t);
    // x = a*3 + c*7 + tx = 6 - 7 + 5 = 4; y = b*3 + d*7 + ty = 3 + 21 - 4 = 20.
    EXPECT_POINT(4, 20, p);
    EXPECT_POINT(3, 7, __CCPointApplyAffineTransform(p, CCAffineTransformInvert(t)));
    const CCSize s = __CCSizeApplyAffineTransform(CCSize(3, 7), t);
    // Sizes ignore translation and keep their sign: width = 2*3 - 1*7 = -1, height = 1*3 + 3*7 =
    // 24.
    EXPECT_FLOAT_EQ(-1, s.width);
    EXPECT_FLOAT_EQ(24, s.height);

    // Translation applied before the transform.
    EXPECT_POINT(21, 0, __CCPointApplyAffineTransform(CCPoint(0.5f, 0), CCAffineTransformTranslate(scale, 10, 0)));
    const CCAffineTransform r = CCAffineTransformRotate(CCAffineTransformIdentity, static_cast<float>(M_PI / 2));
    const CCPoint q = __CCPointApplyAffineTransform(CCPoint(1, 0), r);
    EXPECT_NEAR(0.0f, q.x, 1e-6);
    // A positive quarter turn maps (1,0) to (0,1), counterclockwise.
    EXPECT_NEAR(1.0f, q.y, 1e-6);
    // The determinant 1*4 - 2*2 is 0; inversion does not reject it, and a comes out infinite.
    EXPECT_TRUE(std::isinf(CCAffineTransformInvert(__CCAffineTransformMake(1, 2, 2, 4, 0, 0)).a));
}

TEST(AffineTransformTest, RectBoundsAndGLMatrix) {
    const CCAffineTransform r = CCAffineTransformRotate(CCAffineTransformIdentity, static_cast<float>(M_PI / 2));
    // The rotated corners are (0,0), (0,2), (-1,0) and (-1,2), so the bounding box is x -1..0, y
    // 0..2.
    const CCRect b = CCRectApplyAffineTransform(CCRect(0, 0, 2, 1), r);
    EXPECT_NEAR(-1.0f, b.origin.x, 1e-6);
    EXPECT_NEAR(0.0f, b.origin.y, 1e-6);
    EXPECT_NEAR(1.0f, b.size.width, 1e-6);
    EXPECT_NEAR(2.0f, b.size.height, 1e-6);

    float m[16];
    // Filling every slot with 99 proves CGAffineToGL writes all 16, including the zeros and ones.
    for (float& v : m) v = 99.0f;
    const CCAffineTransform t = __CCAffineTransformMake(1, 2, 3, 4, 5, 6);
    CGAffineToGL(&t, m);
    // Column-major 4x4: a and b make up the first column, c and d the second, tx and ty the
    // fourth, and z is left as identity.
    const float expected[16] = {1, 2, 0, 0, 3, 4, 0, 0, 0, 0, 1, 0, 5, 6, 0, 1};
    for (int i = 0; i < 16; ++i) EXPECT_EQ(expected[i], m[i]) << i;
}

TEST(GeometryTextTest, PointsAndSizes) {
    struct Case {
        const char* text;
        float x, y;
    };
    // Spaces and text outside the braces are tolerated; a part that is not a number reads as 0
    // while the other is kept; a wrong part count, an empty part, missing, reversed or nested
    // braces, or an unclosed brace all give zero.
    const Case cases[] = {
        {"{3,4}", 3, 4},   {"{1.5,-2}", 1.5f, -2}, {" x{ 7 , 8 }y", 7, 8}, {"{a,4}", 0, 4},
        {"{3,4,5}", 0, 0}, {"{3}", 0, 0},          {"{,4}", 0, 0},         {"{3,}", 0, 0},
        {"3,4", 0, 0},     {"}3,4{", 0, 0},        {"{}", 0, 0},           {"", 0, 0},
        {"{{3,4}}", 0, 0}, {"{3,4", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_POINT(c.x, c.y, CCPointFromString(c.text));
        // Sizes are parsed by the same rules as points.
        const CCSize s = CCSizeFromString(c.text);
        EXPECT_FLOAT_EQ(c.x, s.width) << '"' << c.text << '"';
        EXPECT_FLOAT_EQ(c.y, s.height) << '"' << c.text << '"';
    }
    EXPECT_POINT(0, 0, CCPointFromString(nullptr));
    EXPECT_TRUE(CCSizeFromString(nullptr).equals(CCSizeZero));
}

TEST(GeometryTextTest, Rects) {
    struct Case {
        const char* text;
        CCRect rect;
    };
    // Spaces between parts are allowed; any malformed layout gives CCRectZero.
    const Case cases[] = {
        {"{{1,2},{3,4}}", CCRect(1, 2, 3, 4)},
        {"{ {1.5, 2} , {3,4} }", CCRect(1.5f, 2, 3, 4)},
        {"{{1,2},{3,4}", CCRectZero},  // two closing braces
        {"{{1,2}{3,4}}", CCRectZero},  // no comma after the point
        {"{{1,2},{3}}", CCRectZero},   // bad size
        {"{{1},{3,4}}", CCRectZero},   // bad point
        {"}}}{", CCRectZero},
        {"{1,2,3,4}", CCRectZero},
        {"", CCRectZero},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(CCRectFromString(c.text).equals(c.rect)) << '"' << c.text << '"';
    }
    EXPECT_TRUE(CCRectFromString(nullptr).equals(CCRectZero));
}

TEST(VertexTest, NextPowerOfTwo) {
    struct Case {
        unsigned int x, pot;
    };
    // 0 maps to 0, exact powers map to themselves, and anything above a power goes to the next one
    // (65 to 128).
    const Case cases[] = {{0, 0}, {1, 1}, {2, 2}, {5, 8}, {64, 64}, {65, 128}, {1024, 1024}, {1025, 2048}};
    for (const Case& c : cases) EXPECT_EQ(c.pot, ccNextPOT(c.x)) << c.x;
}

TEST(VertexTest, LineToPolygonStraightLine) {
    const CCPoint points[3] = {CCPoint(0, 0), CCPoint(10, 0), CCPoint(20, 0)};
    ccVertex2F v[6];
    // Two vertices are written per point, so v needs 2 * 3 slots; the width of 2 puts each vertex
    // 1 unit off the line.
    ccVertexLineToPolygon(points, 2.0f, v, 0, 3);
    // For a line heading +x, each pair lists the right side (y -1) before the left side (y +1).
    const float expected[6][2] = {{0, -1}, {0, 1}, {10, -1}, {10, 1}, {20, -1}, {20, 1}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(expected[i][0], v[i].x, 1e-5) << i;
        EXPECT_NEAR(expected[i][1], v[i].y, 1e-5) << i;
    }
}

TEST(VertexTest, LineToPolygonRightAngle) {
    const CCPoint points[3] = {CCPoint(0, 0), CCPoint(10, 0), CCPoint(10, 10)};
    ccVertex2F v[6];
    ccVertexLineToPolygon(points, 2.0f, v, 0, 3);
    const float h = std::sqrt(0.5f);
    // At the corner, the pair lies along the bisector at distance 1, the half width: (h,-h) with h
    // = sqrt(0.5). The last point is offset across the final +y segment, giving (11,10) and
    // (9,10).
    const float expected[6][2] = {{0, -1}, {0, 1}, {10 + h, -h}, {10 - h, h}, {11, 10}, {9, 10}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(expected[i][0], v[i].x, 1e-5) << i;
        EXPECT_NEAR(expected[i][1], v[i].y, 1e-5) << i;
    }
}

TEST(VertexTest, LineToPolygonNeedsTwoPoints) {
    const CCPoint points[1] = {CCPoint(5, 5)};
    ccVertex2F v[2] = {{7, 7}, {7, 7}};
    // With one point, or none, nothing is written, so the 7s set in v remain.
    ccVertexLineToPolygon(points, 2.0f, v, 0, 1);
    ccVertexLineToPolygon(points, 2.0f, v, 0, 0);
    EXPECT_EQ(7.0f, v[0].x);
    EXPECT_EQ(7.0f, v[1].y);
}

TEST(VertexTest, LineIntersectFraction) {
    float t = -1;
    EXPECT_TRUE(ccVertexLineIntersect(0, 0, 4, 0, 1, -1, 1, 1, &t));
    // The crossing with the line x = 1 lies 1/4 of the way along (0,0)-(4,0).
    EXPECT_FLOAT_EQ(0.25f, t);
    // A parallel line or a zero-length first line gives false.
    EXPECT_FALSE(ccVertexLineIntersect(0, 0, 4, 0, 0, 1, 4, 1, &t));
    EXPECT_FALSE(ccVertexLineIntersect(0, 0, 0, 0, 0, 1, 4, 1, &t));
}

TEST(TimeTest, DiffMilliseconds) {
    cc_timeval start = {1, 500000};
    cc_timeval end = {2, 0};
    // 1.5 s to 2.0 s is 500 ms; reversing the order gives a negative difference.
    EXPECT_DOUBLE_EQ(500.0, CCTime::diffMilliseconds(&start, &end));
    EXPECT_DOUBLE_EQ(-500.0, CCTime::diffMilliseconds(&end, &start));
    // A null argument yields 0 rather than a difference.
    EXPECT_DOUBLE_EQ(0.0, CCTime::diffMilliseconds(nullptr, &end));
    cc_timeval now = {0, 0};
    EXPECT_EQ(0, CCTime::getTimeOfDay(&now));
    EXPECT_GT(now.tv_sec, 0);
    // A null output still returns 0.
    EXPECT_EQ(0, CCTime::getTimeOfDay(nullptr));
}

}  // namespace
