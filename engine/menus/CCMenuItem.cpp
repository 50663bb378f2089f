// The menu item base (activation, script tap handler) and the label kinds: the
// label item with its zoom while pressed, the char-map and the font items.
#include "menus/CCMenuItem.h"

#include "actions/CCActionTransform.h"
#include "labels/CCLabelAtlas.h"
#include "labels/CCLabelTTF.h"
#include "platform/CCCommon.h"
#include "script/CCScriptSupport.h"
#include "sprites/ccCreate.h"

namespace e2d {

// ===== base =====

CCMenuItem::CCMenuItem()
    : m_bSelected(false), m_bEnabled(false), m_pListener(nullptr), m_pfnSelector(nullptr), m_nScriptTapHandler(0) {}

CCMenuItem::~CCMenuItem() { unregisterScriptTapHandler(); }

CCMenuItem* CCMenuItem::create() { return create(nullptr, nullptr); }

// Takes neither a target nor a selector. activate then calls no selector, because it needs both a
// listener and a selector.
CCMenuItem* CCMenuItem::create(CCObject* rec, SEL_MenuHandler selector) {
    return ccCreateWith<CCMenuItem>([&](CCMenuItem* p) { return p->initWithTarget(rec, selector); });
}

// Puts the anchor at the centre, so rect() spans half the content size on each side of the
// position.
bool CCMenuItem::initWithTarget(CCObject* rec, SEL_MenuHandler selector) {
    setAnchorPoint(CCPoint(0.5f, 0.5f));
    m_pListener = rec;
    m_pfnSelector = selector;
    m_bEnabled = true;
    m_bSelected = false;
    return true;
}

// Example: position (200, 100), anchor (0.5, 0.5) and content 100x40 give a rectangle that starts
// at (150, 80) and is 100 wide and 40 high. Scale and rotation are not taken into account.
CCRect CCMenuItem::rect() {
    return CCRect(m_obPosition.x - m_obContentSize.width * m_obAnchorPoint.x,
                  m_obPosition.y - m_obContentSize.height * m_obAnchorPoint.y, m_obContentSize.width,
                  m_obContentSize.height);
}

void CCMenuItem::selected() { m_bSelected = true; }

void CCMenuItem::unselected() { m_bSelected = false; }

// Unregistering first hands any earlier handler back to the engine, so registering again does not
// leave the old handler behind.
void CCMenuItem::registerScriptTapHandler(int nHandler) {
    unregisterScriptTapHandler();
    m_nScriptTapHandler = nHandler;
}

void CCMenuItem::unregisterScriptTapHandler() {
    // Zero means there is no handler, so the engine is not called. Without an engine, the id is
    // still cleared.
    if (m_nScriptTapHandler == 0) return;
    if (CCScriptEngineProtocol* pEngine = CCScriptEngineManager::sharedManager()->getScriptEngine()) {
        pEngine->removeScriptHandler(m_nScriptTapHandler);
    }
    m_nScriptTapHandler = 0;
}

void CCMenuItem::activate() {
    // The listener or the script handler may take the item off its menu, the last holder.
    CCObjectHold hold(this);
    if (!m_bEnabled) return;
    // Both the listener and the selector must be set. The selector is called on the listener
    // through the member pointer, with the item as its argument.
    if (m_pListener && m_pfnSelector) (m_pListener->*m_pfnSelector)(this);
    // The script engine is reached only for items bound to a script type, and only when an engine
    // is installed.
    if (m_eScriptType != kScriptTypeNone) {
        if (CCScriptEngineProtocol* pEngine = CCScriptEngineManager::sharedManager()->getScriptEngine()) {
            pEngine->executeMenuItemEvent(this);
        }
    }
}

// Either argument may be null, which turns off the selector call in activate.
void CCMenuItem::setTarget(CCObject* rec, SEL_MenuHandler selector) {
    m_pListener = rec;
    m_pfnSelector = selector;
}

// ===== label item =====

CCMenuItemLabel::CCMenuItemLabel()
    : m_tDisabledColor(ccc3(126, 126, 126)), m_pLabel(nullptr), m_tColorBackup(ccWHITE), m_fOriginalScale(1) {}

CCMenuItemLabel* CCMenuItemLabel::create(CCNode* label, CCObject* target, SEL_MenuHandler selector) {
    return ccCreateWith<CCMenuItemLabel>([&](CCMenuItemLabel* p) { return p->initWithLabel(label, target, selector); });
}

CCMenuItemLabel* CCMenuItemLabel::create(CCNode* label) { return create(label, nullptr, nullptr); }

bool CCMenuItemLabel::initWithLabel(CCNode* label, CCObject* target, SEL_MenuHandler selector) {
    // The base init sets the anchor, target and enabled state. The backup colour and scale are
    // reset before setLabel, so a re-initialised item starts from white and scale 1.
    CCMenuItem::initWithTarget(target, selector);
    m_fOriginalScale = 1.0f;
    m_tColorBackup = ccWHITE;
    setDisabledColor(ccc3(126, 126, 126));
    setLabel(label);
    // Cascading passes the item's colour and opacity down to the label child.
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

void CCMenuItemLabel::setLabel(CCNode* label) {
    // Passing the current label again does nothing, so the label is not removed and re-added.
    if (label == m_pLabel) return;
    if (label != nullptr) {
        // A label the item cannot hold as its child (one with a parent, or one
        // above the item) is not kept.
        addChild(label);
        // addChild may refuse the label. Checking the parent afterwards is how the refusal shows,
        // and the old label then stays.
        if (label->getParent() != this) {
            CCLog("CCMenuItemLabel::setLabel: the label could not be added; the label is unchanged");
            return;
        }
        // With anchor zero and the item's size equal to the label's, the label exactly covers the
        // item.
        label->setAnchorPoint(CCPointZero);
        setContentSize(label->getContentSize());
    }
    // The old label is removed only after the new one is in place. A null label just removes the
    // old one and leaves the item's size unchanged.
    if (m_pLabel != nullptr) removeChild(m_pLabel, true);
    m_pLabel = label;
}

void CCMenuItemLabel::setString(const char* label) {
    CCLabelProtocol* pText = dynamic_cast<CCLabelProtocol*>(m_pLabel);
    // A label node that does not implement CCLabelProtocol is also left unchanged.
    if (pText == nullptr) return;
    pText->setString(label);
    // New text changes the label's size. The item copies that size so its hit rectangle follows.
    setContentSize(m_pLabel->getContentSize());
}

void CCMenuItemLabel::activate() {
    // Its zoom action may be the last holder of the item: stopping it must not free it.
    CCObjectHold hold(this);
    if (!m_bEnabled) return;
    // Any running zoom is stopped and the scale restored before the reactions run, so handlers see
    // the item at its original size.
    stopAllActions();
    setScale(m_fOriginalScale);
    CCMenuItem::activate();
}

void CCMenuItemLabel::selected() {
    // Its zoom action may be the last holder of the item: stopping it must not free it.
    CCObjectHold hold(this);
    if (!m_bEnabled) return;
    CCMenuItem::selected();
    // A running zoom means the item is already scaled up, so its current scale is not recorded as
    // the original. Example: with scale 1, a second press during the zoom keeps 1 as the original,
    // not some value like 1.1.
    if (CCAction* pZoom = getActionByTag(kZoomActionTag)) {
        stopAction(pZoom);
    } else {
        m_fOriginalScale = getScale();
    }
    CCAction* pZoomIn = CCScaleTo::create(0.1f, m_fOriginalScale * 1.2f);
    // The tag lets unselected and activate find and stop this zoom.
    pZoomIn->setTag(kZoomActionTag);
    runAction(pZoomIn);
}

void CCMenuItemLabel::unselected() {
    // Its zoom action may be the last holder of the item: stopping it must not free it.
    CCObjectHold hold(this);
    if (!m_bEnabled) return;
    CCMenuItem::unselected();
    stopActionByTag(kZoomActionTag);
    // Zooming back always targets the recorded original scale, wherever the zoom-in stopped.
    CCAction* pZoomOut = CCScaleTo::create(0.1f, m_fOriginalScale);
    pZoomOut->setTag(kZoomActionTag);
    runAction(pZoomOut);
}

void CCMenuItemLabel::setEnabled(bool enabled) {
    // The colour is saved only on a real change, so disabling twice does not overwrite the backup
    // with the grey.
    if (m_bEnabled != enabled) {
        CCRGBAProtocol* pColored = dynamic_cast<CCRGBAProtocol*>(m_pLabel);
        if (pColored != nullptr) {
            if (!enabled) {
                m_tColorBackup = pColored->getColor();
                pColored->setColor(m_tDisabledColor);
            } else {
                pColored->setColor(m_tColorBackup);
            }
        }
    }
    // The base setter runs even when the state is unchanged or the label has no colour.
    CCMenuItem::setEnabled(enabled);
}

// ===== char-map item =====

CCMenuItemAtlasFont* CCMenuItemAtlasFont::create(const char* value, const char* charMapFile, int itemWidth,
                                                 int itemHeight, char startCharMap) {
    return create(value, charMapFile, itemWidth, itemHeight, startCharMap, nullptr, nullptr);
}

CCMenuItemAtlasFont* CCMenuItemAtlasFont::create(const char* value, const char* charMapFile, int itemWidth,
                                                 int itemHeight, char startCharMap, CCObject* target,
                                                 SEL_MenuHandler selector) {
    return ccCreateWith<CCMenuItemAtlasFont>([&](CCMenuItemAtlasFont* p) {
        return p->initWithString(value, charMapFile, itemWidth, itemHeight, startCharMap, target, selector);
    });
}

bool CCMenuItemAtlasFont::initWithString(const char* value, const char* charMapFile, int itemWidth, int itemHeight,
                                         char startCharMap, CCObject* target, SEL_MenuHandler selector) {
    // The char-map label is autoreleased here. initWithLabel then adds it as the item's child, and
    // the child list keeps it.
    CCLabelAtlas* pLabel = new CCLabelAtlas();
    pLabel->initWithString(value, charMapFile, static_cast<unsigned int>(itemWidth),
                           static_cast<unsigned int>(itemHeight), static_cast<unsigned char>(startCharMap));
    pLabel->autorelease();
    return initWithLabel(pLabel, target, selector);
}

// ===== font item =====

namespace {
// These defaults are shared by every CCMenuItemFont. Changing them affects only items created
// afterwards, because initWithString copies them.
unsigned int s_uFontSize = 32;
// The name is a function-local static, built on first use.
std::string& defaultMenuFontName() {
    static std::string s_strName("Marker Felt");
    return s_strName;
}
}  // namespace

// The size stays zero until initWithString copies the default into it.
CCMenuItemFont::CCMenuItemFont() : m_uFontSize(0) {}

void CCMenuItemFont::setFontSize(unsigned int s) { s_uFontSize = s; }

unsigned int CCMenuItemFont::fontSize() { return s_uFontSize; }

void CCMenuItemFont::setFontName(const char* name) {
    // A null name is ignored, and the default stays as it was.
    if (name != nullptr) defaultMenuFontName() = name;
}

const char* CCMenuItemFont::fontName() { return defaultMenuFontName().c_str(); }

CCMenuItemFont* CCMenuItemFont::create(const char* value) { return create(value, nullptr, nullptr); }

CCMenuItemFont* CCMenuItemFont::create(const char* value, CCObject* target, SEL_MenuHandler selector) {
    return ccCreateWith<CCMenuItemFont>([&](CCMenuItemFont* p) { return p->initWithString(value, target, selector); });
}

bool CCMenuItemFont::initWithString(const char* value, CCObject* target, SEL_MenuHandler selector) {
    m_strFontName = defaultMenuFontName();
    m_uFontSize = s_uFontSize;
    // A null value gives an empty label. If the label cannot be created, init fails.
    CCLabelTTF* pLabel = CCLabelTTF::create(value ? value : "", m_strFontName.c_str(), static_cast<float>(m_uFontSize));
    return pLabel != nullptr && initWithLabel(pLabel, target, selector);
}

// Builds a new label with this item's name and size. It keeps the old text when the old label
// carries text, and setLabel swaps the new label in so the item takes its size.
void CCMenuItemFont::recreateLabel() {
    CCLabelProtocol* pText = dynamic_cast<CCLabelProtocol*>(m_pLabel);
    CCLabelTTF* pLabel =
        CCLabelTTF::create(pText ? pText->getString() : "", m_strFontName.c_str(), static_cast<float>(m_uFontSize));
    setLabel(pLabel);
}

void CCMenuItemFont::setFontSizeObj(unsigned int s) {
    m_uFontSize = s;
    recreateLabel();
}

void CCMenuItemFont::setFontNameObj(const char* name) {
    // A null name is stored as an empty name.
    m_strFontName = name ? name : "";
    recreateLabel();
}

}  // namespace e2d
