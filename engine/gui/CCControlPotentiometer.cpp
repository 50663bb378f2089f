// CCControlPotentiometer: the knob's value, progress and thumb, and the turning
// of a finger round its centre.
#include "gui/CCControlPotentiometer.h"

#include <algorithm>
#include <cmath>

#include "base/CCPointExtension.h"
#include "gui/ccRetained.h"
#include "misc/CCProgressTimer.h"
#include "sprites/CCSprite.h"
#include "sprites/ccCreate.h"

namespace e2d {
namespace extension {

namespace {

// Used only to turn the radians from atan2 into degrees in the angle helper.
const double kPi = 3.14159265358979323846;
// Grey tint put on the thumb while a turn is in progress; potentiometerEnded sets it back to
// white.
const ccColor3B kPressedTint = {166, 166, 166};

}  // namespace

CCControlPotentiometer::CCControlPotentiometer()
    : m_pThumbSprite(nullptr), m_pProgressTimer(nullptr), m_fValue(0), m_fMinimumValue(0), m_fMaximumValue(0) {}

CCControlPotentiometer::~CCControlPotentiometer() {
    CC_SAFE_RELEASE(m_pThumbSprite);
    CC_SAFE_RELEASE(m_pProgressTimer);
}

CCControlPotentiometer* CCControlPotentiometer::create(const char* backgroundFile, const char* progressFile,
                                                       const char* thumbFile) {
    if (!backgroundFile || !progressFile || !thumbFile) return nullptr;
    CCSprite* track = CCSprite::create(backgroundFile);
    CCSprite* progress = CCSprite::create(progressFile);
    CCSprite* thumb = CCSprite::create(thumbFile);
    // Any image that fails to load makes the whole create fail with null.
    if (!track || !progress || !thumb) return nullptr;
    // The timer is not checked here; initWithTrackSprite_ProgressTimer_ThumbSprite rejects a null
    // one.
    CCProgressTimer* timer = CCProgressTimer::create(progress);
    return ccCreateWith<CCControlPotentiometer>([&](CCControlPotentiometer* p) {
        return p->initWithTrackSprite_ProgressTimer_ThumbSprite(track, timer, thumb);
    });
}

bool CCControlPotentiometer::initWithTrackSprite_ProgressTimer_ThumbSprite(CCSprite* trackSprite,
                                                                          CCProgressTimer* progressTimer,
                                                                          CCSprite* thumbSprite) {
    if (!trackSprite || !progressTimer || !thumbSprite || !CCControl::init()) return false;
    setTouchEnabled(true);
    // The setters retain the timer and thumb; adding them as children below gives the node tree
    // its own reference, with the thumb drawn above the timer and the track keeping its own z
    // order.
    setProgressTimer(progressTimer);
    setThumbSprite(thumbSprite);
    // The thumb sits on the timer's position, the same centre that isTouchInside and
    // potentiometerMoved measure from, so it turns about the point the finger circles.
    thumbSprite->setPosition(progressTimer->getPosition());
    addChild(thumbSprite, 2);
    addChild(progressTimer, 1);
    addChild(trackSprite, trackSprite->getZOrder());
    // The track's size becomes the control's size, and half its smaller side is the touch radius.
    setContentSize(trackSprite->getContentSize());
    m_fMinimumValue = 0.0f;
    m_fMaximumValue = 1.0f;
    // Setting the minimum here already sends a value-changed event during init.
    setValue(m_fMinimumValue);
    return true;
}

void CCControlPotentiometer::setThumbSprite(CCSprite* sprite) { ccReplaceRetained(m_pThumbSprite, sprite); }

void CCControlPotentiometer::setProgressTimer(CCProgressTimer* progressTimer) {
    ccReplaceRetained(m_pProgressTimer, progressTimer);
}

void CCControlPotentiometer::setEnabled(bool enabled) {
    CCControl::setEnabled(enabled);
    // 128 is half of full opacity.
    if (m_pThumbSprite) m_pThumbSprite->setOpacity(enabled ? 255 : 128);
}

void CCControlPotentiometer::setValue(float value) {
    // Example: range 0..1, value 0.25 gives ratio 0.25, so the timer shows 25% and the thumb turns
    // 90 degrees; 1.5 is first held to 1.
    value = std::min(std::max(value, m_fMinimumValue), m_fMaximumValue);
    m_fValue = value;
    const float ratio = (value - m_fMinimumValue) / (m_fMaximumValue - m_fMinimumValue);
    if (m_pProgressTimer) m_pProgressTimer->setPercentage(ratio * 100.0f);
    if (m_pThumbSprite) m_pThumbSprite->setRotation(ratio * 360.0f);
    sendActionsForControlEvents(CCControlEventValueChanged);
}

void CCControlPotentiometer::setMinimumValue(float minimumValue) {
    m_fMinimumValue = minimumValue;
    // Example: maximum 1, new minimum 3 pushes the maximum to 4, and the value then moves to that
    // maximum.
    if (m_fMinimumValue >= m_fMaximumValue) m_fMaximumValue = m_fMinimumValue + 1.0f;
    setValue(m_fMaximumValue);
}

void CCControlPotentiometer::setMaximumValue(float maximumValue) {
    m_fMaximumValue = maximumValue;
    // Example: minimum 0, new maximum -2 pulls the minimum to -3, and the value then moves to that
    // minimum.
    if (m_fMaximumValue <= m_fMinimumValue) m_fMinimumValue = m_fMaximumValue - 1.0f;
    setValue(m_fMinimumValue);
}

bool CCControlPotentiometer::isTouchInside(CCTouch* touch) {
    if (!touch || !m_pProgressTimer) return false;
    const CCPoint location = getTouchLocation(touch);
    const float distance = distanceBetweenPointAndPoint(m_pProgressTimer->getPosition(), location);
    const CCSize size = getContentSize();
    // Example: a 100 by 80 track gives a radius of 40 round the timer's position.
    return distance < std::min(size.width, size.height) / 2;
}

bool CCControlPotentiometer::ccTouchBegan(CCTouch* touch, CCEvent*) {
    if (!isTouchInside(touch) || !isEnabled() || !isVisible()) return false;
    // The first move measures its turn from this point.
    m_tPreviousLocation = getTouchLocation(touch);
    potentiometerBegan(m_tPreviousLocation);
    return true;
}

void CCControlPotentiometer::ccTouchMoved(CCTouch* touch, CCEvent*) {
    if (touch) potentiometerMoved(getTouchLocation(touch));
}

void CCControlPotentiometer::ccTouchEnded(CCTouch* touch, CCEvent*) {
    // The location is passed on but potentiometerEnded does not use it.
    potentiometerEnded(getTouchLocation(touch));
}

void CCControlPotentiometer::ccTouchCancelled(CCTouch* touch, CCEvent* pEvent) {
    potentiometerEnded(getTouchLocation(touch));
    CCControl::ccTouchCancelled(touch, pEvent);
}

void CCControlPotentiometer::potentiometerBegan(CCPoint) {
    setSelected(true);
    if (m_pThumbSprite) m_pThumbSprite->setColor(kPressedTint);
}

void CCControlPotentiometer::potentiometerMoved(CCPoint location) {
    if (!m_pProgressTimer) return;
    const CCPoint centre = m_pProgressTimer->getPosition();
    // Positive when the finger has gone clockwise from its previous point about the centre.
    float angle = angleInDegreesBetweenLineFromPoint_toPoint_toLineFromPoint_toPoint(centre, location, centre,
                                                                                    m_tPreviousLocation);
    // The measured angle jumps by a whole turn straight below the centre.
    if (angle > 180) {
        // Example: going from just left of straight down to just right of it gives about 179.4 -
        // (-179.4) = 358.9 degrees, brought back to about -1.1, a small counter-clockwise turn.
        angle -= 360;
    } else if (angle < -180) {
        angle += 360;
    }
    // A turn of 360 degrees covers the whole range; example: range 0..10 and 36 degrees add 1.
    // setValue holds the result to the range, so turning past an end stops there.
    setValue(m_fValue + angle / 360.0f * (m_fMaximumValue - m_fMinimumValue));
    // Stored even when the value was held at an end, so the next move measures only its own turn.
    m_tPreviousLocation = location;
}

void CCControlPotentiometer::potentiometerEnded(CCPoint) {
    if (m_pThumbSprite) m_pThumbSprite->setColor(ccWHITE);
    setSelected(false);
}

float CCControlPotentiometer::distanceBetweenPointAndPoint(CCPoint point1, CCPoint point2) {
    return ccpDistance(point1, point2);
}

float CCControlPotentiometer::angleInDegreesBetweenLineFromPoint_toPoint_toLineFromPoint_toPoint(
    CCPoint beginLineA, CCPoint endLineA, CCPoint beginLineB, CCPoint endLineB) {
    // The arguments are swapped from the usual atan2(y, x), so the angle is measured clockwise
    // from the y axis; example: a point straight right gives 90 degrees.
    const double a = std::atan2(endLineA.x - beginLineA.x, endLineA.y - beginLineA.y);
    const double b = std::atan2(endLineB.x - beginLineB.x, endLineB.y - beginLineB.y);
    return static_cast<float>((a - b) * 180.0 / kPi);
}

}  // namespace extension
}  // namespace e2d
