// CCControlStepper: a minus and a plus side stepping a value within a range. A
// held side repeats: first after 0.45 s, then every 0.45 s, and from the twelfth
// tick (2.25 s) every 0.15 s. Every change sends value-changed.
#pragma once

#include "gui/CCControl.h"

namespace e2d {

class CCLabelTTF;
class CCSprite;

namespace extension {

typedef enum {
    kCCControlStepperPartMinus = 0,
    kCCControlStepperPartPlus = 1,
    kCCControlStepperPartNone = 2,
} CCControlStepperPart;

class CCControlStepper : public CCControl {
public:
    CCControlStepper();
    // Removes its timers, then releases the sprites and labels.
    ~CCControlStepper() override;

    // Autoreleased; null when a sprite is null or init fails.
    static CCControlStepper* create(CCSprite* minusSprite, CCSprite* plusSprite);
    // 0 in 0..100 by 1, continuous and repeating, not wrapping; a "-" and a "+"
    // label on the two sprites side by side.
    bool initWithMinusSpriteAndPlusSprite(CCSprite* minusSprite, CCSprite* plusSprite);

    // Switched on, both labels show they can step; the value is set again.
    virtual void setWraps(bool wraps);
    virtual bool getWraps() const { return m_bWraps; }
    // No check against the other end; the value is set again.
    virtual void setMinimumValue(double minimumValue);
    virtual double getMinimumValue() const { return m_dMinimumValue; }
    virtual void setMaximumValue(double maximumValue);
    virtual double getMaximumValue() const { return m_dMaximumValue; }
    virtual void setValue(double value);
    virtual double getValue() const { return m_dValue; }
    virtual void setStepValue(double stepValue) { m_dStepValue = stepValue; }
    virtual double getStepValue() const { return m_dStepValue; }
    // Past one end: the other end when wrapping, else that end. Greys the label of
    // a side at its end; sends value-changed when asked (also unchanged).
    virtual void setValueWithSendingEvent(double value, bool send);
    // Whether repeated steps send value-changed.
    virtual bool isContinuous() const { return m_bContinuous; }
    virtual void setContinuous(bool continuous) { m_bContinuous = continuous; }
    virtual bool getAutorepeat() const { return m_bAutorepeat; }
    virtual void setAutorepeat(bool autorepeat) { m_bAutorepeat = autorepeat; }
    virtual CCSprite* getMinusSprite() const { return m_pMinusSprite; }
    virtual void setMinusSprite(CCSprite* sprite);
    virtual CCSprite* getPlusSprite() const { return m_pPlusSprite; }
    virtual void setPlusSprite(CCSprite* sprite);
    virtual CCLabelTTF* getMinusLabel() const { return m_pMinusLabel; }
    virtual void setMinusLabel(CCLabelTTF* label);
    virtual CCLabelTTF* getPlusLabel() const { return m_pPlusLabel; }
    virtual void setPlusLabel(CCLabelTTF* label);
    CCControlStepperPart getTouchedPart() const { return m_eTouchedPart; }

    // Disabling ends a press in progress: no more repeats, no step on the lift.
    void setEnabled(bool enabled) override;
    // Leaving the stage ends a press in progress.
    void onExit() override;
    // The repeat tick.
    void update(float dt) override;
    bool ccTouchBegan(CCTouch* touch, CCEvent* pEvent) override;
    void ccTouchMoved(CCTouch* touch, CCEvent* pEvent) override;
    void ccTouchEnded(CCTouch* touch, CCEvent* pEvent) override;
    // Stops the repetition and the tints, without the final step of a lift.
    void ccTouchCancelled(CCTouch* touch, CCEvent* pEvent) override;

    // The side under a point of the stepper's space, if it can still step; tints it.
    void updateLayoutUsingTouchLocation(CCPoint location);
    void startAutorepeat();
    void stopAutorepeat();

protected:
    // No side touched, both sprites white.
    void releaseSides();
    // Ends a press without a step: the repeat stops, the sides go white.
    void endPress();

    CCSprite* m_pMinusSprite;    // retained
    CCSprite* m_pPlusSprite;     // retained
    CCLabelTTF* m_pMinusLabel;   // retained
    CCLabelTTF* m_pPlusLabel;    // retained
    double m_dValue;
    bool m_bContinuous;
    bool m_bAutorepeat;
    bool m_bWraps;
    double m_dMinimumValue;
    double m_dMaximumValue;
    double m_dStepValue;
    bool m_bTouchInsideFlag;
    CCControlStepperPart m_eTouchedPart;
    int m_nAutorepeatCount;
};

}  // namespace extension
}  // namespace e2d
