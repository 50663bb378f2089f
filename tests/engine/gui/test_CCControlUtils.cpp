// The controls' support functions: HSV and RGB conversions both ways (grey and
// black included) and the rectangle union.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "gui/CCControlUtils.h"

using namespace e2d;
using namespace e2d::extension;

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// NaN never equals itself, so an expected NaN matches only a NaN result; any other value must be
// within 1e-9 in absolute terms.
bool Same(double want, double got) { return std::isnan(want) ? std::isnan(got) : std::fabs(want - got) < 1e-9; }

// Black and mid grey have different expected hues: black gives -1 and grey gives NaN. Worked case:
// (0.5, 0.25, 0.5) has a max of 0.5, so v is 0.5 and s is (0.5 - 0.25) / 0.5 = 0.5.
TEST(ControlSupport, HsvFromRgb) {
    struct Case {
        ColourRGBA rgb;
        HSV hsv;
    } cases[] = {
        {{1, 0, 0, 1}, {0, 1, 1}},       {{0, 0, 1, 1}, {240, 1, 1}},     {{0, 1, 0, 1}, {120, 1, 1}},
        {{0, 0, 0, 1}, {-1, 0, 0}},      {{0.5, 0.5, 0.5, 1}, {kNaN, 0, 0.5}},
        {{1, 0, 0.5, 1}, {330, 1, 1}},   {{0.5, 0.25, 0.5, 1}, {300, 0.5, 0.5}},
    };
    for (const Case& c : cases) {
        HSV got = CCControlSupport::hsvFromRgb(c.rgb);
        // Alpha is left out here; only h, s and v are compared.
        EXPECT_TRUE(Same(c.hsv.h, got.h) && Same(c.hsv.s, got.s) && Same(c.hsv.v, got.v))
            << c.rgb.r << "," << c.rgb.g << "," << c.rgb.b << " -> " << got.h << "," << got.s << "," << got.v;
    }
}

// Hue 360 comes back as red, as hue 0 would. A NaN hue gives grey at saturation 0 and red at
// saturation 1.
TEST(ControlSupport, RgbFromHsv) {
    struct Case {
        HSV hsv;
        ColourRGBA rgb;
    } cases[] = {
        {{120, 1, 1}, {0, 1, 0, 1}},
        {{360, 1, 1}, {1, 0, 0, 1}},
        {{kNaN, 0, 0.5}, {0.5, 0.5, 0.5, 1}},
        // A grey keeps its value whatever the hue.
        {{30, 0, 0.5}, {0.5, 0.5, 0.5, 1}},
        {{240, 1, 0.5}, {0, 0, 0.5, 1}},
        {{300, 0.5, 1}, {1, 0.5, 1, 1}},
        {{330, 1, 1}, {1, 0, 0.5, 1}},
        {{kNaN, 1, 1}, {1, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        ColourRGBA got = CCControlSupport::rgbFromHsv(c.hsv);
        // Every case expects an alpha of 1 in the result.
        EXPECT_TRUE(Same(c.rgb.r, got.r) && Same(c.rgb.g, got.g) && Same(c.rgb.b, got.b) && got.a == 1)
            << c.hsv.h << "," << c.hsv.s << "," << c.hsv.v << " -> " << got.r << "," << got.g << "," << got.b;
    }
}

// The zero-sized rectangle at the origin still counts. Joined with (-5, 2, 1, 1), it stretches the
// union to x -5..0 and y 0..3.
TEST(ControlSupport, RectUnion) {
    struct Case {
        CCRect a, b, want;
    } cases[] = {
        {CCRect(0, 0, 10, 10), CCRect(5, 20, 10, 10), CCRect(0, 0, 15, 30)},
        {CCRect(-5, 2, 1, 1), CCRect(0, 0, 0, 0), CCRect(-5, 0, 5, 3)},
        {CCRect(1, 1, 4, 4), CCRect(2, 2, 1, 1), CCRect(1, 1, 4, 4)},
    };
    for (const Case& c : cases) EXPECT_TRUE(CCControlSupport::rectUnion(c.a, c.b).equals(c.want));
}

}  // namespace
