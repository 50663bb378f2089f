// The controls' shared functions: a frame-cache sprite placed on a target, HSV and
// RGB conversions and the rectangle union.
#include "gui/CCControlUtils.h"

#include <algorithm>
#include <cmath>

#include "sprites/CCSprite.h"
#include "sprites/CCSpriteFrameCache.h"

namespace e2d {
namespace extension {

// Returns null before any sprite is made when the name or target is null or the shared cache has
// no such frame; otherwise the sprite gets position and anchor first and is added as a child last.
CCSprite* CCControlSupport::addSpriteToTarget(const char* spriteName, CCNode* target, CCPoint pos, CCPoint anchor) {
    if (!spriteName || !target) return nullptr;
    if (!CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(spriteName)) return nullptr;
    CCSprite* sprite = CCSprite::createWithSpriteFrameName(spriteName);
    if (!sprite) return nullptr;
    sprite->setPosition(pos);
    sprite->setAnchorPoint(anchor);
    target->addChild(sprite);
    return sprite;
}

HSV CCControlSupport::hsvFromRgb(ColourRGBA value) {
    HSV out;
    const double min = std::min(value.r, std::min(value.g, value.b));
    const double max = std::max(value.r, std::max(value.g, value.b));
    out.v = max;
    // Written negated so that a max of zero or NaN takes this branch.
    if (!(max > 0.0)) {
        out.s = 0.0;
        out.h = -1.0;
        return out;
    }
    const double delta = max - min;
    out.s = delta / max;
    // The largest component picks the sector, in sixths of the circle: red gives -1 to 1, green 1
    // to 3, blue 3 to 5; (1, 0.5, 0) gives 0.5, so 30 degrees. A grey has delta 0, and 0/0 gives
    // the NaN hue.
    if (value.r >= max) {
        out.h = (value.g - value.b) / delta;
    } else if (value.g >= max) {
        out.h = 2.0 + (value.b - value.r) / delta;
    } else {
        out.h = 4.0 + (value.r - value.g) / delta;
    }
    out.h *= 60.0;
    // Red with more blue than green comes out negative: (1, 0, 0.5) gives -30, stored as 330.
    if (out.h < 0.0) out.h += 360.0;
    return out;
}

ColourRGBA CCControlSupport::rgbFromHsv(HSV value) {
    ColourRGBA out;
    out.a = 1;
    if (!(value.s > 0.0)) {
        // A grey: the hue does not matter.
        out.r = out.g = out.b = value.v;
        return out;
    }
    // A hue of 360 or more (or none) is taken as 0; the sector is the integer part.
    const double hh = std::isnan(value.h) || value.h >= 360.0 ? 0.0 : value.h / 60.0;
    // Truncation picks the sector; sector 5 and any hue of -60 degrees or less (i = -1) fall to
    // the default case.
    const long i = hh > -1.0 ? static_cast<long>(hh) : -1;
    // With h 30, s 1, v 1: hh 0.5, i 0, f 0.5, p 0, t 0.5, giving (1, 0.5, 0); h 300 gives i 5, f
    // 0 and (1, 0, 1).
    const double f = hh - i;
    const double p = value.v * (1.0 - value.s);
    const double q = value.v * (1.0 - value.s * f);
    const double t = value.v * (1.0 - value.s * (1.0 - f));
    switch (i) {
        case 0: out.r = value.v; out.g = t; out.b = p; break;
        case 1: out.r = q; out.g = value.v; out.b = p; break;
        case 2: out.r = p; out.g = value.v; out.b = t; break;
        case 3: out.r = p; out.g = q; out.b = value.v; break;
        case 4: out.r = t; out.g = p; out.b = value.v; break;
        default: out.r = value.v; out.g = p; out.b = q; break;
    }
    return out;
}

// Edges are taken separately, so disjoint rectangles give the box spanning the gap: (0,0,1,1) and
// (2,2,1,1) give (0,0,3,3).
CCRect CCControlSupport::rectUnion(const CCRect& src1, const CCRect& src2) {
    const float x1 = std::min(src1.getMinX(), src2.getMinX());
    const float y1 = std::min(src1.getMinY(), src2.getMinY());
    const float x2 = std::max(src1.getMaxX(), src2.getMaxX());
    const float y2 = std::max(src1.getMaxY(), src2.getMaxY());
    return CCRect(x1, y1, x2 - x1, y2 - y1);
}

ccColor3B CCControlSupport::colourToBytes(ColourRGBA value) {
    auto byte = [](double component) {
        const double scaled = component * 255.0;
        // Zero, negatives and NaN all fail this test and give 0.
        if (!(scaled > 0.0)) return static_cast<unsigned char>(0);
        // Below 255 the value is truncated, not rounded: 0.999 gives 254.745, so 254.
        return scaled >= 255.0 ? static_cast<unsigned char>(255) : static_cast<unsigned char>(scaled);
    };
    return ccc3(byte(value.r), byte(value.g), byte(value.b));
}

}  // namespace extension
}  // namespace e2d
