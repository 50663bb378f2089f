// CCControlSupport: the controls' shared functions: a sprite of the frame cache
// placed on a target, the HSV and RGB conversions and the rectangle union.
#pragma once

#include "base/CCGeometry.h"
#include "base/ccTypes.h"

namespace e2d {

class CCNode;
class CCSprite;

namespace extension {

// Hue in degrees (0 to 360), saturation and value 0 to 1.
struct HSV {
    double h;
    double s;
    double v;
};

// Components 0 to 1.
struct ColourRGBA {
    double r;
    double g;
    double b;
    double a;
};

class CCControlSupport {
public:
    // A sprite of the named frame of the shared cache, given the position and
    // anchor point and added to the target; null (nothing added) when there is
    // no such frame or no target.
    static CCSprite* addSpriteToTarget(const char* spriteName, CCNode* target, CCPoint pos, CCPoint anchor);
    // Black gives hue -1; a grey has no hue (not a number).
    static HSV hsvFromRgb(ColourRGBA value);
    // Without saturation: the grey of the value, whatever the hue.
    static ColourRGBA rgbFromHsv(HSV value);
    // The smallest rectangle holding both.
    static CCRect rectUnion(const CCRect& src1, const CCRect& src2);
    // Each component times 255, truncated to a byte (out of range and NaN clamped).
    static ccColor3B colourToBytes(ColourRGBA value);
};

}  // namespace extension
}  // namespace e2d
