// CCControlHuePicker: a ring on which a knob chooses the hue. Its images live in
// the target node it was made for, not in the picker.
#pragma once

#include "gui/CCControl.h"

namespace e2d {

class CCSprite;

namespace extension {

class CCControlHuePicker : public CCControl {
public:
    CCControlHuePicker();
    // Removes its children, then releases the background and the knob.
    ~CCControlHuePicker() override;

    // Autoreleased; null when the target is null or the sheet's frames are missing.
    static CCControlHuePicker* create(CCNode* target, CCPoint pos);

    virtual float getHue() const { return m_hue; }
    // Also the percentage, and so the knob.
    virtual void setHue(float hueValue);
    virtual float getHuePercentage() const { return m_huePercentage; }
    // Also the hue; the knob goes onto the ring at that angle.
    virtual void setHuePercentage(float hueValueInPercent);
    virtual CCSprite* getBackground() const { return m_background; }
    virtual void setBackground(CCSprite* sprite);
    virtual CCSprite* getSlider() const { return m_slider; }
    virtual void setSlider(CCSprite* sprite);
    virtual CCPoint getStartPos() const { return m_startPos; }
    // The ring's images go to the target at pos.
    virtual bool initWithTargetAndPos(CCNode* target, CCPoint pos);

    // The knob half transparent while disabled.
    void setEnabled(bool enabled) override;
    bool ccTouchBegan(CCTouch* touch, CCEvent* pEvent) override;
    void ccTouchMoved(CCTouch* touch, CCEvent* pEvent) override;

protected:
    // The hue from the point's angle round the ring; sends value-changed.
    void placeSliderAt(CCPoint location);
    // Only points on the ring's band count.
    bool tryPlaceSliderAt(CCPoint location);

    float m_hue;
    float m_huePercentage;
    CCSprite* m_background;  // retained
    CCSprite* m_slider;      // retained
    CCPoint m_startPos;
};

}  // namespace extension
}  // namespace e2d
