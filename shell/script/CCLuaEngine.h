// CCLuaEngine: the engine's script engine over one CCLuaStack; turns engine events
// into calls of Lua handler functions with fixed argument lists.
#pragma once

#include "script/CCLuaStack.h"
#include "script/CCScriptSupport.h"

namespace e2d {

class CCPoint;

// Table-view request kinds handed to the table view's script handlers.
enum {
    kTableViewScroll = 0,
    kTableViewZoom,
    kTableCellTouched,
    kTableCellHighLight,
    kTableCellUnhighLight,
    kTableCellWillRecycle,
    kTableCellSizeForIndex,
    kTableCellSizeAtIndex,
    kNumberOfCellsInTableView,
};

// One touch of a multi-touch event, in GL coordinates.
struct CCLuaTouchPoint {
    float x;
    float y;
    int id;
};

class CCLuaEngine : public CCScriptEngineProtocol {
public:
    // The shared engine, built with a new Lua state on first use.
    static CCLuaEngine* sharedEngine();
    // The shared engine or null, without building one.
    static CCLuaEngine* peekEngine() { return m_defaultEngine; }
    // Releases the stack (closing its state) and forgets the shared instance.
    ~CCLuaEngine() override;

    CCLuaStack* getLuaStack() { return m_pStack; }

    ccScriptType getScriptType() override { return kScriptTypeLua; }
    void removeScriptObjectByCCObject(CCObject* pObj) override;
    void removeScriptObjectParts(CCObject* pObj) override;
    void removeScriptHandler(int nHandler) override;
    int reallocateScriptHandler(int nHandler) override;
    int executeString(const char* codes) override;
    int executeScriptFile(const char* filename) override;
    int executeGlobalFunction(const char* functionName) override;
    int executeNodeEvent(CCNode* pNode, int nAction) override;
    int executeMenuItemEvent(CCMenuItem* pMenuItem) override;
    int executeNotificationEvent(CCNotificationCenter* pNotificationCenter, const char* pszName) override;
    int executeCallFuncActionEvent(CCCallFunc* pAction, CCObject* pTarget = nullptr) override;
    int executeSchedule(int nHandler, float dt, CCNode* pNode = nullptr) override;
    int executeLayerTouchesEvent(CCLayer* pLayer, int eventType, CCSet* pTouches) override;
    int executeLayerTouchEvent(CCLayer* pLayer, int eventType, CCTouch* pTouch) override;
    int executeLayerKeypadEvent(CCLayer* pLayer, int eventType) override;
    int executeAccelerometerEvent(CCLayer* pLayer, CCAcceleration* pAccelerationValue) override;
    int executeEvent(int nHandler, const char* pEventName, CCObject* pEventSource = nullptr,
                     const char* pEventSourceClassName = nullptr) override;
    int executeEventWithArgs(int nHandler, CCArray* pArgs) override;
    bool handleAssert(const char* msg) override;
    bool parseConfig(int type, const std::string& str) override;
    void addSearchPath(const char* path) override;
    void addLuaLoader(ccScriptLoader func) override;

    // The handler side of each event, once the handler id is read from its owner.
    int executeNodeEventHandler(int nHandler, int nAction);
    int executeMenuItemHandler(int nHandler, int nTag, CCObject* pMenuItem);
    int executeCallFuncHandler(int nHandler, CCObject* pTarget);
    int executeLayerTouchesHandler(int nHandler, int eventType, const CCLuaTouchPoint* pTouches, int nCount);
    int executeLayerTouchHandler(int nHandler, int eventType, const CCPoint& pt, CCObject* pTouch);
    // The same from the engine's touches: each touch's view location in GL coordinates.
    int executeTouchesHandler(int nHandler, int eventType, CCSet* pTouches);
    int executeTouchHandler(int nHandler, int eventType, CCTouch* pTouch);
    int executeLayerKeypadHandler(int nHandler, int eventType);
    int executeAccelerometerHandler(int nHandler, double x, double y, double z, double timestamp);
    // A table view's request; pValue is the cell (kinds 2-5) or an unsigned int index
    // (kinds 6-7). Results of kinds 6-8 are appended to pResult.
    int executeTableViewHandler(int nHandler, int nKind, CCObject* pTableView, void* pValue, CCArray* pResult);

private:
    CCLuaEngine() : m_pStack(nullptr) {}
    // Calls the handler with the n arguments already pushed; they are dropped with
    // everything the call left.
    int callHandler(int nHandler, int numArgs);
    // Drops what an operation left above the stack top it started from. An event
    // raised from inside a Lua call (a coroutine, say) must keep the values of the
    // frame it interrupts: emptying the whole stack would drop them, the running
    // coroutine among them, and the collector could free it under its own feet.
    void cleanTo(int nTop);

    CCLuaStack* m_pStack;  // retained
    static CCLuaEngine* m_defaultEngine;
};

}  // namespace e2d
