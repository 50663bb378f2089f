// CCControlSaturationBrightnessPicker: the disc's knob, placed from saturation and
// brightness and moved by touches within the disc.
#include "gui/CCControlSaturationBrightnessPicker.h"

#include <algorithm>
#include <cmath>

#include "sprites/CCSprite.h"
#include "sprites/ccCreate.h"

namespace e2d {
namespace extension {

// boxPos is the offset of the saturation-brightness box from the start position; boxSize is set by
// init from the background's width.
CCControlSaturationBrightnessPicker::CCControlSaturationBrightnessPicker()
    : m_saturation(0),
      m_brightness(0),
      m_background(nullptr),
      m_overlay(nullptr),
      m_shadow(nullptr),
      m_slider(nullptr),
      boxPos(35),
      boxSize(0) {}

CCControlSaturationBrightnessPicker::~CCControlSaturationBrightnessPicker() {
    // The four images are children of the target, not of the picker, so removing children does not
    // touch them; their references are let go below.
    removeAllChildrenWithCleanup(true);
    CC_SAFE_RELEASE_NULL(m_background);
    CC_SAFE_RELEASE_NULL(m_overlay);
    CC_SAFE_RELEASE_NULL(m_shadow);
    CC_SAFE_RELEASE_NULL(m_slider);
}

CCControlSaturationBrightnessPicker* CCControlSaturationBrightnessPicker::create(CCNode* target, CCPoint pos) {
    return ccCreateWith<CCControlSaturationBrightnessPicker>(
        [&](CCControlSaturationBrightnessPicker* p) { return p->initWithTargetAndPos(target, pos); });
}

bool CCControlSaturationBrightnessPicker::initWithTargetAndPos(CCNode* target, CCPoint pos) {
    if (!target || !CCControl::init()) return false;
    setTouchEnabled(true);
    const CCPoint corner(0.0f, 0.0f);
    // All four go into the target at pos: the three disc layers by their bottom-left corner, the
    // knob by its centre.
    CCSprite* sprites[] = {
        CCControlSupport::addSpriteToTarget("colourPickerBackground.png", target, pos, corner),
        CCControlSupport::addSpriteToTarget("colourPickerOverlay.png", target, pos, corner),
        CCControlSupport::addSpriteToTarget("colourPickerShadow.png", target, pos, corner),
        CCControlSupport::addSpriteToTarget("colourPicker.png", target, pos, CCPoint(0.5f, 0.5f)),
    };
    // When any image is missing, those already added are taken out of the target again, so a
    // failed init leaves the target as it was.
    if (std::find(std::begin(sprites), std::end(sprites), nullptr) != std::end(sprites)) {
        for (CCSprite* sprite : sprites) {
            if (sprite) sprite->removeFromParentAndCleanup(true);
        }
        return false;
    }
    m_background = sprites[0];
    m_overlay = sprites[1];
    m_shadow = sprites[2];
    m_slider = sprites[3];
    // Balanced by the releases in the destructor.
    for (CCSprite* sprite : sprites) sprite->retain();
    m_startPos = pos;
    boxPos = 35;
    // Example: a 200-wide background gives a box 100 wide, spanning startPos + 35 to startPos +
    // 135 on each axis.
    boxSize = static_cast<int>(m_background->getContentSize().width / 2);
    return true;
}

void CCControlSaturationBrightnessPicker::updateWithHSV(HSV hsv) {
    if (!m_background) return;
    // Full saturation and brightness, so the disc shows the pure hue.
    HSV hue = {hsv.h, 1.0, 1.0};
    m_background->setColor(CCControlSupport::colourToBytes(CCControlSupport::rgbFromHsv(hue)));
}

void CCControlSaturationBrightnessPicker::updateDraggerWithHSV(HSV hsv) {
    // Saturation 1 lies at the box's left edge and 0 at its right; brightness grows upward.
    // Example: start (0,0), boxSize 100, s 0.25, v 0.5 give (110, 85).
    const CCPoint pos(static_cast<float>(m_startPos.x + boxPos + boxSize * (1.0 - hsv.s)),
                      static_cast<float>(m_startPos.y + boxPos + boxSize * hsv.v));
    placeSliderAt(pos);
}

CCPoint CCControlSaturationBrightnessPicker::discCentre() {
    // Needs a background; both callers check it first.
    const CCSize size = m_background->boundingBox().size;
    return CCPoint(m_startPos.x + size.width * 0.5f, m_startPos.y + size.height * 0.5f);
}

void CCControlSaturationBrightnessPicker::placeSliderAt(CCPoint location) {
    if (!m_background || !m_slider) return;
    const CCPoint centre = discCentre();
    const float limit = m_background->boundingBox().size.width * 0.5f;
    const float dx = location.x - centre.x;
    const float dy = location.y - centre.y;
    const float distance = std::sqrt(dx * dx + dy * dy);
    // A point off the disc moves the knob onto its edge along the same direction; distance exceeds
    // limit here, so it is never zero. Example: limit 100, a point 200 to the right lands 100 to
    // the right.
    if (distance > limit) {
        location = CCPoint(centre.x + dx / distance * limit, centre.y + dy / distance * limit);
    }
    m_slider->setPosition(location);

    const float left = m_startPos.x + boxPos;
    const float bottom = m_startPos.y + boxPos;
    // The values come from the point held inside the box, x stopping one short of its right edge.
    // Example: boxSize 100 gives saturation from 1 down to 0.01 and brightness from 0 to 1.
    location.x = std::max(left, std::min(location.x, left + boxSize - 1));
    location.y = std::max(bottom, std::min(location.y, bottom + boxSize));
    // With no box the values stay as they were, though the knob has already moved.
    if (boxSize <= 0) return;
    m_saturation = 1.0f - std::fabs((left - location.x) / static_cast<float>(boxSize));
    m_brightness = std::fabs((bottom - location.y) / static_cast<float>(boxSize));
}

bool CCControlSaturationBrightnessPicker::tryPlaceSliderAt(CCPoint location) {
    if (!m_background) return false;
    const CCPoint centre = discCentre();
    const float dx = location.x - centre.x;
    const float dy = location.y - centre.y;
    // Points exactly on the edge count.
    if (std::sqrt(dx * dx + dy * dy) <= m_background->boundingBox().size.width * 0.5f) {
        placeSliderAt(location);
        sendActionsForControlEvents(CCControlEventValueChanged);
        return true;
    }
    return false;
}

void CCControlSaturationBrightnessPicker::setEnabled(bool enabled) {
    CCControl::setEnabled(enabled);
    if (m_slider) m_slider->setOpacity(enabled ? 255 : 128);
}

bool CCControlSaturationBrightnessPicker::ccTouchBegan(CCTouch* touch, CCEvent* pEvent) {
    if (!isEnabled() || !isVisible() || !touch) return false;
    // The touch is claimed only when it lands on the disc, so touches outside it go elsewhere.
    return tryPlaceSliderAt(getTouchLocation(touch));
}

void CCControlSaturationBrightnessPicker::ccTouchMoved(CCTouch* touch, CCEvent* pEvent) {
    // Moves off the disc are ignored and the knob stays where it last was.
    if (touch) tryPlaceSliderAt(getTouchLocation(touch));
}

}  // namespace extension
}  // namespace e2d
