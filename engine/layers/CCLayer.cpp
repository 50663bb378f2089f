// The layer: registration with the touch dispatcher, accelerometer and keypad
// while running, and every input event handed to the script engine.
#include "layers/CCLayer.h"

#include "base/CCArray.h"
#include "director/CCDirector.h"
#include "input/CCKeypadDispatcher.h"
#include "input/CCTouchDispatcher.h"
#include "nodes/ccRGBACascade.h"
#include "platform/CCAccelerometer.h"
#include "script/CCScriptSupport.h"
#include "sprites/ccCreate.h"

namespace e2d {

namespace {

// May return null; each caller checks before use.
CCScriptEngineProtocol* scriptEngine() { return CCScriptEngineManager::sharedManager()->getScriptEngine(); }

template <class Entry>
void replaceEntry(Entry*& pEntry, Entry* pNew) {
    // Retains the new entry before releasing the old one, so passing the entry that is already
    // held does not free it.
    if (pNew) pNew->retain();
    if (pEntry) pEntry->release();
    pEntry = pNew;
}

}  // namespace

CCLayer::CCLayer()
    : m_bTouchEnabled(false),
      m_bAccelerometerEnabled(false),
      m_bKeypadEnabled(false),
      m_pScriptTouchHandlerEntry(nullptr),
      m_pScriptKeypadHandlerEntry(nullptr),
      m_pScriptAccelerateHandlerEntry(nullptr),
      m_nTouchPriority(0),
      m_eTouchMode(kCCTouchesAllAtOnce) {
    // Position ignores the anchor point, while the anchor is still set to the centre.
    m_bIgnoreAnchorPointForPosition = true;
    setAnchorPoint(CCPoint(0.5f, 0.5f));
}

// Releases all three script handler entries through replaceEntry.
CCLayer::~CCLayer() {
    unregisterScriptTouchHandler();
    unregisterScriptKeypadHandler();
    unregisterScriptAccelerateHandler();
}

CCLayer* CCLayer::create() {
    return ccCreateWith<CCLayer>([](CCLayer* p) { return p->init(); });
}

// Fails without a director; otherwise the layer takes the window size and starts with touch and
// accelerometer off.
bool CCLayer::init() {
    CCDirector* pDirector = CCDirector::sharedDirector();
    if (pDirector == nullptr) return false;
    setContentSize(pDirector->getWinSize());
    m_bTouchEnabled = false;
    m_bAccelerometerEnabled = false;
    return true;
}

// ===== touch registration =====

void CCLayer::registerWithTouchDispatcher() {
    // A script touch entry takes precedence over the layer's own touch mode and priority.
    CCTouchDispatcher* pDispatcher = CCDirector::sharedDirector()->getTouchDispatcher();
    if (m_pScriptTouchHandlerEntry) {
        if (m_pScriptTouchHandlerEntry->isMultiTouches()) {
            // Multi-touch script handlers get the standard (all-at-once) delegate at priority 0.
            pDispatcher->addStandardDelegate(this, 0);
        } else {
            pDispatcher->addTargetedDelegate(this, m_pScriptTouchHandlerEntry->getPriority(),
                                             m_pScriptTouchHandlerEntry->getSwallowsTouches());
        }
        return;
    }
    if (m_eTouchMode == kCCTouchesOneByOne) {
        // Without a script entry, one-by-one mode always swallows touches, at m_nTouchPriority.
        pDispatcher->addTargetedDelegate(this, m_nTouchPriority, true);
    } else {
        pDispatcher->addStandardDelegate(this, 0);
    }
}

void CCLayer::registerScriptTouchHandler(int nHandler, bool bIsMultiTouches, int nPriority, bool bSwallowsTouches) {
    // The new entry replaces and releases any earlier one.
    replaceEntry(m_pScriptTouchHandlerEntry,
                 CCTouchScriptHandlerEntry::create(nHandler, bIsMultiTouches, nPriority, bSwallowsTouches));
    if (m_bTouchEnabled) {
        // Toggling off and on re-registers with the dispatcher so the new entry's mode and
        // priority take effect; while not running, only the flag flips.
        setTouchEnabled(false);
        setTouchEnabled(true);
    }
}

void CCLayer::unregisterScriptTouchHandler() {
    // The dispatcher registration is left as it is until the next enable or onEnter.
    replaceEntry<CCTouchScriptHandlerEntry>(m_pScriptTouchHandlerEntry, nullptr);
}

void CCLayer::registerScriptKeypadHandler(int nHandler) {
    replaceEntry(m_pScriptKeypadHandlerEntry, CCScriptHandlerEntry::create(nHandler));
}

void CCLayer::unregisterScriptKeypadHandler() {
    replaceEntry<CCScriptHandlerEntry>(m_pScriptKeypadHandlerEntry, nullptr);
}

void CCLayer::registerScriptAccelerateHandler(int nHandler) {
    replaceEntry(m_pScriptAccelerateHandlerEntry, CCScriptHandlerEntry::create(nHandler));
}

void CCLayer::unregisterScriptAccelerateHandler() {
    replaceEntry<CCScriptHandlerEntry>(m_pScriptAccelerateHandlerEntry, nullptr);
}

// ===== input switches =====

void CCLayer::setTouchEnabled(bool enabled) {
    // The flag is stored even while not running, and onEnter applies it later.
    if (m_bTouchEnabled == enabled) return;
    m_bTouchEnabled = enabled;
    if (!m_bRunning) return;
    if (enabled) {
        registerWithTouchDispatcher();
    } else {
        CCDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
    }
}

void CCLayer::setTouchMode(ccTouchesMode mode) {
    if (m_eTouchMode == mode) return;
    m_eTouchMode = mode;
    // Re-registers so the dispatcher uses the new mode; a disabled layer just keeps the value for
    // the next enable.
    if (m_bTouchEnabled) {
        setTouchEnabled(false);
        setTouchEnabled(true);
    }
}

void CCLayer::setTouchPriority(int priority) {
    if (m_nTouchPriority == priority) return;
    m_nTouchPriority = priority;
    // Re-registers so the dispatcher uses the new priority.
    if (m_bTouchEnabled) {
        setTouchEnabled(false);
        setTouchEnabled(true);
    }
}

void CCLayer::setAccelerometerEnabled(bool enabled) {
    if (enabled == m_bAccelerometerEnabled) return;
    m_bAccelerometerEnabled = enabled;
    if (!m_bRunning) return;
    // The accelerometer takes one delegate; disabling clears it to null.
    CCDirector::sharedDirector()->getAccelerometer()->setDelegate(enabled ? this : nullptr);
}

void CCLayer::setAccelerometerInterval(double interval) {
    // Applied only while enabled and running; otherwise the interval is dropped, not stored.
    if (m_bAccelerometerEnabled && m_bRunning) {
        CCDirector::sharedDirector()->getAccelerometer()->setAccelerometerInterval(static_cast<float>(interval));
    }
}

void CCLayer::setKeypadEnabled(bool enabled) {
    if (enabled == m_bKeypadEnabled) return;
    m_bKeypadEnabled = enabled;
    // While not running, only the flag changes; onEnter adds the delegate.
    if (!m_bRunning) return;
    CCKeypadDispatcher* pDispatcher = CCDirector::sharedDirector()->getKeypadDispatcher();
    if (enabled) {
        pDispatcher->addDelegate(this);
    } else {
        pDispatcher->removeDelegate(this);
    }
}

// ===== life in the running scene =====

void CCLayer::onEnter() {
    CCDirector* pDirector = CCDirector::sharedDirector();
    // Parents register before their children.
    if (m_bTouchEnabled) registerWithTouchDispatcher();
    CCNode::onEnter();
    // The accelerometer and keypad are claimed after the children have entered, while touch is
    // registered before them.
    if (m_bAccelerometerEnabled) pDirector->getAccelerometer()->setDelegate(this);
    if (m_bKeypadEnabled) pDirector->getKeypadDispatcher()->addDelegate(this);
}

void CCLayer::onExit() {
    CCDirector* pDirector = CCDirector::sharedDirector();
    // Everything is unregistered before the children exit.
    if (m_bTouchEnabled) pDirector->getTouchDispatcher()->removeDelegate(this);
    if (m_bAccelerometerEnabled) pDirector->getAccelerometer()->setDelegate(nullptr);
    if (m_bKeypadEnabled) pDirector->getKeypadDispatcher()->removeDelegate(this);
    CCNode::onExit();
}

void CCLayer::onEnterTransitionDidFinish() {
    // Sets the accelerometer delegate again once the transition ends, on top of the registration
    // in onEnter.
    if (m_bAccelerometerEnabled) CCDirector::sharedDirector()->getAccelerometer()->setDelegate(this);
    CCNode::onEnterTransitionDidFinish();
}

// ===== events to scripts =====

int CCLayer::scriptTouchEvent(int eventType, CCTouch* pTouch) {
    CCScriptEngineProtocol* pEngine = scriptEngine();
    // Gives 0 when no script engine exists.
    return pEngine ? pEngine->executeLayerTouchEvent(this, eventType, pTouch) : 0;
}

int CCLayer::scriptTouchesEvent(int eventType, CCSet* pTouches) {
    CCScriptEngineProtocol* pEngine = scriptEngine();
    return pEngine ? pEngine->executeLayerTouchesEvent(this, eventType, pTouches) : 0;
}

bool CCLayer::ccTouchBegan(CCTouch* pTouch, CCEvent* pEvent) {
    // Without a script, every targeted touch is claimed; with one, the handler's nonzero result
    // claims it, and a missing engine gives 0, so the touch is not claimed.
    if (m_eScriptType != kScriptTypeNone) return scriptTouchEvent(CCTOUCHBEGAN, pTouch) != 0;
    return true;
}

void CCLayer::ccTouchMoved(CCTouch* pTouch, CCEvent* pEvent) {
    if (m_eScriptType != kScriptTypeNone) scriptTouchEvent(CCTOUCHMOVED, pTouch);
}

void CCLayer::ccTouchEnded(CCTouch* pTouch, CCEvent* pEvent) {
    if (m_eScriptType != kScriptTypeNone) scriptTouchEvent(CCTOUCHENDED, pTouch);
}

void CCLayer::ccTouchCancelled(CCTouch* pTouch, CCEvent* pEvent) {
    if (m_eScriptType != kScriptTypeNone) scriptTouchEvent(CCTOUCHCANCELLED, pTouch);
}

void CCLayer::ccTouchesBegan(CCSet* pTouches, CCEvent* pEvent) {
    if (m_eScriptType != kScriptTypeNone) scriptTouchesEvent(CCTOUCHBEGAN, pTouches);
}

void CCLayer::ccTouchesMoved(CCSet* pTouches, CCEvent* pEvent) {
    if (m_eScriptType != kScriptTypeNone) scriptTouchesEvent(CCTOUCHMOVED, pTouches);
}

void CCLayer::ccTouchesEnded(CCSet* pTouches, CCEvent* pEvent) {
    if (m_eScriptType != kScriptTypeNone) scriptTouchesEvent(CCTOUCHENDED, pTouches);
}

void CCLayer::ccTouchesCancelled(CCSet* pTouches, CCEvent* pEvent) {
    if (m_eScriptType != kScriptTypeNone) scriptTouchesEvent(CCTOUCHCANCELLED, pTouches);
}

void CCLayer::scriptKeypadEvent(int kind) {
    // Keypad events need a registered keypad entry, whereas touch and acceleration events check
    // m_eScriptType instead.
    if (m_pScriptKeypadHandlerEntry == nullptr) return;
    if (CCScriptEngineProtocol* pEngine = scriptEngine()) pEngine->executeLayerKeypadEvent(this, kind);
}

void CCLayer::keyBackClicked() { scriptKeypadEvent(kTypeBackClicked); }

void CCLayer::keyMenuClicked() { scriptKeypadEvent(kTypeMenuClicked); }

void CCLayer::didAccelerate(CCAcceleration* pAccelerationValue) {
    // Forwarded only for layers with a script type and only when an engine exists.
    if (m_eScriptType == kScriptTypeNone) return;
    if (CCScriptEngineProtocol* pEngine = scriptEngine()) pEngine->executeAccelerometerEvent(this, pAccelerationValue);
}

// ===== CCLayerRGBA =====

CCLayerRGBA::CCLayerRGBA()
    : _displayedOpacity(255),
      _realOpacity(255),
      _displayedColor(ccWHITE),
      _realColor(ccWHITE),
      _cascadeOpacityEnabled(false),
      _cascadeColorEnabled(false) {}

CCLayerRGBA* CCLayerRGBA::create() {
    return ccCreateWith<CCLayerRGBA>([](CCLayerRGBA* p) { return p->init(); });
}

// Resets both opacity and colour to opaque white with cascading off.
bool CCLayerRGBA::init() {
    if (!CCLayer::init()) return false;
    _displayedOpacity = _realOpacity = 255;
    _displayedColor = _realColor = ccWHITE;
    setCascadeOpacityEnabled(false);
    setCascadeColorEnabled(false);
    return true;
}

void CCLayerRGBA::setOpacity(unsigned char opacity) {
    _displayedOpacity = _realOpacity = opacity;
    // With cascading on, the displayed opacity is recomputed from the parent's cascaded opacity
    // and passed on to the children.
    if (_cascadeOpacityEnabled) updateDisplayedOpacity(ccParentCascadedOpacity(m_pParent));
}

void CCLayerRGBA::updateDisplayedOpacity(unsigned char parentOpacity) {
    // Combines the layer's own opacity with the parent's; the children receive the result only
    // while cascading is on.
    _displayedOpacity = ccCascadedChannel(_realOpacity, parentOpacity);
    if (_cascadeOpacityEnabled) ccPassOpacityToChildren(m_pChildren, _displayedOpacity);
}

void CCLayerRGBA::setColor(const ccColor3B& color) {
    _displayedColor = _realColor = color;
    // With cascading on, the displayed colour is recomputed from the parent's cascaded colour and
    // passed on to the children.
    if (_cascadeColorEnabled) updateDisplayedColor(ccParentCascadedColor(m_pParent));
}

void CCLayerRGBA::updateDisplayedColor(const ccColor3B& parentColor) {
    // Combines the layer's own colour with the parent's; the children receive the result only
    // while colour cascading is on.
    _displayedColor = ccCascadedColor(_realColor, parentColor);
    if (_cascadeColorEnabled) ccPassColorToChildren(m_pChildren, _displayedColor);
}

}  // namespace e2d
