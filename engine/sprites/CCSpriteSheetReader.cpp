// The sprite-sheet entry reader: one frame dictionary of format 0 to 3 to a
// sprite frame, with the checks that keep bad sheets from making bad frames.
#include <cmath>
#include <cstdlib>

#include "base/CCDictionary.h"
#include "base/CCGeometryText.h"
#include "base/CCString.h"
#include "platform/CCCommon.h"
#include "sprites/CCSpriteFrame.h"
#include "sprites/CCSpriteFrameCache.h"

namespace e2d {

namespace {

// No texture is this large: a coordinate beyond it is a broken sheet.
constexpr float kMaxSheetCoordinate = 65536.0f;

// True only for a finite value whose magnitude is at most kMaxSheetCoordinate: NaN and infinities
// fail isfinite, and values such as 1e9 or -70000 fail the bound.
bool usable(float v) { return std::isfinite(v) && std::fabs(v) <= kMaxSheetCoordinate; }

// The geometry of one entry, gathered before any CCSpriteFrame exists; rotated stays false unless
// a format 2 or 3 reader sets it.
struct SheetFrame {
    CCRect rect;
    bool rotated = false;
    CCPoint offset;
    CCSize sourceSize;
};

float number(CCDictionary* d, const char* key) { return d->valueForKey(key)->floatValue(); }

// These parse the key's text with the geometry-text helpers and validate nothing; frameIsSane
// checks the results afterwards.
CCRect rectOf(CCDictionary* d, const char* key) { return CCRectFromString(d->valueForKey(key)->getCString()); }
CCPoint pointOf(CCDictionary* d, const char* key) { return CCPointFromString(d->valueForKey(key)->getCString()); }
CCSize sizeOf(CCDictionary* d, const char* key) { return CCSizeFromString(d->valueForKey(key)->getCString()); }

void readFormat0(CCDictionary* d, SheetFrame& f) {
    // Format 0 keeps every number under its own key, while formats 1 to 3 store each rectangle,
    // point and size as one text value.
    f.rect = CCRect(number(d, "x"), number(d, "y"), number(d, "width"), number(d, "height"));
    f.offset = CCPoint(number(d, "offsetX"), number(d, "offsetY"));
    const int ow = d->valueForKey("originalWidth")->intValue();
    const int oh = d->valueForKey("originalHeight")->intValue();
    // A zero on either side is only logged; the frame is still built, with that source side 0.
    if (ow == 0 || oh == 0) {
        CCLog(
            "engine: WARNING: originalWidth/Height not found on the CCSpriteFrame. AnchorPoint won't work as "
            "expected. Regenrate the .plist");
    }
    // labs: abs of INT_MIN would overflow.
    f.sourceSize = CCSize(static_cast<float>(std::labs(ow)), static_cast<float>(std::labs(oh)));
}

void readFormat3(CCDictionary* d, SheetFrame& f) {
    const CCSize spriteSize = sizeOf(d, "spriteSize");
    const CCRect textureRect = rectOf(d, "textureRect");
    // Format 3 takes the position from textureRect but the size from spriteSize.
    f.rect = CCRect(textureRect.origin.x, textureRect.origin.y, spriteSize.width, spriteSize.height);
    f.rotated = d->valueForKey("textureRotated")->boolValue();
    f.offset = pointOf(d, "spriteOffset");
    f.sourceSize = sizeOf(d, "spriteSourceSize");
}

// All eight values must pass usable, and only the sizes must also be non-negative, so origins and
// offsets may be negative; a width of -4 or an origin.x of NaN rejects the frame.
bool frameIsSane(const SheetFrame& f) {
    const float values[] = {f.rect.origin.x, f.rect.origin.y, f.rect.size.width,  f.rect.size.height,
                            f.offset.x,      f.offset.y,      f.sourceSize.width, f.sourceSize.height};
    for (float v : values) {
        if (!usable(v)) return false;
    }
    return f.rect.size.width >= 0 && f.rect.size.height >= 0 && f.sourceSize.width >= 0 && f.sourceSize.height >= 0;
}

}  // namespace

CCSpriteFrame* ccSpriteFrameFromSheetEntry(CCDictionary* d, int format, CCTexture2D* texture, const char* pszName) {
    SheetFrame f;
    // Formats 1 and 2 share one layout, but only format 2 can be rotated: a format 1 entry with
    // rotated true stays unrotated.
    switch (format) {
        case 0: readFormat0(d, f); break;
        case 1:
        case 2:
            f.rect = rectOf(d, "frame");
            f.rotated = format == 2 && d->valueForKey("rotated")->boolValue();
            f.offset = pointOf(d, "offset");
            f.sourceSize = sizeOf(d, "sourceSize");
            break;
        case 3: readFormat3(d, f); break;
        default:
            CCLog("CCSpriteFrameCache: frame '%s': unknown sheet format %d; skipped", pszName, format);
            return nullptr;
    }
    // Checked before allocating, so no CCSpriteFrame is created for a bad entry; the caller gets
    // null and the frame name is logged.
    if (!frameIsSane(f)) {
        CCLog("CCSpriteFrameCache: frame '%s': negative, huge or broken geometry; skipped", pszName);
        return nullptr;
    }
    // The frame comes straight from new and is not autoreleased here.
    CCSpriteFrame* pFrame = new CCSpriteFrame();
    pFrame->initWithTexture(texture, f.rect, f.rotated, f.offset, f.sourceSize);
    return pFrame;
}

}  // namespace e2d
