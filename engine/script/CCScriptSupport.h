// The engine's only door to scripts: the script-engine interface, the manager
// holding the current engine, and the records that keep script handler ids.
#pragma once

#include <string>

#include "base/CCObject.h"

struct lua_State;

namespace e2d {

class CCTimer;
class CCLayer;
class CCMenuItem;
class CCNotificationCenter;
class CCCallFunc;
class CCNode;
class CCTouch;
class CCSet;
class CCArray;
struct CCAcceleration;

enum ccScriptType {
    kScriptTypeNone = 0,
    kScriptTypeLua = 1,
    // A second script kind that objects also report to; not implemented here.
    kScriptTypeJavascript = 2,
};

// A loader added to the script's module searchers.
typedef int (*ccScriptLoader)(lua_State* L);

// ===== handler entries =====

// A script handler id with an entry id; gives the handler back to the script
// engine when it dies.
class CCScriptHandlerEntry : public CCObject {
public:
    // Autoreleased; the entry id comes from the counter shared by every entry kind.
    static CCScriptHandlerEntry* create(int nHandler);
    ~CCScriptHandlerEntry() override;

    int getHandler() const { return m_nHandler; }
    int getEntryId() const { return m_nEntryId; }

protected:
    explicit CCScriptHandlerEntry(int nHandler);
    // Hands the handler back to the current script engine, once.
    void releaseHandler();

    int m_nHandler;  // 0 = none
    int m_nEntryId;
};

// A script function run by the scheduler through its own timer; implemented in director/CCScheduler.cpp.
class CCSchedulerScriptHandlerEntry : public CCScriptHandlerEntry {
public:
    // Autoreleased; the timer fires every fInterval seconds.
    static CCSchedulerScriptHandlerEntry* create(int nHandler, float fInterval, bool bPaused);
    ~CCSchedulerScriptHandlerEntry() override;

    CCTimer* getTimer() { return m_pTimer; }
    bool isPaused() const { return m_bPaused; }
    void setPaused(bool bPaused) { m_bPaused = bPaused; }
    bool isMarkedForDeletion() const { return m_bMarkedForDeletion; }
    void markedForDeletion() { m_bMarkedForDeletion = true; }

private:
    explicit CCSchedulerScriptHandlerEntry(int nHandler);
    bool init(float fInterval, bool bPaused);

    CCTimer* m_pTimer;  // retained
    bool m_bPaused;
    bool m_bMarkedForDeletion;
};

// A layer's script touch handler with its touch settings.
class CCTouchScriptHandlerEntry : public CCScriptHandlerEntry {
public:
    // Autoreleased.
    static CCTouchScriptHandlerEntry* create(int nHandler, bool bIsMultiTouches, int nPriority, bool bSwallowsTouches);
    ~CCTouchScriptHandlerEntry() override;

    bool isMultiTouches() const { return m_bIsMultiTouches; }
    int getPriority() const { return m_nPriority; }
    bool getSwallowsTouches() const { return m_bSwallowsTouches; }

private:
    explicit CCTouchScriptHandlerEntry(int nHandler);

    bool m_bIsMultiTouches;
    int m_nPriority;
    bool m_bSwallowsTouches;
};

// ===== the script engine =====

class CCScriptEngineProtocol {
public:
    virtual ~CCScriptEngineProtocol() {}

    virtual ccScriptType getScriptType() { return kScriptTypeNone; }
    // The object is being destroyed: the script side drops its proxy.
    virtual void removeScriptObjectByCCObject(CCObject* pObj) = 0;
    // The object's storage moved (a grown buffer): the script side drops the values it
    // holds of the object's parts; the object's own value stays.
    virtual void removeScriptObjectParts(CCObject* pObj) {}
    // Forgets the function stored under the handler id.
    virtual void removeScriptHandler(int nHandler) {}
    // Stores the handler's function under a new id; -1 when there is none.
    virtual int reallocateScriptHandler(int nHandler) { return -1; }
    virtual int executeString(const char* codes) = 0;
    // 0 on success.
    virtual int executeScriptFile(const char* filename) = 0;
    virtual int executeGlobalFunction(const char* functionName) = 0;
    virtual int executeNodeEvent(CCNode* pNode, int nAction) = 0;
    virtual int executeMenuItemEvent(CCMenuItem* pMenuItem) = 0;
    virtual int executeNotificationEvent(CCNotificationCenter* pNotificationCenter, const char* pszName) = 0;
    virtual int executeCallFuncActionEvent(CCCallFunc* pAction, CCObject* pTarget = nullptr) = 0;
    virtual int executeSchedule(int nHandler, float dt, CCNode* pNode = nullptr) = 0;
    virtual int executeLayerTouchesEvent(CCLayer* pLayer, int eventType, CCSet* pTouches) = 0;
    virtual int executeLayerTouchEvent(CCLayer* pLayer, int eventType, CCTouch* pTouch) = 0;
    virtual int executeLayerKeypadEvent(CCLayer* pLayer, int eventType) = 0;
    virtual int executeAccelerometerEvent(CCLayer* pLayer, CCAcceleration* pAccelerationValue) = 0;
    virtual int executeEvent(int nHandler, const char* pEventName, CCObject* pEventSource = nullptr,
                             const char* pEventSourceClassName = nullptr) = 0;
    virtual int executeEventWithArgs(int nHandler, CCArray* pArgs) { return 0; }
    // Raises a script error when a script call is running; false otherwise.
    virtual bool handleAssert(const char* msg) = 0;
    virtual bool parseConfig(int type, const std::string& str) = 0;
    virtual void addSearchPath(const char* path) = 0;
    virtual void addLuaLoader(ccScriptLoader func) = 0;
};

// Holds the current script engine (owned); null until the shell installs one.
class CCScriptEngineManager {
public:
    ~CCScriptEngineManager();

    static CCScriptEngineManager* sharedManager();

    CCScriptEngineProtocol* getScriptEngine() { return m_pScriptEngine; }
    // Deletes the current engine, then stores the new one (null removes it); setting
    // the current engine again is reported and ignored.
    void setScriptEngine(CCScriptEngineProtocol* pScriptEngine);
    void removeScriptEngine() { setScriptEngine(nullptr); }

private:
    CCScriptEngineManager() : m_pScriptEngine(nullptr) {}

    CCScriptEngineProtocol* m_pScriptEngine;
};

}  // namespace e2d
