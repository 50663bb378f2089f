// CCControlSwitch: an on/off switch. A tap toggles it; a drag slides its strip and,
// on release, the side of the middle the finger is on decides. Every change (also
// one to the same value) sends value-changed, at once, while the strip may still
// be sliding.
#pragma once

#include "gui/CCControl.h"

namespace e2d {

class CCLabelTTF;
class CCSprite;

namespace extension {

class CCControlSwitchSprite;

class CCControlSwitch : public CCControl {
public:
    CCControlSwitch();
    // Releases the switch sprite.
    ~CCControlSwitch() override;

    // Autoreleased; null when a sprite is null or init fails.
    static CCControlSwitch* create(CCSprite* maskSprite, CCSprite* onSprite, CCSprite* offSprite,
                                   CCSprite* thumbSprite);
    // The same with labels over the on and off images (either may be null).
    static CCControlSwitch* create(CCSprite* maskSprite, CCSprite* onSprite, CCSprite* offSprite,
                                   CCSprite* thumbSprite, CCLabelTTF* onLabel, CCLabelTTF* offLabel);
    bool initWithMaskSprite(CCSprite* maskSprite, CCSprite* onSprite, CCSprite* offSprite, CCSprite* thumbSprite);
    // On, the strip at its on end; the switch the size of the mask, anchored at its centre.
    bool initWithMaskSprite(CCSprite* maskSprite, CCSprite* onSprite, CCSprite* offSprite, CCSprite* thumbSprite,
                            CCLabelTTF* onLabel, CCLabelTTF* offLabel);

    // Not animated.
    void setOn(bool isOn);
    // Animated: the strip slides to its end in 0.2 s. Value-changed goes at once.
    void setOn(bool isOn, bool animated);
    bool isOn() const { return m_bOn; }
    // Whether the current (or last) touch moved.
    bool hasMoved() const { return m_bMoved; }
    CCControlSwitchSprite* getSwitchSprite() const { return m_pSwitchSprite; }

    // Stores the flag only (the state stays); the picture half transparent when disabled.
    void setEnabled(bool enabled) override;
    // The touch in the switch's node space.
    CCPoint locationFromTouch(CCTouch* touch);

    bool ccTouchBegan(CCTouch* touch, CCEvent* pEvent) override;
    void ccTouchMoved(CCTouch* touch, CCEvent* pEvent) override;
    void ccTouchEnded(CCTouch* touch, CCEvent* pEvent) override;
    // As a lift of the finger.
    void ccTouchCancelled(CCTouch* touch, CCEvent* pEvent) override;

protected:
    // The lift or cancel: the thumb white, then on by the side of the middle
    // after a drag, else toggled.
    void touchFinished(CCTouch* touch);

    CCControlSwitchSprite* m_pSwitchSprite;  // owned
    float m_fInitialTouchXPosition;
    bool m_bMoved;
    bool m_bOn;
};

}  // namespace extension
}  // namespace e2d
