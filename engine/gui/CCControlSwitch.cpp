// CCControlSwitch: the value, the tap that toggles it and the drag that slides the
// strip and decides on release.
#include "gui/CCControlSwitch.h"

#include "actions/CCActionTween.h"
#include "gui/CCControlSwitchSprite.h"
#include "labels/CCLabelTTF.h"
#include "sprites/ccCreate.h"

namespace e2d {
namespace extension {

namespace {

const ccColor3B kPressedTint = {166, 166, 166};
const float kSlideSeconds = 0.2f;
// The tag of the thumb's slide, so that a new value stops a slide still running.
const int kSlideActionTag = 0x5317;

}  // namespace

CCControlSwitch::CCControlSwitch()
    : m_pSwitchSprite(nullptr), m_fInitialTouchXPosition(0), m_bMoved(false), m_bOn(false) {}

CCControlSwitch::~CCControlSwitch() { CC_SAFE_RELEASE(m_pSwitchSprite); }

CCControlSwitch* CCControlSwitch::create(CCSprite* maskSprite, CCSprite* onSprite, CCSprite* offSprite,
                                         CCSprite* thumbSprite) {
    return create(maskSprite, onSprite, offSprite, thumbSprite, nullptr, nullptr);
}

CCControlSwitch* CCControlSwitch::create(CCSprite* maskSprite, CCSprite* onSprite, CCSprite* offSprite,
                                         CCSprite* thumbSprite, CCLabelTTF* onLabel, CCLabelTTF* offLabel) {
    return ccCreateWith<CCControlSwitch>([&](CCControlSwitch* p) {
        return p->initWithMaskSprite(maskSprite, onSprite, offSprite, thumbSprite, onLabel, offLabel);
    });
}

bool CCControlSwitch::initWithMaskSprite(CCSprite* maskSprite, CCSprite* onSprite, CCSprite* offSprite,
                                         CCSprite* thumbSprite) {
    return initWithMaskSprite(maskSprite, onSprite, offSprite, thumbSprite, nullptr, nullptr);
}

bool CCControlSwitch::initWithMaskSprite(CCSprite* maskSprite, CCSprite* onSprite, CCSprite* offSprite,
                                         CCSprite* thumbSprite, CCLabelTTF* onLabel, CCLabelTTF* offLabel) {
    // A second initialisation would leave the first picture behind.
    if (m_pSwitchSprite || !CCControl::init()) return false;
    CCControlSwitchSprite* sprite = new CCControlSwitchSprite();
    if (!sprite->initWithMaskSprite(maskSprite, onSprite, offSprite, thumbSprite, onLabel, offLabel)) {
        sprite->release();
        return false;
    }
    setTouchEnabled(true);
    m_bOn = true;
    m_pSwitchSprite = sprite;
    const CCSize size = sprite->getContentSize();
    sprite->setPosition(CCPoint(size.width / 2, size.height / 2));
    addChild(sprite);
    ignoreAnchorPointForPosition(false);
    setAnchorPoint(CCPoint(0.5f, 0.5f));
    setContentSize(size);
    return true;
}

void CCControlSwitch::setOn(bool isOn) { setOn(isOn, false); }

void CCControlSwitch::setOn(bool isOn, bool animated) {
    // Without its picture a switch has no state to show: the call is ignored.
    if (!m_pSwitchSprite) return;
    m_bOn = isOn;
    // A slide still running would carry the thumb to the value it was started for.
    m_pSwitchSprite->stopActionByTag(kSlideActionTag);
    // The strip rendered again, so that the slide shows what its parts (a label's
    // text, say) are now; the slide itself only moves over it.
    m_pSwitchSprite->needsLayout();
    const float to = isOn ? m_pSwitchSprite->getOnPosition() : m_pSwitchSprite->getOffPosition();
    if (animated) {
        CCAction* slide =
            CCActionTween::create(kSlideSeconds, "sliderXPosition", m_pSwitchSprite->getSliderXPosition(), to);
        slide->setTag(kSlideActionTag);
        m_pSwitchSprite->runAction(slide);
    } else {
        m_pSwitchSprite->setSliderXPosition(to);
    }
    sendActionsForControlEvents(CCControlEventValueChanged);
}

void CCControlSwitch::setEnabled(bool enabled) {
    m_bEnabled = enabled;
    if (m_pSwitchSprite) m_pSwitchSprite->setOpacity(enabled ? 255 : 128);
}

CCPoint CCControlSwitch::locationFromTouch(CCTouch* touch) { return getTouchLocation(touch); }

bool CCControlSwitch::ccTouchBegan(CCTouch* touch, CCEvent*) {
    if (!m_pSwitchSprite || !isTouchInside(touch) || !isEnabled() || !isVisible()) return false;
    m_bMoved = false;
    m_fInitialTouchXPosition = locationFromTouch(touch).x - m_pSwitchSprite->getSliderXPosition();
    m_pSwitchSprite->getThumbSprite()->setColor(kPressedTint);
    m_pSwitchSprite->needsLayout();
    return true;
}

void CCControlSwitch::ccTouchMoved(CCTouch* touch, CCEvent*) {
    if (!m_pSwitchSprite || !touch) return;
    m_bMoved = true;
    m_pSwitchSprite->setSliderXPosition(locationFromTouch(touch).x - m_fInitialTouchXPosition);
}

void CCControlSwitch::ccTouchEnded(CCTouch* touch, CCEvent*) { touchFinished(touch); }

void CCControlSwitch::ccTouchCancelled(CCTouch* touch, CCEvent*) { touchFinished(touch); }

void CCControlSwitch::touchFinished(CCTouch* touch) {
    if (!m_pSwitchSprite) return;
    m_pSwitchSprite->getThumbSprite()->setColor(ccWHITE);
    if (m_bMoved && touch) {
        setOn(!(locationFromTouch(touch).x < m_pSwitchSprite->getContentSize().width / 2), true);
    } else {
        setOn(!m_bOn, true);
    }
}

}  // namespace extension
}  // namespace e2d
