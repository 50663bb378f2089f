// CCControlStepper: the minus and plus sides, the value stepped within its range and
// the repeat of a held side.
#include "gui/CCControlStepper.h"

#include "director/CCScheduler.h"
#include "gui/CCControlUtils.h"
#include "gui/ccRetained.h"
#include "labels/CCLabelTTF.h"
#include "sprites/CCSprite.h"
#include "sprites/ccCreate.h"

namespace e2d {
namespace extension {

namespace {

// Tint of a sprite while its side is held; releaseSides and the lift set both sprites back to
// white.
const ccColor3B kPressedTint = {166, 166, 166};
// kCannotStep greys the sign of a side that sits at its end of the range, unless wrapping;
// kCanStep marks a side that can still step.
const ccColor3B kCannotStep = {147, 147, 147};
const ccColor3B kCanStep = {55, 55, 55};
const char* const kLabelFont = "CourierNewPSMT";
const float kLabelFontSize = 40;
// Passed to the scheduler as the delay and interval of the repeat; while only every third tick
// steps, three 0.15 s intervals put the early steps 0.45 s apart.
const float kAutorepeatDelay = 0.45f;
const float kAutorepeatInterval = 0.15f;
// Ticks below this count step only every third one.
const int kAutorepeatSlowTicks = 12;

// A label of the sign centred on the sprite, as its child; null when none can be made.
CCLabelTTF* SignLabel(const char* sign, CCSprite* sprite, const ccColor3B& colour) {
    CCLabelTTF* label = CCLabelTTF::create(sign, kLabelFont, kLabelFontSize);
    // When the label cannot be created, the sprite gets no child and the caller receives null.
    if (!label) return nullptr;
    label->setColor(colour);
    const CCSize size = sprite->getContentSize();
    // Centred in the sprite's own space, because the label becomes its child and moves with it.
    label->setPosition(CCPoint(size.width / 2, size.height / 2));
    sprite->addChild(label);
    return label;
}

}  // namespace

// Null parts let the destructor's releases do nothing when init never ran or failed early.
CCControlStepper::CCControlStepper()
    : m_pMinusSprite(nullptr),
      m_pPlusSprite(nullptr),
      m_pMinusLabel(nullptr),
      m_pPlusLabel(nullptr),
      m_dValue(0),
      m_bContinuous(false),
      m_bAutorepeat(false),
      m_bWraps(false),
      m_dMinimumValue(0),
      m_dMaximumValue(100),
      m_dStepValue(1),
      m_bTouchInsideFlag(false),
      m_eTouchedPart(kCCControlStepperPartNone),
      m_nAutorepeatCount(0) {}

CCControlStepper::~CCControlStepper() {
    // The repeat timer is removed before anything is released, so no tick can step a stepper that
    // is being destroyed.
    unscheduleAllTimers();
    CC_SAFE_RELEASE(m_pMinusSprite);
    CC_SAFE_RELEASE(m_pPlusSprite);
    CC_SAFE_RELEASE(m_pMinusLabel);
    CC_SAFE_RELEASE(m_pPlusLabel);
}

CCControlStepper* CCControlStepper::create(CCSprite* minusSprite, CCSprite* plusSprite) {
    return ccCreateWith<CCControlStepper>(
        [&](CCControlStepper* p) { return p->initWithMinusSpriteAndPlusSprite(minusSprite, plusSprite); });
}

bool CCControlStepper::initWithMinusSpriteAndPlusSprite(CCSprite* minusSprite, CCSprite* plusSprite) {
    // Both sprites are required, and CCControl::init runs before any state is set.
    if (!minusSprite || !plusSprite || !CCControl::init()) return false;
    setTouchEnabled(true);
    // These repeat the constructor's values, except continuous and autorepeat, which start on for
    // a stepper built from sprites.
    m_bContinuous = true;
    m_bAutorepeat = true;
    m_bWraps = false;
    m_dMinimumValue = 0;
    m_dMaximumValue = 100;
    m_dValue = 0;
    m_dStepValue = 1;
    ignoreAnchorPointForPosition(false);

    // Both sizes are read before either sprite is placed, because the plus sprite sits right after
    // the minus one. For example, minus 40 wide and plus 50 wide put the plus centre at 40 + 25 =
    // 65 and make the control 90 wide.
    const CCSize minusSize = minusSprite->getContentSize();
    const CCSize plusSize = plusSprite->getContentSize();
    setMinusSprite(minusSprite);
    minusSprite->setPosition(CCPoint(minusSize.width / 2, minusSize.height / 2));
    addChild(minusSprite);
    // The minus sign starts grey because the value 0 equals the minimum; the plus sign starts
    // dark.
    setMinusLabel(SignLabel("-", minusSprite, kCannotStep));

    setPlusSprite(plusSprite);
    plusSprite->setPosition(CCPoint(minusSize.width + plusSize.width / 2, minusSize.height / 2));
    addChild(plusSprite);
    setPlusLabel(SignLabel("+", plusSprite, kCanStep));
    // A label that could not be made fails init; the sprites are already children and retained,
    // and the destructor releases them.
    if (!m_pMinusLabel || !m_pPlusLabel) return false;

    // The height comes from the union of both bounding boxes, so the taller sprite sets it.
    const CCRect box = CCControlSupport::rectUnion(minusSprite->boundingBox(), plusSprite->boundingBox());
    setContentSize(CCSize(minusSize.width + plusSize.width, box.size.height));
    return true;
}

void CCControlStepper::setMinusSprite(CCSprite* sprite) { ccReplaceRetained(m_pMinusSprite, sprite); }
void CCControlStepper::setPlusSprite(CCSprite* sprite) { ccReplaceRetained(m_pPlusSprite, sprite); }
void CCControlStepper::setMinusLabel(CCLabelTTF* label) { ccReplaceRetained(m_pMinusLabel, label); }
void CCControlStepper::setPlusLabel(CCLabelTTF* label) { ccReplaceRetained(m_pPlusLabel, label); }

void CCControlStepper::setWraps(bool wraps) {
    m_bWraps = wraps;
    // Turning wrapping on recolours both signs here, because setValueWithSendingEvent leaves the
    // colours alone while wrapping; turning it off lets that call grey the side at its end.
    if (m_bWraps) {
        if (m_pMinusLabel) m_pMinusLabel->setColor(kCanStep);
        if (m_pPlusLabel) m_pPlusLabel->setColor(kCanStep);
    }
    setValue(m_dValue);
}

void CCControlStepper::setMinimumValue(double minimumValue) {
    // The current value is clamped or wrapped again under the new limit, and value-changed is sent
    // even if the value stays the same.
    m_dMinimumValue = minimumValue;
    setValue(m_dValue);
}

void CCControlStepper::setMaximumValue(double maximumValue) {
    // For example, value 50 with the maximum set to 40 becomes 40, or becomes the minimum when
    // wrapping.
    m_dMaximumValue = maximumValue;
    setValue(m_dValue);
}

void CCControlStepper::setValue(double value) { setValueWithSendingEvent(value, true); }

void CCControlStepper::setValueWithSendingEvent(double value, bool send) {
    // Wrapping jumps to the opposite end rather than by the overshoot: with 0..100, 101 becomes 0
    // and -1 becomes 100.
    if (value < m_dMinimumValue) {
        value = m_bWraps ? m_dMaximumValue : m_dMinimumValue;
    } else if (value > m_dMaximumValue) {
        value = m_bWraps ? m_dMinimumValue : m_dMaximumValue;
    }
    m_dValue = value;
    if (!m_bWraps) {
        // The end test is exact equality, which clamping guarantees for a value pushed past a
        // limit; a step that lands just short of a limit leaves its sign dark.
        if (m_pMinusLabel) m_pMinusLabel->setColor(value == m_dMinimumValue ? kCannotStep : kCanStep);
        if (m_pPlusLabel) m_pPlusLabel->setColor(value == m_dMaximumValue ? kCannotStep : kCanStep);
    }
    if (send) sendActionsForControlEvents(CCControlEventValueChanged);
}

void CCControlStepper::startAutorepeat() {
    // Starts at -1 so that the first tick's increment makes 0, a multiple of 3, and that tick
    // steps.
    m_nAutorepeatCount = -1;
    scheduleSelector(schedule_selector(CCControlStepper::update), kAutorepeatInterval, kCCRepeatForever,
                     kAutorepeatDelay);
}

void CCControlStepper::stopAutorepeat() { unscheduleSelector(schedule_selector(CCControlStepper::update)); }

void CCControlStepper::update(float) {
    ++m_nAutorepeatCount;
    // Before count 12 only counts 0, 3, 6 and 9 step; from 12 on, every tick steps. A touched part
    // of None makes the ticks change nothing.
    if (m_nAutorepeatCount < kAutorepeatSlowTicks && m_nAutorepeatCount % 3 != 0) return;
    if (m_eTouchedPart == kCCControlStepperPartMinus) {
        // Repeated steps send value-changed only when continuous; the value changes either way.
        setValueWithSendingEvent(m_dValue - m_dStepValue, m_bContinuous);
    } else if (m_eTouchedPart == kCCControlStepperPartPlus) {
        setValueWithSendingEvent(m_dValue + m_dStepValue, m_bContinuous);
    }
}

void CCControlStepper::releaseSides() {
    m_eTouchedPart = kCCControlStepperPartNone;
    if (m_pMinusSprite) m_pMinusSprite->setColor(ccWHITE);
    if (m_pPlusSprite) m_pPlusSprite->setColor(ccWHITE);
}

void CCControlStepper::endPress() {
    // The autorepeat timer may be the last holder of the stepper.
    CCObjectHold hold(this);
    // Stopped first, so no tick steps while the sides are being released.
    stopAutorepeat();
    m_bTouchInsideFlag = false;
    releaseSides();
}

void CCControlStepper::setEnabled(bool enabled) {
    CCControl::setEnabled(enabled);
    // Enabling only updates the base flag; disabling also ends a press in progress.
    if (!enabled) endPress();
}

void CCControlStepper::onExit() {
    // The autorepeat timer may be the last holder of the stepper.
    CCObjectHold hold(this);
    // The press is ended before the base leaves the stage.
    endPress();
    CCControl::onExit();
}

void CCControlStepper::updateLayoutUsingTouchLocation(CCPoint location) {
    const float minusWidth = m_pMinusSprite ? m_pMinusSprite->getContentSize().width : 0.0f;
    // The minus side is the area left of the minus sprite's width, and it counts only while the
    // value is above the minimum, even when wrapping. For example, value 0, minimum 0 and a touch
    // at x 10 with minus width 40 match neither branch, so both sides are released.
    if (location.x < minusWidth && m_dValue > m_dMinimumValue) {
        m_eTouchedPart = kCCControlStepperPartMinus;
        if (m_pMinusSprite) m_pMinusSprite->setColor(kPressedTint);
        if (m_pPlusSprite) m_pPlusSprite->setColor(ccWHITE);
    } else if (location.x >= minusWidth && m_dValue < m_dMaximumValue) {
        m_eTouchedPart = kCCControlStepperPartPlus;
        if (m_pMinusSprite) m_pMinusSprite->setColor(ccWHITE);
        if (m_pPlusSprite) m_pPlusSprite->setColor(kPressedTint);
    } else {
        releaseSides();
    }
}

bool CCControlStepper::ccTouchBegan(CCTouch* touch, CCEvent*) {
    // Returning false declines the touch, so a missed, disabled or hidden stepper gets no moves
    // and no lift.
    if (!isTouchInside(touch) || !isEnabled() || !isVisible()) return false;
    updateLayoutUsingTouchLocation(getTouchLocation(touch));
    m_bTouchInsideFlag = true;
    // The repeat starts even when no side was matched; its ticks then step nothing.
    if (m_bAutorepeat) startAutorepeat();
    return true;
}

void CCControlStepper::ccTouchMoved(CCTouch* touch, CCEvent*) {
    // A press ended by disabling stays ended while the finger is still down.
    if (!isEnabled()) return;
    if (isTouchInside(touch)) {
        updateLayoutUsingTouchLocation(getTouchLocation(touch));
        // Re-entering restarts the repeat from its slow phase, because startAutorepeat resets the
        // count.
        if (!m_bTouchInsideFlag) {
            m_bTouchInsideFlag = true;
            if (m_bAutorepeat) startAutorepeat();
        }
    } else {
        m_bTouchInsideFlag = false;
        releaseSides();
        if (m_bAutorepeat) stopAutorepeat();
    }
}

void CCControlStepper::ccTouchEnded(CCTouch* touch, CCEvent*) {
    // The autorepeat timer may be the last holder of the stepper.
    CCObjectHold hold(this);
    if (m_pMinusSprite) m_pMinusSprite->setColor(ccWHITE);
    if (m_pPlusSprite) m_pPlusSprite->setColor(ccWHITE);
    if (m_bAutorepeat) stopAutorepeat();
    // The lift steps once by the side under the finger, whether or not the press tinted it.
    // setValue clamps or wraps the result, so a tap on plus at the maximum keeps the maximum yet
    // still sends value-changed.
    if (isEnabled() && isTouchInside(touch)) {
        const float minusWidth = m_pMinusSprite ? m_pMinusSprite->getContentSize().width : 0.0f;
        setValue(getTouchLocation(touch).x < minusWidth ? m_dValue - m_dStepValue : m_dValue + m_dStepValue);
    }
}

// A cancel ends the press as a lift does, the lift's step included, so a held
// side never goes on stepping after the touch is gone.
void CCControlStepper::ccTouchCancelled(CCTouch* touch, CCEvent* pEvent) {
    // Stopped here as well, because ccTouchEnded stops the repeat only when autorepeat is on.
    stopAutorepeat();
    ccTouchEnded(touch, pEvent);
    // ccTouchEnded leaves the inside flag and the touched part as they were, so they are cleared
    // here.
    m_bTouchInsideFlag = false;
    releaseSides();
    CCControl::ccTouchCancelled(touch, pEvent);
}

}  // namespace extension
}  // namespace e2d
