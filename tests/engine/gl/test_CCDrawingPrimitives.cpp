// Drawing primitives rendered for real on the offscreen view and read back.
#include "GLTestContext.h"
#include "actions/CCActionCatmullRom.h"
#include "director/CCDirector.h"
#include "kmmath/kmGLMatrix.h"

using namespace e2d;
using rztest::GLTest;

namespace {

// Packed in PixelAt's order: red in the high byte and alpha in the low byte.
constexpr unsigned int kWhite = 0xFFFFFFFF;
constexpr unsigned int kBlack = 0x000000FF;
constexpr unsigned int kRed = 0xFF0000FF;
constexpr unsigned int kGreen = 0x00FF00FF;

// One point per pixel, origin bottom left, and a black frame to draw on.
class PrimitivesTest : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        // When the base fixture skipped for lack of a GL display, no GL call may follow.
        if (IsSkipped()) return;
        PixelProjectionOnBlack();
        // The draw counter is shared state, so each test starts it at zero and counts only its own
        // draws.
        g_uNumberOfDraws = 0;
    }
    // Pixel at (x, y), y from the bottom as the primitives' points are.
    unsigned int At(int x, int y) { return PixelAt(x, y); }
};

}  // namespace

TEST_F(PrimitivesTest, FirstDrawIsOpaqueWhite) {
    // At y = 10.5 the line runs along the centre of pixel row 10; row 12 must stay black.
    ccDrawLine(CCPoint(0, 10.5f), CCPoint(kWidth, 10.5f));
    EXPECT_EQ(kWhite, At(20, 10));
    EXPECT_EQ(kBlack, At(20, 12));
    EXPECT_EQ(1u, g_uNumberOfDraws);
}

TEST_F(PrimitivesTest, SolidRectFillsExactlyItsArea) {
    ccDrawSolidRect(CCPoint(8, 16), CCPoint(24, 40), ccc4f(1, 0, 0, 1));
    EXPECT_EQ(1u, g_uNumberOfDraws);
    struct Probe {
        int x, y;
        unsigned int rgba;
    };
    // The rect covers pixels 8–23 across and 16–39 up; each black probe lies one pixel outside a
    // different side.
    const Probe probes[] = {{8, 16, kRed},    {23, 39, kRed},  {16, 28, kRed}, {7, 16, kBlack},
                            {24, 16, kBlack}, {8, 15, kBlack}, {8, 40, kBlack}};
    for (const Probe& p : probes) {
        EXPECT_EQ(p.rgba, At(p.x, p.y)) << p.x << "," << p.y;
    }
}

TEST_F(PrimitivesTest, UnchangedDrawsSendNoUniforms) {
    ccDrawSolidRect(CCPoint(0, 0), CCPoint(4, 4), ccc4f(0, 1, 0, 1));
    // The reset follows the first draw, so only the repeat is counted; with nothing changed, the
    // state cache lets just the vertex pointer and the draw through.
    glcount::reset();
    ccDrawSolidRect(CCPoint(0, 0), CCPoint(4, 4), ccc4f(0, 1, 0, 1));
    EXPECT_EQ(0u, glcount::calls("glUniform4fv"));
    EXPECT_EQ(0u, glcount::calls("glUniformMatrix4fv"));
    EXPECT_EQ(0u, glcount::calls("glUseProgram"));
    EXPECT_EQ(0u, glcount::calls("glEnableVertexAttribArray"));
    EXPECT_EQ(1u, glcount::calls("glDrawArrays"));
    EXPECT_EQ(1u, glcount::calls("glVertexAttribPointer"));
    EXPECT_EQ(2u, glcount::total()) << "the vertex pointer and the draw";
}

TEST_F(PrimitivesTest, SolidPolyLeavesTheDrawColour) {
    ccDrawColor4B(0, 255, 0, 255);
    CCPoint square[] = {CCPoint(40, 40), CCPoint(50, 40), CCPoint(50, 50), CCPoint(40, 50)};
    ccDrawSolidPoly(square, 4, ccc4f(1, 0, 0, 1));
    // The solid poly fills with its own red, but the green draw colour set before it still applies
    // to this line.
    ccDrawLine(CCPoint(0, 5.5f), CCPoint(30, 5.5f));
    EXPECT_EQ(kRed, At(45, 45));
    EXPECT_EQ(kGreen, At(10, 5));
    ccDrawRect(CCPoint(2.5f, 20.5f), CCPoint(30.5f, 30.5f));
    // An outlined rect costs four draws, one per side: 1 + 1 + 4 = 6.
    EXPECT_EQ(6u, g_uNumberOfDraws) << "solid poly 1, line 1, rect 4";
    EXPECT_EQ(kGreen, At(16, 20));  // bottom edge
    EXPECT_EQ(kGreen, At(30, 25));  // right edge
    EXPECT_EQ(kBlack, At(16, 25));  // inside stays empty
    // Sets the draw colour back to opaque white.
    ccDrawColor4F(1, 1, 1, 1);
}

TEST_F(PrimitivesTest, CurvesAndCircles) {
    // One segment: a straight line from origin to destination, whatever the control.
    ccDrawQuadBezier(CCPoint(0, 32.5f), CCPoint(32, 60), CCPoint(64, 32.5f), 1);
    EXPECT_EQ(kWhite, At(32, 32));
    // A circle closed back to its start, on to the centre only when asked.
    ccDrawCircle(CCPoint(16.5f, 16.5f), 10, 0, 4, false);
    EXPECT_EQ(kBlack, At(21, 16)) << "no line to the centre";
    ccDrawCircle(CCPoint(16.5f, 16.5f), 10, 0, 4, true);
    EXPECT_EQ(kWhite, At(21, 16)) << "the line from the start point (26, 16) to the centre";
    EXPECT_EQ(3u, g_uNumberOfDraws);

    // No segments: nothing drawn.
    ccDrawCircle(CCPoint(16, 16), 10, 0, 0, true);
    ccDrawQuadBezier(CCPoint(0, 0), CCPoint(1, 1), CCPoint(2, 2), 0);
    ccDrawCubicBezier(CCPoint(0, 0), CCPoint(1, 1), CCPoint(2, 2), CCPoint(3, 3), 0);
    EXPECT_EQ(3u, g_uNumberOfDraws);
    // All four control points lie on y = 50.5, so the curve stays on pixel row 50.
    ccDrawCubicBezier(CCPoint(0, 50.5f), CCPoint(20, 50.5f), CCPoint(40, 50.5f), CCPoint(60, 50.5f), 8);
    EXPECT_EQ(kWhite, At(30, 50));
}

TEST_F(PrimitivesTest, PointSizeFollowsTheContentScale) {
    CCDirector::sharedDirector()->setContentScaleFactor(2.0f);
    // At scale 2, a size of 2 points is 4 pixels, so 4 × 4 = 16 pixels of the 8 × 8 probe square
    // light up.
    ccPointSize(2);
    ccDrawPoint(CCPoint(32, 32));
    int lit = 0;
    for (int y = 28; y < 36; ++y) {
        for (int x = 28; x < 36; ++x) lit += At(x, y) == kWhite;
    }
    EXPECT_EQ(16, lit) << "a point of 2 points is 4 x 4 pixels at scale 2";
    ccPointSize(1);
    CCDirector::sharedDirector()->purgeDirector();  // it has no view to end
}

TEST_F(PrimitivesTest, CardinalSplinesThroughAPointArray) {
    CCPointArray* points = CCPointArray::create(4);
    EXPECT_EQ(0u, points->count());
    ccDrawCatmullRom(points, 8);  // no points: nothing drawn
    ccDrawCardinalSpline(nullptr, 0.5f, 8);
    EXPECT_EQ(0u, g_uNumberOfDraws);

    // A straight row of points: the spline between them stays on the row.
    for (int x = 8; x <= 56; x += 16) points->addControlPoint(CCPoint(static_cast<float>(x), 20.5f));
    ASSERT_EQ(4u, points->count());
    ccDrawCardinalSpline(points, 1.0f, 24);
    EXPECT_EQ(1u, g_uNumberOfDraws);
    EXPECT_EQ(kWhite, At(30, 20));
    EXPECT_EQ(kBlack, At(30, 30));
    ccDrawCatmullRom(points, 24);
    // The Catmull-Rom draw through the same points is a single further draw.
    EXPECT_EQ(2u, g_uNumberOfDraws);
}

TEST(CardinalSpline, SegmentPointsAndTheArray) {
    CCPoint p0(0, 0), p1(10, 0), p2(20, 10), p3(30, 10);
    struct Case {
        float tension, t;
        CCPoint expected;
    };
    // In the tension-0 case the weights give x = 0.8671875 × 10 + 0.2265625 × 20 − 0.0234375 × 30
    // = 12.5 and y = (0.2265625 − 0.0234375) × 10 = 2.03125.
    const Case cases[] = {
        {0.5f, 0.0f, CCPoint(10, 0)},
        {0.5f, 1.0f, CCPoint(20, 10)},
        {1.0f, 0.5f, CCPoint(15, 5)},             // zero tangents: the smooth step half way
        {0.5f, 0.5f, CCPoint(15, 5)},             // symmetric neighbours: the middle too
        {0.0f, 0.25f, CCPoint(12.5f, 2.03125f)},  // b = (-0.0703125, 0.8671875, 0.2265625, -0.0234375)
    };
    for (const Case& c : cases) {
        CCPoint p = ccCardinalSplinePoint(p0, p1, p2, p3, c.tension, c.t);
        EXPECT_NEAR(c.expected.x, p.x, 1e-4f) << c.tension << " " << c.t;
        EXPECT_NEAR(c.expected.y, p.y, 1e-4f) << c.tension << " " << c.t;
    }

    CCPointArray* points = CCPointArray::create(0);
    for (int i = 0; i < 5; ++i) points->addControlPoint(CCPoint(static_cast<float>(i), 0));
    // Index 9 is past the end of five points and yields the last one; -1 cast to unsigned is the
    // largest index and yields the last one too.
    EXPECT_TRUE(points->getControlPointAtIndex(9).equals(CCPoint(4, 0)));
    EXPECT_TRUE(points->getControlPointAtIndex(static_cast<unsigned int>(-1)).equals(CCPoint(4, 0)));
    points->reverseInline();
    EXPECT_TRUE(points->getControlPointAtIndex(0).equals(CCPoint(4, 0)));
    EXPECT_TRUE(points->getControlPointAtIndex(2).equals(CCPoint(2, 0)));
    // Reversing the reversed array restores the order, so its first point is (0, 0) again.
    CCPointArray* back = points->reverse();
    EXPECT_TRUE(back->getControlPointAtIndex(0).equals(CCPoint(0, 0)));
    CCPoint inserted(9, 9);
    // The insert makes six points. The replace and remove at 99 change nothing, and removing index
    // 0 leaves five points, led by the inserted one.
    back->insertControlPoint(inserted, 1);
    back->replaceControlPoint(inserted, 99);  // past the end: ignored
    back->removeControlPointAtIndex(99);
    back->removeControlPointAtIndex(0);
    EXPECT_EQ(5u, back->count());
    EXPECT_TRUE(back->getControlPointAtIndex(0).equals(inserted));
    CCPointArray* copy = static_cast<CCPointArray*>(back->copy());
    EXPECT_EQ(back->count(), copy->count());
    // The copy is released by the test, while the created arrays go with the pool pop.
    copy->release();
    CCPoolManager::sharedPoolManager()->pop();
}
