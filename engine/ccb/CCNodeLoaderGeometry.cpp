// Value readers of points, sizes, scales, numbers and flags. Position and scale are
// set on the node while they are read; animated properties leave their base value
// with the document's animation manager.
#include <cmath>

#include "base/CCValue.h"
#include "ccb/CCBAnimationManager.h"
#include "ccb/CCBReader.h"
#include "ccb/CCBRelativePositioning.h"
#include "ccb/CCBTypes.h"
#include "ccb/CCBValue.h"
#include "ccb/CCNodeLoader.h"
#include "nodes/CCNode.h"
#include "platform/CCCommon.h"

namespace e2d {
namespace extension {

namespace {
// Listed in the order of the integers the file stores, from 0 to 5: parsePropTypeSize compares the
// type it reads with these values, so inserting or reordering a member would shift every type
// after it.
enum CCBSizeType {
    kCCBSizeTypeAbsolute = 0,
    kCCBSizeTypePercent,
    kCCBSizeTypeRelativeContainer,
    kCCBSizeTypeHorizontalPercent,
    kCCBSizeTypeVerticalPercent,
    kCCBSizeTypeMultiplyResolution
};

// A percentage of a container side, cut toward zero to whole points.
float percentOf(float side, float percent) { return std::trunc(side * percent / 100.0f); }

// Two floats and a type as read: the base value of an animated position or scale.
CCBAnimatedValue pairWithType(float x, float y, int type) {
    CCBAnimatedValue value;
    value.setPairWithType(x, y, type);
    return value;
}

// Set is a CCBAnimatedValue setter taking one value; a fresh value gets that single setting, which
// is how the degrees, flag and byte readers below record their base values.
template <class Set, class T>
CCBAnimatedValue valueOf(Set set, T v) {
    CCBAnimatedValue value;
    (value.*set)(v);
    return value;
}

// The pair is an array from new[]; nothing in this file frees it once it is handed back.
float* newPair(float x, float y) {
    float* pair = new float[2];
    pair[0] = x;
    pair[1] = y;
    return pair;
}

// The named locals fix the order: x is read before y, which two reads passed straight as arguments
// of newPair would not guarantee.
float* readPair(CCBReader* r) {
    const float x = r->readFloat();
    const float y = r->readFloat();
    return newPair(x, y);
}
}  // namespace

CCPoint CCNodeLoader::parsePropTypePosition(CCNode* pNode, CCNode* pParent, CCBReader* r, const char* pPropertyName) {
    float x = 0, y = 0;
    int type = 0;
    r->readPairAndType(&x, &y, &type);
    // Positions from the bottom left corner, most of them, need no container size.
    const CCPoint pt = type == kCCBPositionTypeRelativeBottomLeft
                           ? ccp(x, y)
                           : getAbsolutePosition(ccp(x, y), type,
                                                 r->getAnimationManager()->getContainerSize(pParent), pPropertyName);
    // On a failed read the node is left as it was and no base value is kept; the computed point is
    // still returned.
    if (r->hasFailed()) return pt;
    pNode->setPosition(pt);
    // The recorded base value is the raw pair and type as read, not the converted point set on the
    // node.
    if (r->isAnimatedProperty(pPropertyName)) r->recordBaseValue(pNode, pPropertyName, pairWithType(x, y, type));
    return pt;
}

CCPoint CCNodeLoader::parsePropTypePoint(CCNode*, CCNode*, CCBReader* r) {
    const float x = r->readFloat();
    const float y = r->readFloat();
    return ccp(x, y);
}

CCPoint CCNodeLoader::parsePropTypePointLock(CCNode* pNode, CCNode* pParent, CCBReader* r) {
    return parsePropTypePoint(pNode, pParent, r);
}

// Worked example with a 480 by 320 container: percent type with 50 and 25 gives 240 by 80,
// relative-container type with 10 and 20 gives 470 by 300, horizontal percent changes only the
// width.
CCSize CCNodeLoader::parsePropTypeSize(CCNode*, CCNode* pParent, CCBReader* r) {
    float width = r->readFloat();
    float height = r->readFloat();
    const int type = r->readInt(false);
    // A failed read returns the raw pair without asking the animation manager for the container
    // size.
    if (r->hasFailed()) return CCSize(width, height);
    const CCSize container = r->getAnimationManager()->getContainerSize(pParent);
    switch (type) {
        case kCCBSizeTypeAbsolute: break;
        case kCCBSizeTypePercent:
            width = percentOf(container.width, width);
            height = percentOf(container.height, height);
            break;
        case kCCBSizeTypeRelativeContainer:
            width = container.width - width;
            height = container.height - height;
            break;
        case kCCBSizeTypeHorizontalPercent: width = percentOf(container.width, width); break;
        case kCCBSizeTypeVerticalPercent: height = percentOf(container.height, height); break;
        case kCCBSizeTypeMultiplyResolution:
            width *= CCBReader::getResolutionScale();
            height *= CCBReader::getResolutionScale();
            break;
        // An unknown type is logged and the raw pair is returned unchanged.
        default: CCLog("Unknown CCB type."); break;
    }
    return CCSize(width, height);
}

float* CCNodeLoader::parsePropTypeScaleLock(CCNode* pNode, CCNode*, CCBReader* r, const char* pPropertyName) {
    float x = r->readFloat();
    float y = r->readFloat();
    const int type = r->readInt(false);
    if (r->hasFailed()) return newPair(x, y);
    // The node's scale is set from the raw pair and type before the returned pair is changed.
    setRelativeScale(pNode, x, y, type, pPropertyName);
    if (r->isAnimatedProperty(pPropertyName)) r->recordBaseValue(pNode, pPropertyName, pairWithType(x, y, type));
    // Only the returned pair is multiplied, after any base value was recorded: with x 2 and a
    // resolution scale of 2 the base value keeps 2 and the caller gets 4.
    if (type == kCCBScaleTypeMultiplyResolution) {
        x *= CCBReader::getResolutionScale();
        y *= CCBReader::getResolutionScale();
    }
    return newPair(x, y);
}

float CCNodeLoader::parsePropTypeFloat(CCNode*, CCNode*, CCBReader* r) { return r->readFloat(); }

float CCNodeLoader::parsePropTypeDegrees(CCNode* pNode, CCNode*, CCBReader* r, const char* pPropertyName) {
    const float degrees = r->readFloat();
    if (r->isAnimatedProperty(pPropertyName))
        r->recordBaseValue(pNode, pPropertyName, valueOf(&CCBAnimatedValue::setNumber, degrees));
    return degrees;
}

// The type integer after the float is always read; with a resolution scale of 2, 1.5 of the
// multiply type gives 3 and any other type gives 1.5.
float CCNodeLoader::parsePropTypeFloatScale(CCNode*, CCNode*, CCBReader* r) {
    float f = r->readFloat();
    if (r->readInt(false) == kCCBScaleTypeMultiplyResolution) f *= CCBReader::getResolutionScale();
    return f;
}

// Reads with the flag true, where the type fields above read with false.
int CCNodeLoader::parsePropTypeInteger(CCNode*, CCNode*, CCBReader* r) { return r->readInt(true); }

int CCNodeLoader::parsePropTypeIntegerLabeled(CCNode*, CCNode*, CCBReader* r) { return r->readInt(true); }

// Like the XY pair, a new two-float array holding the first value read, then the second.
float* CCNodeLoader::parsePropTypeFloatVar(CCNode*, CCNode*, CCBReader* r) { return readPair(r); }

float* CCNodeLoader::parsePropTypeFloatXY(CCNode*, CCNode*, CCBReader* r) { return readPair(r); }

bool CCNodeLoader::parsePropTypeBool(CCNode* pNode, CCNode*, CCBReader* r, const char* pPropertyName) {
    const bool b = r->readBool();
    if (r->isAnimatedProperty(pPropertyName)) r->recordBaseValue(pNode, pPropertyName, valueOf(&CCBAnimatedValue::setFlag, b));
    return b;
}

unsigned char CCNodeLoader::parsePropTypeByte(CCNode* pNode, CCNode*, CCBReader* r, const char* pPropertyName) {
    const unsigned char byte = r->readByte();
    if (r->isAnimatedProperty(pPropertyName))
        r->recordBaseValue(pNode, pPropertyName, valueOf(&CCBAnimatedValue::setByte, byte));
    return byte;
}

}  // namespace extension
}  // namespace e2d
