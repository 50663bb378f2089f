// CCControlSlider: a horizontal slider of three sprites: the track, a progress bar
// filling it from the left up to the thumb, and the thumb a finger drags. Drags
// map the thumb's x onto the value range, held within the allowed range.
#pragma once

#include "gui/CCControl.h"

namespace e2d {

class CCSprite;

namespace extension {

class CCControlSlider : public CCControl {
public:
    CCControlSlider();
    // Releases the three sprites.
    ~CCControlSlider() override;

    // Sprites of the three image files; null when one is missing.
    static CCControlSlider* create(const char* bgFile, const char* progressFile, const char* thumbFile);
    // Autoreleased; null when a sprite is null or init fails.
    static CCControlSlider* create(CCSprite* backgroundSprite, CCSprite* progressSprite, CCSprite* thumbSprite);

    virtual float getValue() const { return m_value; }
    // Held within the value range; lays out and sends value-changed (also unchanged).
    virtual void setValue(float value);
    virtual float getMinimumValue() const { return m_minimumValue; }
    // Also the minimum allowed; a minimum not below the maximum pushes it to minimum + 1.
    virtual void setMinimumValue(float minimumValue);
    virtual float getMaximumValue() const { return m_maximumValue; }
    // Also the maximum allowed; a maximum not above the minimum pulls it to maximum - 1.
    virtual void setMaximumValue(float maximumValue);
    virtual float getMinimumAllowedValue() const { return m_minimumAllowedValue; }
    // The lowest value a drag can give (setValue is not held to it).
    virtual void setMinimumAllowedValue(float value) { m_minimumAllowedValue = value; }
    virtual float getMaximumAllowedValue() const { return m_maximumAllowedValue; }
    // The highest value a drag can give (setValue is not held to it).
    virtual void setMaximumAllowedValue(float value) { m_maximumAllowedValue = value; }
    virtual CCSprite* getThumbSprite() const { return m_thumbSprite; }
    virtual void setThumbSprite(CCSprite* sprite);
    virtual CCSprite* getProgressSprite() const { return m_progressSprite; }
    virtual void setProgressSprite(CCSprite* sprite);
    virtual CCSprite* getBackgroundSprite() const { return m_backgroundSprite; }
    virtual void setBackgroundSprite(CCSprite* sprite);
    virtual bool initWithSprites(CCSprite* backgroundSprite, CCSprite* progressSprite, CCSprite* thumbSprite);

    // The thumb half transparent while disabled.
    void setEnabled(bool enabled) override;
    // The thumb at the value; the bar cut at the thumb.
    void needsLayout() override;
    // The bounding box widened by half a thumb on each side.
    bool isTouchInside(CCTouch* touch) override;
    bool ccTouchBegan(CCTouch* touch, CCEvent* pEvent) override;
    void ccTouchMoved(CCTouch* touch, CCEvent* pEvent) override;
    void ccTouchEnded(CCTouch* touch, CCEvent* pEvent) override;
    // Ends the drag as a lift of the finger does.
    void ccTouchCancelled(CCTouch* touch, CCEvent* pEvent) override;

    // The touch in the slider's space, x held to the track.
    CCPoint locationFromTouch(CCTouch* touch);
    void setBackgroundSpriteVisible(bool visible);
    void setProgressSpriteVisible(bool visible);
    void setThumbSpriteVisible(bool visible);

protected:
    // The value of a point on the track, held to the allowed range.
    float valueForLocation(CCPoint location);
    void sliderBegan(CCPoint location);
    void sliderMoved(CCPoint location);
    void sliderEnded(CCPoint location);

    float m_value;
    float m_minimumValue;
    float m_maximumValue;
    float m_minimumAllowedValue;
    float m_maximumAllowedValue;
    CCSprite* m_thumbSprite;       // retained
    CCSprite* m_progressSprite;    // retained
    CCSprite* m_backgroundSprite;  // retained
};

}  // namespace extension
}  // namespace e2d
