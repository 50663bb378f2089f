// CCControlSlider: the slider's sprites, its value within the allowed range and the
// thumb dragged along the track.
#include "gui/CCControlSlider.h"

#include "gui/CCControlUtils.h"
#include "gui/ccRetained.h"
#include "input/CCTouch.h"
#include "sprites/CCSprite.h"
#include "sprites/ccCreate.h"

namespace e2d {
namespace extension {

namespace {

// Grey tint put on the thumb while it is dragged; sliderEnded sets it back to white.
const ccColor3B kPressedTint = {166, 166, 166};

}  // namespace

CCControlSlider::CCControlSlider()
    : m_value(0),
      m_minimumValue(0),
      m_maximumValue(0),
      m_minimumAllowedValue(0),
      m_maximumAllowedValue(0),
      m_thumbSprite(nullptr),
      m_progressSprite(nullptr),
      m_backgroundSprite(nullptr) {}

CCControlSlider::~CCControlSlider() {
    CC_SAFE_RELEASE(m_thumbSprite);
    CC_SAFE_RELEASE(m_progressSprite);
    CC_SAFE_RELEASE(m_backgroundSprite);
}

CCControlSlider* CCControlSlider::create(const char* bgFile, const char* progressFile, const char* thumbFile) {
    if (!bgFile || !progressFile || !thumbFile) return nullptr;
    // A file that fails to load gives a null sprite, which initWithSprites rejects.
    return create(CCSprite::create(bgFile), CCSprite::create(progressFile), CCSprite::create(thumbFile));
}

CCControlSlider* CCControlSlider::create(CCSprite* backgroundSprite, CCSprite* progressSprite,
                                         CCSprite* thumbSprite) {
    return ccCreateWith<CCControlSlider>(
        [&](CCControlSlider* p) { return p->initWithSprites(backgroundSprite, progressSprite, thumbSprite); });
}

bool CCControlSlider::initWithSprites(CCSprite* backgroundSprite, CCSprite* progressSprite, CCSprite* thumbSprite) {
    if (!backgroundSprite || !progressSprite || !thumbSprite || !CCControl::init()) return false;
    // Positions then place the slider by its anchor point rather than its corner.
    ignoreAnchorPointForPosition(false);
    setTouchEnabled(true);
    setBackgroundSprite(backgroundSprite);
    setProgressSprite(progressSprite);
    setThumbSprite(thumbSprite);

    // The content size covers both track and thumb, so a thumb taller than the track raises the
    // height, and every child is centred vertically on it.
    const CCRect box = CCControlSupport::rectUnion(backgroundSprite->boundingBox(), thumbSprite->boundingBox());
    setContentSize(box.size);
    const float height = box.size.height;
    backgroundSprite->setAnchorPoint(CCPoint(0.5f, 0.5f));
    backgroundSprite->setPosition(CCPoint(box.size.width / 2, height / 2));
    addChild(backgroundSprite);
    // Anchored at its left middle, so cutting its texture width in needsLayout shortens it from
    // the right.
    progressSprite->setAnchorPoint(CCPoint(0.0f, 0.5f));
    progressSprite->setPosition(CCPoint(0.0f, height / 2));
    addChild(progressSprite);
    thumbSprite->setPosition(CCPoint(0.0f, height / 2));
    addChild(thumbSprite);

    m_minimumValue = 0.0f;
    m_maximumValue = 1.0f;
    m_minimumAllowedValue = 0.0f;
    m_maximumAllowedValue = 1.0f;
    // Lays the thumb out and sends a value-changed event during init.
    setValue(0.0f);
    return true;
}

void CCControlSlider::setThumbSprite(CCSprite* sprite) { ccReplaceRetained(m_thumbSprite, sprite); }
void CCControlSlider::setProgressSprite(CCSprite* sprite) { ccReplaceRetained(m_progressSprite, sprite); }
void CCControlSlider::setBackgroundSprite(CCSprite* sprite) { ccReplaceRetained(m_backgroundSprite, sprite); }

void CCControlSlider::setBackgroundSpriteVisible(bool visible) {
    if (m_backgroundSprite) m_backgroundSprite->setVisible(visible);
}
void CCControlSlider::setProgressSpriteVisible(bool visible) {
    if (m_progressSprite) m_progressSprite->setVisible(visible);
}
void CCControlSlider::setThumbSpriteVisible(bool visible) {
    if (m_thumbSprite) m_thumbSprite->setVisible(visible);
}

void CCControlSlider::setEnabled(bool enabled) {
    CCControl::setEnabled(enabled);
    // 128 is half of full opacity.
    if (m_thumbSprite) m_thumbSprite->setOpacity(enabled ? 255 : 128);
}

void CCControlSlider::setValue(float value) {
    if (value < m_minimumValue) value = m_minimumValue;
    if (value > m_maximumValue) value = m_maximumValue;
    m_value = value;
    // Laid out before the event is sent, so listeners see the thumb already in place.
    needsLayout();
    sendActionsForControlEvents(CCControlEventValueChanged);
}

void CCControlSlider::setMinimumValue(float minimumValue) {
    m_minimumValue = minimumValue;
    m_minimumAllowedValue = minimumValue;
    // Example: maximum 1, new minimum 2 pushes the maximum to 3; the current value is then held to
    // the new range and sent again.
    if (m_minimumValue >= m_maximumValue) m_maximumValue = m_minimumValue + 1.0f;
    setValue(m_value);
}

void CCControlSlider::setMaximumValue(float maximumValue) {
    m_maximumValue = maximumValue;
    m_maximumAllowedValue = maximumValue;
    if (m_maximumValue <= m_minimumValue) m_minimumValue = m_maximumValue - 1.0f;
    setValue(m_value);
}

void CCControlSlider::needsLayout() {
    if (!m_thumbSprite || !m_backgroundSprite || !m_progressSprite) return;
    // Example: range 0..10, value 2.5, track 200 wide put the thumb at x 50 and cut the bar to 50
    // wide.
    const float ratio = (m_value - m_minimumValue) / (m_maximumValue - m_minimumValue);
    CCPoint pos = m_thumbSprite->getPosition();
    pos.x = ratio * m_backgroundSprite->getContentSize().width;
    m_thumbSprite->setPosition(pos);

    CCRect rect = m_progressSprite->getTextureRect();
    rect.size.width = pos.x;
    // The rectangle keeps its rotation flag, and the sprite's size follows the cut width.
    m_progressSprite->setTextureRect(rect, m_progressSprite->isTextureRectRotated(), rect.size);
}

bool CCControlSlider::isTouchInside(CCTouch* touch) {
    if (!touch || !m_thumbSprite) return false;
    CCPoint location = touch->getLocation();
    // Taken into the parent's space because boundingBox is in that space.
    if (getParent()) location = getParent()->convertToNodeSpace(location);
    CCRect box = boundingBox();
    const float thumbWidth = m_thumbSprite->getContentSize().width;
    // Example: a box from x 0 to 200 with a 20-wide thumb accepts x from -10 to 210.
    box.origin.x -= thumbWidth / 2;
    box.size.width += thumbWidth;
    return box.containsPoint(location);
}

CCPoint CCControlSlider::locationFromTouch(CCTouch* touch) {
    // Only x is held to the track, from 0 to its width; y is left as touched.
    CCPoint location = getTouchLocation(touch);
    const float width = m_backgroundSprite ? m_backgroundSprite->getContentSize().width : 0.0f;
    if (location.x < 0) {
        location.x = 0;
    } else if (location.x > width) {
        location.x = width;
    }
    return location;
}

float CCControlSlider::valueForLocation(CCPoint location) {
    const float width = m_backgroundSprite ? m_backgroundSprite->getContentSize().width : 0.0f;
    // A track with no width gives the minimum.
    float value = width > 0 ? m_minimumValue + location.x / width * (m_maximumValue - m_minimumValue)
                            : m_minimumValue;
    // The minimum allowed is checked last, so it wins if the allowed range is set inverted.
    if (value > m_maximumAllowedValue) value = m_maximumAllowedValue;
    if (value < m_minimumAllowedValue) value = m_minimumAllowedValue;
    return value;
}

void CCControlSlider::sliderBegan(CCPoint location) {
    setSelected(true);
    if (m_thumbSprite) m_thumbSprite->setColor(kPressedTint);
    // The value follows the touch at once, so a tap on the track jumps the thumb there.
    setValue(valueForLocation(location));
}

void CCControlSlider::sliderMoved(CCPoint location) { setValue(valueForLocation(location)); }

// The thumb may have been taken away during the drag: the value then stays.
void CCControlSlider::sliderEnded(CCPoint) {
    // Only a drag in progress takes its final value from where the thumb stands, held again to the
    // allowed range.
    if (isSelected() && m_thumbSprite) setValue(valueForLocation(m_thumbSprite->getPosition()));
    if (m_thumbSprite) m_thumbSprite->setColor(ccWHITE);
    setSelected(false);
}

bool CCControlSlider::ccTouchBegan(CCTouch* touch, CCEvent*) {
    if (!isTouchInside(touch) || !isEnabled() || !isVisible()) return false;
    sliderBegan(locationFromTouch(touch));
    return true;
}

void CCControlSlider::ccTouchMoved(CCTouch* touch, CCEvent*) {
    if (touch) sliderMoved(locationFromTouch(touch));
}

// The touch's position is not needed: the end value comes from the thumb.
void CCControlSlider::ccTouchEnded(CCTouch*, CCEvent*) { sliderEnded(CCPointZero); }

void CCControlSlider::ccTouchCancelled(CCTouch* touch, CCEvent* pEvent) {
    sliderEnded(CCPointZero);
    // The drag is ended before the base class handles the cancel.
    CCControl::ccTouchCancelled(touch, pEvent);
}

}  // namespace extension
}  // namespace e2d
