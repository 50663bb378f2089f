// CCControlColourPicker: a panel combining the hue ring and the
// saturation-brightness disc over a background from the picker's sprite sheet;
// it keeps the colour as HSV and shows it as its own colour.
#pragma once

#include "gui/CCControl.h"
#include "gui/CCControlHuePicker.h"
#include "gui/CCControlSaturationBrightnessPicker.h"
#include "gui/CCControlUtils.h"

namespace e2d {

class CCSprite;

namespace extension {

// The picker's sheet and its texture.
extern const char* const kColourPickerSheet;
extern const char* const kColourPickerTexture;

class CCControlColourPicker : public CCControl {
public:
    CCControlColourPicker();
    // Takes the background and both pickers out of their parents and lets them go.
    ~CCControlColourPicker() override;

    // Autoreleased; null when the sheet or one of its frames is missing.
    static CCControlColourPicker* create();
    bool init() override;

    virtual CCControlSaturationBrightnessPicker* getcolourPicker() const { return m_colourPicker; }
    virtual void setcolourPicker(CCControlSaturationBrightnessPicker* picker);
    virtual CCControlHuePicker* getHuePicker() const { return m_huePicker; }
    virtual void setHuePicker(CCControlHuePicker* picker);
    virtual CCSprite* getBackground() const { return m_background; }
    virtual void setBackground(CCSprite* sprite);

    // The layer's colour, then the pickers follow it.
    void setColor(const ccColor3B& colorValue) override;
    void setEnabled(bool bEnabled) override;
    // The panel takes no touch; its pickers do.
    bool ccTouchBegan(CCTouch* touch, CCEvent* pEvent) override { return false; }

    // The colour as HSV.
    HSV getHSV() { return m_hsv; }

    // From the hue ring; other senders are refused.
    void hueSliderValueChanged(CCObject* sender, CCControlEvent controlEvent);
    // From the disc; other senders are refused.
    void colourSliderValueChanged(CCObject* sender, CCControlEvent controlEvent);

protected:
    void syncPickers();
    void syncPickerTint();
    // The layer's own colour from the HSV colour.
    void showColour();

    HSV m_hsv;
    CCControlSaturationBrightnessPicker* m_colourPicker;  // owned
    CCControlHuePicker* m_huePicker;                      // owned
    CCSprite* m_background;                               // owned
};

}  // namespace extension
}  // namespace e2d
