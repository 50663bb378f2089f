// CCLayer: the node that takes input: touches (one by one or as sets), the back
// and menu keys and accelerometer readings, registered only while it runs and
// handed to the layer's script handlers; CCLayerRGBA adds a cascading colour.
#pragma once

#include "input/CCKeypadDelegate.h"
#include "input/CCTouchDelegateProtocol.h"
#include "nodes/CCNode.h"
#include "nodes/CCRGBAProtocol.h"
#include "platform/CCAccelerometerDelegate.h"

namespace e2d {

class CCScriptHandlerEntry;
class CCTouchScriptHandlerEntry;

// How a layer registers with the touch dispatcher.
enum ccTouchesMode {
    kCCTouchesAllAtOnce = 0,
    kCCTouchesOneByOne = 1,
};

class CCLayer : public CCNode, public CCTouchDelegate, public CCAccelerometerDelegate, public CCKeypadDelegate {
public:
    CCLayer();
    // Releases the three script handler entries.
    ~CCLayer() override;

    // Autoreleased; null without a director.
    static CCLayer* create();
    // The window's size; touch and accelerometer off.
    bool init() override;

    // ===== single touches (a script-typed layer hands them to its touch handler) =====
    // Claims the touch when the script handler answers non-zero; a layer without a
    // script type claims every touch.
    bool ccTouchBegan(CCTouch* pTouch, CCEvent* pEvent) override;
    void ccTouchMoved(CCTouch* pTouch, CCEvent* pEvent) override;
    void ccTouchEnded(CCTouch* pTouch, CCEvent* pEvent) override;
    void ccTouchCancelled(CCTouch* pTouch, CCEvent* pEvent) override;
    // ===== touch sets =====
    void ccTouchesBegan(CCSet* pTouches, CCEvent* pEvent) override;
    void ccTouchesMoved(CCSet* pTouches, CCEvent* pEvent) override;
    void ccTouchesEnded(CCSet* pTouches, CCEvent* pEvent) override;
    void ccTouchesCancelled(CCSet* pTouches, CCEvent* pEvent) override;
    void didAccelerate(CCAcceleration* pAccelerationValue) override;

    // Registers with the touch dispatcher by the script entry or the touch mode.
    virtual void registerWithTouchDispatcher();
    // Replaces the script touch handler; re-registers at once when touch is enabled.
    virtual void registerScriptTouchHandler(int nHandler, bool bIsMultiTouches = false, int nPriority = 0,
                                            bool bSwallowsTouches = false);
    virtual void unregisterScriptTouchHandler();

    // ===== input switches (they act at once only while running) =====
    virtual bool isTouchEnabled() { return m_bTouchEnabled; }
    virtual void setTouchEnabled(bool value);
    virtual void setTouchMode(ccTouchesMode mode);
    virtual int getTouchMode() { return m_eTouchMode; }
    virtual void setTouchPriority(int priority);
    virtual int getTouchPriority() { return m_nTouchPriority; }
    virtual bool isAccelerometerEnabled() { return m_bAccelerometerEnabled; }
    virtual void setAccelerometerEnabled(bool value);
    virtual void setAccelerometerInterval(double interval);
    virtual bool isKeypadEnabled() { return m_bKeypadEnabled; }
    virtual void setKeypadEnabled(bool value);
    void keyBackClicked() override;
    void keyMenuClicked() override;

    // ===== script handlers of keys and accelerometer =====
    void registerScriptKeypadHandler(int nHandler);
    void unregisterScriptKeypadHandler();
    void registerScriptAccelerateHandler(int nHandler);
    void unregisterScriptAccelerateHandler();
    CCTouchScriptHandlerEntry* getScriptTouchHandlerEntry() { return m_pScriptTouchHandlerEntry; }
    CCScriptHandlerEntry* getScriptKeypadHandlerEntry() { return m_pScriptKeypadHandlerEntry; }
    CCScriptHandlerEntry* getScriptAccelerateHandlerEntry() { return m_pScriptAccelerateHandlerEntry; }

    // ===== life in the running scene =====
    void onEnter() override;
    void onExit() override;
    void onEnterTransitionDidFinish() override;

protected:
    // The touch event of a script-typed layer; 0 without a script engine.
    int scriptTouchEvent(int eventType, CCTouch* pTouch);
    int scriptTouchesEvent(int eventType, CCSet* pTouches);
    void scriptKeypadEvent(int kind);

    bool m_bTouchEnabled;
    bool m_bAccelerometerEnabled;
    bool m_bKeypadEnabled;
    CCTouchScriptHandlerEntry* m_pScriptTouchHandlerEntry;  // retained
    CCScriptHandlerEntry* m_pScriptKeypadHandlerEntry;      // retained
    CCScriptHandlerEntry* m_pScriptAccelerateHandlerEntry;  // retained
    int m_nTouchPriority;
    ccTouchesMode m_eTouchMode;
};

class CCLayerRGBA : public CCLayer, public CCRGBAProtocol {
public:
    CCLayerRGBA();
    // Autoreleased.
    static CCLayerRGBA* create();
    // Opaque white, both cascades off.
    bool init() override;

    unsigned char getOpacity() override { return _realOpacity; }
    unsigned char getDisplayedOpacity() override { return _displayedOpacity; }
    void setOpacity(unsigned char opacity) override;
    void updateDisplayedOpacity(unsigned char parentOpacity) override;
    bool isCascadeOpacityEnabled() override { return _cascadeOpacityEnabled; }
    void setCascadeOpacityEnabled(bool cascadeOpacityEnabled) override {
        _cascadeOpacityEnabled = cascadeOpacityEnabled;
    }
    const ccColor3B& getColor() override { return _realColor; }
    const ccColor3B& getDisplayedColor() override { return _displayedColor; }
    void setColor(const ccColor3B& color) override;
    void updateDisplayedColor(const ccColor3B& parentColor) override;
    bool isCascadeColorEnabled() override { return _cascadeColorEnabled; }
    void setCascadeColorEnabled(bool cascadeColorEnabled) override { _cascadeColorEnabled = cascadeColorEnabled; }
    // Does nothing; always false.
    void setOpacityModifyRGB(bool bValue) override {}
    bool isOpacityModifyRGB() override { return false; }

protected:
    unsigned char _displayedOpacity;
    unsigned char _realOpacity;
    ccColor3B _displayedColor;
    ccColor3B _realColor;
    bool _cascadeOpacityEnabled;
    bool _cascadeColorEnabled;
};

}  // namespace e2d
