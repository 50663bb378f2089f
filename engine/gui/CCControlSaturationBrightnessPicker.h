// CCControlSaturationBrightnessPicker: a disc in which a knob chooses saturation
// (across) and brightness (up). Its four images live in the target node.
#pragma once

#include "gui/CCControl.h"
#include "gui/CCControlUtils.h"

namespace e2d {

class CCSprite;

namespace extension {

class CCControlSaturationBrightnessPicker : public CCControl {
public:
    CCControlSaturationBrightnessPicker();
    // Removes its children and lets go of the four images.
    ~CCControlSaturationBrightnessPicker() override;

    // Autoreleased; null when the target is null or the sheet's frames are missing.
    static CCControlSaturationBrightnessPicker* create(CCNode* target, CCPoint pos);

    virtual float getSaturation() const { return m_saturation; }
    virtual float getBrightness() const { return m_brightness; }
    virtual CCSprite* getBackground() const { return m_background; }
    virtual CCSprite* getOverlay() const { return m_overlay; }
    virtual CCSprite* getShadow() const { return m_shadow; }
    virtual CCSprite* getSlider() const { return m_slider; }
    virtual CCPoint getStartPos() const { return m_startPos; }
    virtual bool initWithTargetAndPos(CCNode* target, CCPoint pos);
    // Tints the disc with the pure hue.
    virtual void updateWithHSV(HSV hsv);
    // Puts the knob where the saturation and brightness say.
    virtual void updateDraggerWithHSV(HSV hsv);

    void setEnabled(bool enabled) override;
    bool ccTouchBegan(CCTouch* touch, CCEvent* pEvent) override;
    void ccTouchMoved(CCTouch* touch, CCEvent* pEvent) override;

protected:
    // The knob stays on the disc; the values follow the point clamped to the box.
    void placeSliderAt(CCPoint location);
    // Only points on the disc count; sends value-changed.
    bool tryPlaceSliderAt(CCPoint location);
    CCPoint discCentre();

    float m_saturation;
    float m_brightness;
    // These four are children of the target; the picker keeps a reference to each
    // so that a target gone first leaves nothing dangling.
    CCSprite* m_background;
    CCSprite* m_overlay;
    CCSprite* m_shadow;
    CCSprite* m_slider;
    CCPoint m_startPos;
    int boxPos;
    int boxSize;
};

}  // namespace extension
}  // namespace e2d
