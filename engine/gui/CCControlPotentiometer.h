// CCControlPotentiometer: a knob of a track image, a radial progress timer filling
// with the value and a thumb turning with it. A finger turning round the centre
// turns the value: a whole turn covers the range, clockwise increasing it.
#pragma once

#include "gui/CCControl.h"

namespace e2d {

class CCProgressTimer;
class CCSprite;

namespace extension {

class CCControlPotentiometer : public CCControl {
public:
    CCControlPotentiometer();
    // Releases the thumb and the progress timer.
    ~CCControlPotentiometer() override;

    // Sprites of the track and thumb files and a progress timer over the progress
    // file; null when one is missing.
    static CCControlPotentiometer* create(const char* backgroundFile, const char* progressFile,
                                          const char* thumbFile);
    // The thumb at the progress timer's position above it, the track below; 0 in 0..1.
    // Null arguments fail.
    bool initWithTrackSprite_ProgressTimer_ThumbSprite(CCSprite* trackSprite, CCProgressTimer* progressTimer,
                                                       CCSprite* thumbSprite);

    virtual CCSprite* getThumbSprite() const { return m_pThumbSprite; }
    virtual void setThumbSprite(CCSprite* sprite);
    virtual CCProgressTimer* getProgressTimer() const { return m_pProgressTimer; }
    virtual void setProgressTimer(CCProgressTimer* progressTimer);
    virtual CCPoint getPreviousLocation() const { return m_tPreviousLocation; }
    virtual void setPreviousLocation(CCPoint location) { m_tPreviousLocation = location; }

    // Held to the range; fills the timer and turns the thumb; sends value-changed
    // (also unchanged).
    void setValue(float value);
    float getValue() const { return m_fValue; }
    // A minimum not below the maximum pushes it to minimum + 1; the value goes to
    // the maximum.
    void setMinimumValue(float minimumValue);
    float getMinimumValue() const { return m_fMinimumValue; }
    // A maximum not above the minimum pulls it to maximum - 1; the value goes to
    // the minimum.
    void setMaximumValue(float maximumValue);
    float getMaximumValue() const { return m_fMaximumValue; }

    // The thumb half transparent while disabled.
    void setEnabled(bool enabled) override;
    // Strictly nearer the progress timer's position than half the smaller side.
    bool isTouchInside(CCTouch* touch) override;
    bool ccTouchBegan(CCTouch* touch, CCEvent* pEvent) override;
    void ccTouchMoved(CCTouch* touch, CCEvent* pEvent) override;
    void ccTouchEnded(CCTouch* touch, CCEvent* pEvent) override;
    // Ends the turn as a lift of the finger does.
    void ccTouchCancelled(CCTouch* touch, CCEvent* pEvent) override;

    void potentiometerBegan(CCPoint location);
    void potentiometerMoved(CCPoint location);
    void potentiometerEnded(CCPoint location);

    float distanceBetweenPointAndPoint(CCPoint point1, CCPoint point2);
    // Degrees from line B to line A, each measured clockwise from the y axis.
    float angleInDegreesBetweenLineFromPoint_toPoint_toLineFromPoint_toPoint(CCPoint beginLineA, CCPoint endLineA,
                                                                              CCPoint beginLineB, CCPoint endLineB);

protected:
    CCSprite* m_pThumbSprite;           // retained
    CCProgressTimer* m_pProgressTimer;  // retained
    CCPoint m_tPreviousLocation;
    float m_fValue;
    float m_fMinimumValue;
    float m_fMaximumValue;
};

}  // namespace extension
}  // namespace e2d
