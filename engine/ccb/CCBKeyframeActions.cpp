// Scene-file keyframes turned into node changes: a value set at once or tweened, the
// action of the segment between two keyframes by property name, and its easing.
// Values come from a file: each is checked against what its property needs.
#include <cstring>
#include <typeinfo>

#include "actions/CCActionAppearance.h"
#include "actions/CCActionComposite.h"
#include "actions/CCActionEase.h"
#include "actions/CCActionInstant.h"
#include "actions/CCActionMove.h"
#include "actions/CCActionTransform.h"
#include "base/CCArray.h"
#include "ccb/CCBAnimationManager.h"
#include "ccb/CCBCast.h"
#include "ccb/CCBKeyframe.h"
#include "ccb/CCBReader.h"
#include "ccb/CCBRelativePositioning.h"
#include "ccb/CCBTimelineActions.h"
#include "ccb/CCBTypes.h"
#include "ccb/CCBValue.h"
#include "nodes/CCNode.h"
#include "nodes/CCRGBAProtocol.h"
#include "platform/CCCommon.h"
#include "sprites/CCSprite.h"
#include "sprites/CCSpriteFrame.h"

namespace e2d {
namespace extension {

namespace {

// ---- values ----

// The animated properties by name; kOther for any other name.
enum PropertyKind {
    // propertyKind and targetOf hand these out as plain ints, which setAnyAnimatedProperty and
    // anySegmentAction cast back; kOther reaches their last branch, which only logs.
    kPosition,
    kScale,
    kSkew,
    kRotation,
    kRotationX,
    kRotationY,
    kOpacity,
    kDisplayFrame,
    kColor,
    kVisible,
    kOther
};

// A linear scan of the ten names: for "rotationY", "rotation" and "rotationX" pass the
// first-letter test but fail strcmp before the third entry matches. An empty name fails every
// first-letter test and gives kOther with no strcmp.
PropertyKind kindOf(const char* pszName) {
    struct Named {
        const char* name;
        PropertyKind kind;
    };
    static const Named kNames[] = {
        {"position", kPosition},   {"scale", kScale},         {"skew", kSkew},       {"rotation", kRotation},
        {"rotationX", kRotationX}, {"rotationY", kRotationY}, {"opacity", kOpacity}, {"displayFrame", kDisplayFrame},
        {"color", kColor},         {"visible", kVisible}};
    for (const Named& n : kNames) {
        // The first letter settles most names without a full comparison.
        if (n.name[0] == pszName[0] && std::strcmp(n.name, pszName) == 0) return n.kind;
    }
    return kOther;
}

// The three rotation kinds share one rule: the value must be a single number.
bool isRotation(PropertyKind kind) { return kind == kRotation || kind == kRotationX || kind == kRotationY; }

// The node's colour and opacity side; sprites, the usual case, without a type search.
CCRGBAProtocol* rgbaOf(CCNode* pNode) {
    // Only an object whose exact class is CCSprite takes this path; subclasses of CCSprite and
    // other nodes go through ccbCast.
    if (typeid(*pNode) == typeid(CCSprite)) return static_cast<CCSprite*>(pNode);
    // Null when the node has no colour side; callers then change nothing and log nothing.
    return ccbCast<CCRGBAProtocol>(pNode);
}

void logUnfit(const char* pszName, CCNode* pNode) {
    CCLog("CCBAnimationManager: the value of property %s (node tag %d) is missing or of another kind; nothing changes",
          pszName, pNode->getTag());
}

// A position or scale value that gives no pair, or whose node has no base value to
// give its type.
void logUnpaired(const char* pszName, CCNode* pNode, bool bTyped) {
    // A typed target means the base value was found, so the fault lies in the keyframe's value and
    // gets the general message.
    if (bTyped) return logUnfit(pszName, pNode);
    CCLog("CCBAnimationManager: %s of a node without its base value (tag %d); nothing changes", pszName,
          pNode->getTag());
}

// Logs and gives null for a node of another class, so callers need not log again.
CCSprite* spriteOf(CCNode* pNode, const char* pszName) {
    CCSprite* sprite = ccbCast<CCSprite>(pNode);
    if (!sprite)
        CCLog("CCBAnimationManager: %s on a node that is no sprite (tag %d); nothing changes", pszName,
              pNode->getTag());
    return sprite;
}

// A segment that waits its whole duration and then does the instant action.
CCActionInterval* atSegmentEnd(float fDuration, CCFiniteTimeAction* pAction) {
    // A null action gives a null segment, not a bare delay; with 0.5 the node waits 0.5 and then
    // the action runs once.
    return pAction ? CCSequence::createWithTwoActions(CCDelayTime::create(fDuration), pAction) : nullptr;
}

}  // namespace

// Exposes kindOf's result as an int so it can be stored in a PropertyTarget.
int CCBAnimationManager::propertyKind(const char* pszPropName) { return kindOf(pszPropName); }

CCBAnimationManager::PropertyTarget CCBAnimationManager::targetOf(CCNode* pNode, const char* pszPropName) const {
    return targetOf(pNode, pszPropName, kindOf(pszPropName));
}

CCBAnimationManager::PropertyTarget CCBAnimationManager::targetOf(CCNode* pNode, const char* pszPropName,
                                                                  int nKind) const {
    // Only position and scale depend on a base value; every other kind keeps pBase null, bTyped
    // false and nType 0.
    const bool bRelative = nKind == kPosition || nKind == kScale;
    PropertyTarget target{pNode, pszPropName, nKind, bRelative ? findBaseValue(pNode, pszPropName) : nullptr, false, 0};
    float type = 0;
    // The base value's third number is the type; without it the target stays untyped and position
    // and scale changes are refused. The float is truncated, so 2.0 gives nType 2.
    if (target.pBase && target.pBase->numberAt(2, &type)) {
        target.bTyped = true;
        target.nType = int(type);
    }
    return target;
}

inline bool CCBAnimationManager::relativePair(const PropertyTarget& target, const CCBAnimatedValue& value, float* pX,
                                              float* pY) {
    // Needs both a typed target and a two-number value; otherwise the message depends on which of
    // the two is lacking.
    if (target.bTyped && value.pair(pX, pY)) return true;
    logUnpaired(target.pszName, target.pNode, target.bTyped);
    return false;
}

// Every other type goes to getAbsolutePosition with the parent's size.
inline CCPoint CCBAnimationManager::positionOf(const PropertyTarget& target, float x, float y) const {
    // Most positions are kept from the bottom left corner: the parent's size is not needed.
    if (target.nType == kCCBPositionTypeRelativeBottomLeft) return CCPoint(x, y);
    return getAbsolutePosition(CCPoint(x, y), target.nType, parentSizeOf(target.pNode), target.pszName);
}

// ===== a value at once =====

void CCBAnimationManager::setAnimatedProperty(const PropertyTarget& target, const CCBAnimatedValue& value,
                                              float fTweenDuration) {
    // The usual kinds with values of their usual forms, set at once.
    if (!(fTweenDuration > 0)) {
        // Only positive durations tween; zero, negative and NaN durations all set the value here.
        float x = 0, y = 0;
        ccColor3B colour;
        // An untyped position or a value that is not a pair falls through to
        // setAnyAnimatedProperty, which logs why.
        if (target.nKind == kPosition && target.bTyped && value.pair(&x, &y)) {
            target.pNode->setPosition(positionOf(target, x, y));
            return;
        }
        // A node without a colour side takes no colour and no log; a value that is not a colour
        // falls through and is logged there.
        if (target.nKind == kColor && value.color(&colour)) {
            if (CCRGBAProtocol* rgba = rgbaOf(target.pNode)) rgba->setColor(colour);
            return;
        }
    }
    setAnyAnimatedProperty(target, value, fTweenDuration);
}

void CCBAnimationManager::setAnyAnimatedProperty(const PropertyTarget& target, const CCBAnimatedValue& value,
                                                 float fTweenDuration) {
    CCNode* pNode = target.pNode;
    const char* pszPropName = target.pszName;
    // A tween is a one-keyframe segment: with no first keyframe getAction gives the duration
    // fTweenDuration itself, so 0.25 makes a 0.25-second linear action. An unfit value makes no
    // action and nothing runs.
    if (fTweenDuration > 0) {
        CCBKeyframeData keyframe;
        keyframe.value = value;
        keyframe.time = fTweenDuration;
        keyframe.easingType = kCCBKeyframeEasingLinear;
        if (CCActionInterval* action = getAction(nullptr, keyframe, target)) pNode->runAction(action);
        return;
    }

    // nKind holds a PropertyKind stored as int by targetOf.
    const PropertyKind kind = PropertyKind(target.nKind);
    float x = 0, y = 0;
    bool flag = false;
    unsigned char byte = 0;
    if (kind == kPosition) {
        if (relativePair(target, value, &x, &y)) pNode->setPosition(positionOf(target, x, y));
    } else if (kind == kScale) {
        // The type decides whether setRelativeScale multiplies by the resolution scale.
        if (relativePair(target, value, &x, &y)) setRelativeScale(pNode, x, y, target.nType, pszPropName);
    } else if (kind == kSkew) {
        if (!value.pair(&x, &y)) return logUnfit(pszPropName, pNode);
        pNode->setSkewX(x);
        pNode->setSkewY(y);
    } else if (isRotation(kind)) {
        // One number serves all three rotations; only the setter of the matching kind runs.
        if (!value.number(&x)) return logUnfit(pszPropName, pNode);
        if (kind == kRotation) pNode->setRotation(x);
        if (kind == kRotationX) pNode->setRotationX(x);
        if (kind == kRotationY) pNode->setRotationY(x);
    } else if (kind == kOpacity) {
        if (!value.byte(&byte)) return logUnfit(pszPropName, pNode);
        if (CCRGBAProtocol* rgba = rgbaOf(pNode)) rgba->setOpacity(byte);
    } else if (kind == kDisplayFrame) {
        // A non-sprite is logged by spriteOf and then left alone; a sprite with a value that is
        // not a sprite frame is logged here.
        CCSprite* sprite = spriteOf(pNode, pszPropName);
        CCSpriteFrame* frame = ccbCast<CCSpriteFrame>(value.rawObject());
        if (sprite && !frame) return logUnfit(pszPropName, pNode);
        if (sprite) sprite->setDisplayFrame(frame);
    } else if (kind == kColor) {
        ccColor3B colour;
        if (!value.color(&colour)) return logUnfit(pszPropName, pNode);
        if (CCRGBAProtocol* rgba = rgbaOf(pNode)) rgba->setColor(colour);
    } else if (kind == kVisible) {
        if (!value.flag(&flag)) return logUnfit(pszPropName, pNode);
        pNode->setVisible(flag);
    } else {
        // Unknown names go to the hook report, not the plain log.
        CCLogHookReport("unsupported property name is %s", pszPropName);
    }
}

// ===== the action of a segment =====

CCActionInterval* CCBAnimationManager::getAction(const CCBKeyframeData* pKeyframe0, const CCBKeyframeData& keyframe1,
                                                 const PropertyTarget& target) {
    // The segment lasts from the previous keyframe to this one, or from time 0 with no previous
    // keyframe: keyframes at 0.5 and 1.5 give 1.0.
    return segmentAction(keyframe1.time - (pKeyframe0 ? pKeyframe0->time : 0), keyframe1.value, target);
}

CCActionInterval* CCBAnimationManager::segmentAction(float duration, const CCBAnimatedValue& value,
                                                     const PropertyTarget& target) {
    // The usual kinds with values of their usual forms.
    float x = 0, y = 0;
    ccColor3B colour;
    // Same fast path as setAnimatedProperty: typed positions and colour values skip the longer
    // branch chain.
    if (target.nKind == kPosition && target.bTyped && value.pair(&x, &y))
        return CCMoveTo::create(duration, positionOf(target, x, y));
    if (target.nKind == kColor && value.color(&colour)) return CCTintTo::create(duration, colour.r, colour.g, colour.b);
    return anySegmentAction(duration, value, target);
}

CCActionInterval* CCBAnimationManager::anySegmentAction(float duration, const CCBAnimatedValue& value,
                                                        const PropertyTarget& target) {
    CCNode* pNode = target.pNode;
    const char* pszPropName = target.pszName;
    float x = 0, y = 0;
    bool flag = false;
    unsigned char byte = 0;
    // The kinds that set fits to false are logged once at the end; the others return early.
    CCActionInterval* action = nullptr;
    bool fits = true;

    const PropertyKind kind = PropertyKind(target.nKind);
    // The usual kinds first.
    if (kind == kPosition) {
        // relativePair has already logged the reason.
        if (!relativePair(target, value, &x, &y)) return nullptr;
        return CCMoveTo::create(duration, positionOf(target, x, y));
    }
    // segmentAction has already run this colour test, so a call coming from there always ends in
    // the log.
    if (kind == kColor) {
        ccColor3B colour;
        if (value.color(&colour)) return CCTintTo::create(duration, colour.r, colour.g, colour.b);
        logUnfit(pszPropName, pNode);
        return nullptr;
    }
    if (isRotation(kind)) {
        fits = value.number(&x);
        // A single number drives whichever of the three rotation actions matches the kind.
        if (fits && kind == kRotationX) action = CCBRotateXTo::create(duration, x);
        if (fits && kind == kRotationY) action = CCBRotateYTo::create(duration, x);
        if (fits && kind == kRotation) action = CCBRotateTo::create(duration, x);
    } else if (kind == kOpacity) {
        fits = value.byte(&byte);
        if (fits) action = CCFadeTo::create(duration, byte);
    } else if (kind == kVisible) {
        fits = value.flag(&flag);
        // Visibility does not tween: CCShow or CCHide runs once the segment's whole duration has
        // passed; both are cast to one base type for the conditional.
        if (fits)
            action = atSegmentEnd(duration, flag ? static_cast<CCFiniteTimeAction*>(CCShow::create())
                                                 : static_cast<CCFiniteTimeAction*>(CCHide::create()));
    } else if (kind == kDisplayFrame) {
        // No second log: spriteOf has already logged the non-sprite.
        if (!spriteOf(pNode, pszPropName)) return nullptr;
        CCSpriteFrame* frame = ccbCast<CCSpriteFrame>(value.rawObject());
        fits = frame != nullptr;
        // The frame also switches at the end of the segment, not gradually.
        if (fits) action = atSegmentEnd(duration, CCBSetSpriteFrame::create(frame));
    } else if (kind == kScale) {
        if (!relativePair(target, value, &x, &y)) return nullptr;
        // Only the multiply-resolution type scales the target: with x 2 and a resolution scale of
        // 2 the node scales to 4.
        const float s = target.nType == kCCBScaleTypeMultiplyResolution ? CCBReader::getResolutionScale() : 1.0f;
        action = CCScaleTo::create(duration, x * s, y * s);
    } else if (kind == kSkew) {
        fits = value.pair(&x, &y);
        if (fits) action = CCSkewTo::create(duration, x, y);
    } else {
        // Unknown names give no action and skip the fits log below.
        CCLog("CCBReader: Failed to create animation for property: %s", pszPropName);
        return nullptr;
    }
    if (!fits) logUnfit(pszPropName, pNode);
    return action;
}

// ===== easing =====

CCActionInterval* CCBAnimationManager::getEaseAction(CCActionInterval* pAction, int nEasingType, float fEasingOpt) {
    // The visible and displayFrame segments switch at their end whatever the easing.
    if (nEasingType == kCCBKeyframeEasingLinear || dynamic_cast<CCSequence*>(pAction)) return pAction;
    // Cubic and elastic eases take fEasingOpt as their second argument; bounce and back eases take
    // none and ignore it.
    switch (nEasingType) {
        // Wraps the action in CCBEaseInstant.
        case kCCBKeyframeEasingInstant: return CCBEaseInstant::create(pAction);
        case kCCBKeyframeEasingLinear: return pAction;
        case kCCBKeyframeEasingCubicIn: return CCEaseIn::create(pAction, fEasingOpt);
        case kCCBKeyframeEasingCubicOut: return CCEaseOut::create(pAction, fEasingOpt);
        case kCCBKeyframeEasingCubicInOut: return CCEaseInOut::create(pAction, fEasingOpt);
        case kCCBKeyframeEasingElasticIn: return CCEaseElasticIn::create(pAction, fEasingOpt);
        case kCCBKeyframeEasingElasticOut: return CCEaseElasticOut::create(pAction, fEasingOpt);
        case kCCBKeyframeEasingElasticInOut: return CCEaseElasticInOut::create(pAction, fEasingOpt);
        case kCCBKeyframeEasingBounceIn: return CCEaseBounceIn::create(pAction);
        case kCCBKeyframeEasingBounceOut: return CCEaseBounceOut::create(pAction);
        case kCCBKeyframeEasingBounceInOut: return CCEaseBounceInOut::create(pAction);
        case kCCBKeyframeEasingBackIn: return CCEaseBackIn::create(pAction);
        case kCCBKeyframeEasingBackOut: return CCEaseBackOut::create(pAction);
        case kCCBKeyframeEasingBackInOut: return CCEaseBackInOut::create(pAction);
        // An unknown type keeps the segment, unwrapped and so linear, after a log.
        default: CCLog("CCBReader: Unkown easing type %d", nEasingType); return pAction;
    }
}

}  // namespace extension
}  // namespace e2d
