// CCControlColourPicker: building the panel from the picker sheet and keeping the
// hue ring, the disc and the colour in step.
#include "gui/CCControlColourPicker.h"

#include <cmath>

#include "sprites/CCSprite.h"
#include "sprites/CCSpriteBatchNode.h"
#include "sprites/CCSpriteFrameCache.h"
#include "sprites/ccCreate.h"

namespace e2d {
namespace extension {

// Loaded into the shared sprite frame cache by init; every frame listed in kFrames must be in this
// sheet for init to succeed.
const char* const kColourPickerSheet = "extensions/CCControlColourPickerSpriteSheet.plist";
const char* const kColourPickerTexture = "extensions/CCControlColourPickerSpriteSheet.png";

namespace {

// Initial capacity of the batch node into which the background and both pickers add their sprites.
const unsigned int kBatchCapacity = 29;

// Every frame the panel and its pickers use. Init checks them all before it builds any sprite, so
// a missing frame fails early and leaves nothing half-built.
const char* const kFrames[] = {"huePickerBackground.png",    "colourPicker.png",
                               "colourPickerBackground.png", "colourPickerOverlay.png",
                               "colourPickerShadow.png",     "menuColourPanelBackground.png"};

// Retains the new value before releasing the old one, so an object kept alive only through the old
// one survives. Passing the held pointer returns early and leaves its count alone. Either side may
// be null.
template <class T>
void Replace(T*& slot, T* value) {
    if (slot == value) return;
    CC_SAFE_RETAIN(value);
    CC_SAFE_RELEASE(slot);
    slot = value;
}

}  // namespace

CCControlColourPicker::CCControlColourPicker()
    : m_hsv{0, 0, 0}, m_colourPicker(nullptr), m_huePicker(nullptr), m_background(nullptr) {}

// Unregisters from both pickers before letting them go, then takes every sprite out of the batch
// it was added to.
CCControlColourPicker::~CCControlColourPicker() {
    // A picker kept alive elsewhere must not call back into this panel.
    if (m_huePicker) m_huePicker->removeTargetWithActionForControlEvents(this, nullptr, CCControlEventValueChanged);
    if (m_colourPicker) {
        m_colourPicker->removeTargetWithActionForControlEvents(this, nullptr, CCControlEventValueChanged);
    }
    if (m_background) m_background->removeFromParentAndCleanup(true);
    if (m_huePicker) m_huePicker->removeFromParentAndCleanup(true);
    if (m_colourPicker) m_colourPicker->removeFromParentAndCleanup(true);
    CC_SAFE_RELEASE(m_background);
    CC_SAFE_RELEASE(m_huePicker);
    CC_SAFE_RELEASE(m_colourPicker);
}

CCControlColourPicker* CCControlColourPicker::create() {
    return ccCreateWith<CCControlColourPicker>([](CCControlColourPicker* p) { return p->init(); });
}

// Order matters: the frames are checked, the batch is made, the background is placed, the pickers
// are built on the batch, the listeners are registered, and only then does syncing start.
bool CCControlColourPicker::init() {
    if (!CCControl::init()) return false;
    setTouchEnabled(true);
    CCSpriteFrameCache* cache = CCSpriteFrameCache::sharedSpriteFrameCache();
    cache->addSpriteFramesWithFile(kColourPickerSheet);
    for (const char* frame : kFrames) {
        if (!cache->spriteFrameByName(frame)) return false;
    }
    CCSpriteBatchNode* batch = CCSpriteBatchNode::create(kColourPickerTexture, kBatchCapacity);
    if (!batch) return false;
    addChild(batch);

    m_hsv = HSV{0, 0, 0};
    setBackground(CCControlSupport::addSpriteToTarget("menuColourPanelBackground.png", batch, CCPointZero,
                                                      CCPoint(0.5f, 0.5f)));
    // The background is centred on (0, 0), so origin is its bottom-left corner. For example, a 150
    // x 150 panel gives an origin of (-75, -75), which puts the ring at (-67, -67) and the disc at
    // (-47, -47).
    if (!m_background) return false;
    const CCSize panel = m_background->getContentSize();
    const CCPoint origin(m_background->getPosition().x - panel.width * 0.5f,
                         m_background->getPosition().y - panel.height * 0.5f);

    CCControlHuePicker* hue = new CCControlHuePicker();
    CCControlSaturationBrightnessPicker* disc = new CCControlSaturationBrightnessPicker();
    // With &&, the disc is not initialised when the ring fails.
    const bool made = hue->initWithTargetAndPos(batch, CCPoint(origin.x + 8, origin.y + 8)) &&
                      disc->initWithTargetAndPos(batch, CCPoint(origin.x + 28, origin.y + 28));
    // The setters retain, so releasing the references from new leaves the panel as the only owner.
    // They are stored even on failure, so the destructor still cleans them up.
    setHuePicker(hue);
    setcolourPicker(disc);
    hue->release();
    disc->release();
    if (!made) return false;

    m_huePicker->addTargetWithActionForControlEvents(
        this, cccontrol_selector(CCControlColourPicker::hueSliderValueChanged), CCControlEventValueChanged);
    m_colourPicker->addTargetWithActionForControlEvents(
        this, cccontrol_selector(CCControlColourPicker::colourSliderValueChanged), CCControlEventValueChanged);
    syncPickers();
    addChild(m_huePicker);
    addChild(m_colourPicker);
    setContentSize(panel);
    return true;
}

// A picker released here stops calling back into this panel. Setting the same picker again keeps
// its listener.
void CCControlColourPicker::setcolourPicker(CCControlSaturationBrightnessPicker* picker) {
    // The one let go calls back into this panel no more.
    if (m_colourPicker && m_colourPicker != picker) {
        m_colourPicker->removeTargetWithActionForControlEvents(this, nullptr, CCControlEventValueChanged);
    }
    Replace(m_colourPicker, picker);
}

void CCControlColourPicker::setHuePicker(CCControlHuePicker* picker) {
    if (m_huePicker && m_huePicker != picker) {
        m_huePicker->removeTargetWithActionForControlEvents(this, nullptr, CCControlEventValueChanged);
    }
    Replace(m_huePicker, picker);
}

void CCControlColourPicker::setBackground(CCSprite* sprite) { Replace(m_background, sprite); }

// The bytes are scaled to 0..1 with alpha 1, so (255, 0, 0) becomes (1, 0, 0, 1) before the
// conversion to HSV.
void CCControlColourPicker::setColor(const ccColor3B& colorValue) {
    CCLayerRGBA::setColor(colorValue);
    ColourRGBA rgba = {colorValue.r / 255.0, colorValue.g / 255.0, colorValue.b / 255.0, 1.0};
    m_hsv = CCControlSupport::hsvFromRgb(rgba);
    syncPickers();
}

void CCControlColourPicker::setEnabled(bool bEnabled) {
    CCControl::setEnabled(bEnabled);
    if (m_huePicker) m_huePicker->setEnabled(bEnabled);
    if (m_colourPicker) m_colourPicker->setEnabled(bEnabled);
}

// Moves the ring knob, tints the disc and moves the disc's dragger. Use it when the colour comes
// from outside the pickers.
void CCControlColourPicker::syncPickers() {
    // A grey has no hue: the ring's knob stays where it is.
    if (m_huePicker && !std::isnan(m_hsv.h)) m_huePicker->setHue(static_cast<float>(m_hsv.h));
    if (m_colourPicker) {
        m_colourPicker->updateWithHSV(m_hsv);
        m_colourPicker->updateDraggerWithHSV(m_hsv);
    }
}

// Like syncPickers, but it leaves the disc's dragger where the user put it.
void CCControlColourPicker::syncPickerTint() {
    if (m_huePicker && !std::isnan(m_hsv.h)) m_huePicker->setHue(static_cast<float>(m_hsv.h));
    if (m_colourPicker) m_colourPicker->updateWithHSV(m_hsv);
}

// Calls the base setColor and not this class's override, so m_hsv is not recomputed from rounded
// bytes and the pickers are not moved.
void CCControlColourPicker::showColour() {
    CCLayerRGBA::setColor(CCControlSupport::colourToBytes(CCControlSupport::rgbFromHsv(m_hsv)));
}

// The colour is shown and listeners are told before the disc is retinted for the new hue.
void CCControlColourPicker::hueSliderValueChanged(CCObject* sender, CCControlEvent controlEvent) {
    CCControlHuePicker* picker = dynamic_cast<CCControlHuePicker*>(sender);
    if (!picker) return;
    m_hsv.h = picker->getHue();
    showColour();
    sendActionsForControlEvents(CCControlEventValueChanged);
    syncPickerTint();
}

// Only saturation and brightness change. The disc is the source, so it is not synced back.
void CCControlColourPicker::colourSliderValueChanged(CCObject* sender, CCControlEvent controlEvent) {
    CCControlSaturationBrightnessPicker* picker = dynamic_cast<CCControlSaturationBrightnessPicker*>(sender);
    if (!picker) return;
    m_hsv.s = picker->getSaturation();
    m_hsv.v = picker->getBrightness();
    showColour();
    sendActionsForControlEvents(CCControlEventValueChanged);
}

}  // namespace extension
}  // namespace e2d
