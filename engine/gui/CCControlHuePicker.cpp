// CCControlHuePicker: the hue ring's knob, placed from the hue and moved by touches.
#include "gui/CCControlHuePicker.h"

#include <cmath>

#include "gui/CCControlUtils.h"
#include "sprites/CCSprite.h"
#include "sprites/ccCreate.h"

namespace e2d {
namespace extension {

namespace {

const double kPi = 3.14159265358979323846;

// The ring's band, measured from (-10, 0) in the picker's space.
const float kRingInner = 59.0f;
const float kRingOuter = 80.0f;
const float kRingCentreX = -10.0f;
// The knob runs this far inside the ring image's edge.
const float kSliderInset = 15.0f;

}  // namespace

// Zero hue with no sprites; initWithTargetAndPos must run before the knob can move.
CCControlHuePicker::CCControlHuePicker()
    : m_hue(0), m_huePercentage(0), m_background(nullptr), m_slider(nullptr) {}

CCControlHuePicker::~CCControlHuePicker() {
    removeAllChildrenWithCleanup(true);
    CC_SAFE_RELEASE(m_background);
    CC_SAFE_RELEASE(m_slider);
}

CCControlHuePicker* CCControlHuePicker::create(CCNode* target, CCPoint pos) {
    return ccCreateWith<CCControlHuePicker>([&](CCControlHuePicker* p) { return p->initWithTargetAndPos(target, pos); });
}

// The sprites are added to target, not to this picker, so a null target fails. Both sprites are
// placed at pos.
bool CCControlHuePicker::initWithTargetAndPos(CCNode* target, CCPoint pos) {
    if (!target || !CCControl::init()) return false;
    setTouchEnabled(true);
    CCSprite* background =
        CCControlSupport::addSpriteToTarget("huePickerBackground.png", target, pos, CCPoint(0.0f, 0.0f));
    CCSprite* slider = CCControlSupport::addSpriteToTarget("colourPicker.png", target, pos, CCPoint(0.5f, 0.5f));
    // When one sprite fails, the other is removed from target so no orphan is left.
    if (!background || !slider) {
        if (background) background->removeFromParentAndCleanup(true);
        if (slider) slider->removeFromParentAndCleanup(true);
        return false;
    }
    setBackground(background);
    setSlider(slider);
    // The background is anchored at its bottom-left, so this puts the knob at the middle of its
    // left edge, the direction of hue 0.
    m_slider->setPosition(CCPoint(pos.x, pos.y + m_background->boundingBox().size.height * 0.5f));
    m_startPos = pos;
    m_hue = 0.0f;
    m_huePercentage = 0.0f;
    return true;
}

void CCControlHuePicker::setBackground(CCSprite* sprite) {
    if (sprite == m_background) return;
    CC_SAFE_RETAIN(sprite);
    CC_SAFE_RELEASE(m_background);
    m_background = sprite;
}

void CCControlHuePicker::setSlider(CCSprite* sprite) {
    if (sprite == m_slider) return;
    CC_SAFE_RETAIN(sprite);
    CC_SAFE_RELEASE(m_slider);
    m_slider = sprite;
}

// Goes through setHuePercentage, which recomputes m_hue from the percentage.
void CCControlHuePicker::setHue(float hueValue) {
    m_hue = hueValue;
    setHuePercentage(m_hue / 360.0f);
}

// Percentage 0 maps to -180 degrees (left of centre) and 0.5 to 0 degrees (right). With a 160-wide
// background the radius is 80 - 15 = 65, so 0.25 puts the knob 65 below the centre.
void CCControlHuePicker::setHuePercentage(float hueValueInPercent) {
    m_huePercentage = hueValueInPercent;
    m_hue = m_huePercentage * 360.0f;
    if (!m_background || !m_slider) return;
    const CCRect box = m_background->boundingBox();
    const CCPoint centre(m_startPos.x + box.size.width * 0.5f, m_startPos.y + box.size.height * 0.5f);
    const float radius = box.size.width * 0.5f - kSliderInset;
    const double angle = (m_huePercentage * 360.0 - 180.0) * kPi / 180.0;
    m_slider->setPosition(CCPoint(centre.x + radius * static_cast<float>(std::cos(angle)),
                                  centre.y + radius * static_cast<float>(std::sin(angle))));
}

void CCControlHuePicker::setEnabled(bool enabled) {
    CCControl::setEnabled(enabled);
    if (m_slider) m_slider->setOpacity(enabled ? 255 : 128);
}

// atan2 gives -180..180 degrees, shifted to hue 0..360; a touch straight right of the centre gives
// 180. Only touches fire ValueChanged, setHue does not.
void CCControlHuePicker::placeSliderAt(CCPoint location) {
    if (!m_background) return;
    const CCRect box = m_background->boundingBox();
    const CCPoint centre(m_startPos.x + box.size.width * 0.5f, m_startPos.y + box.size.height * 0.5f);
    const double angle = std::atan2(location.y - centre.y, location.x - centre.x);
    setHue(static_cast<float>(angle * 180.0 / kPi + 180.0));
    sendActionsForControlEvents(CCControlEventValueChanged);
}

// The band is measured from the fixed point (-10, 0), not from the centre worked out from the
// background box. Bounds are exclusive.
bool CCControlHuePicker::tryPlaceSliderAt(CCPoint location) {
    const double dx = location.x - kRingCentreX;
    const double distance = std::sqrt(dx * dx + static_cast<double>(location.y) * location.y);
    if (distance > kRingInner && distance < kRingOuter) {
        placeSliderAt(location);
        return true;
    }
    return false;
}

// Claims the touch only inside the band; a touch that is not claimed gets no moves.
bool CCControlHuePicker::ccTouchBegan(CCTouch* touch, CCEvent* pEvent) {
    if (!isEnabled() || !isVisible() || !touch) return false;
    return tryPlaceSliderAt(getTouchLocation(touch));
}

// Moves outside the band leave the knob where it is.
void CCControlHuePicker::ccTouchMoved(CCTouch* touch, CCEvent* pEvent) {
    if (touch) tryPlaceSliderAt(getTouchLocation(touch));
}

}  // namespace extension
}  // namespace e2d
