// The engine's named-notification hub: observers register for a name, and posting
// the name calls each matching observer's script handler or selector.
#pragma once

#include "base/CCObject.h"

namespace e2d {

class CCArray;

// An observer callback: a member function of the target taking the sender.
typedef void (CCObject::*SEL_CallFuncO)(CCObject*);
#define callfuncO_selector(_SELECTOR) (::e2d::SEL_CallFuncO)(&_SELECTOR)

class CCNotificationObserver : public CCObject {
public:
    // Copies the name (null counts as ""); no handler.
    CCNotificationObserver(CCObject* target, SEL_CallFuncO selector, const char* name, CCObject* obj);
    ~CCNotificationObserver() override;

    // Calls the selector on the target with obj; nothing without a target or selector.
    void performSelector(CCObject* obj);

    virtual CCObject* getTarget();
    virtual SEL_CallFuncO getSelector();
    virtual const char* getName();
    virtual CCObject* getObject();
    virtual int getHandler();
    virtual void setHandler(int var);

private:
    CCObject* m_target;  // not retained
    SEL_CallFuncO m_selector;
    char* m_name;        // owned copy
    CCObject* m_object;  // sender filter; not retained, may be null
    int m_nHandler;      // script handler, 0 = none
};

class CCNotificationCenter : public CCObject {
public:
    CCNotificationCenter();
    ~CCNotificationCenter() override;

    // The shared centre, created on first use.
    static CCNotificationCenter* sharedNotificationCenter();
    // Releases the shared centre and its observers.
    static void purgeNotificationCenter();

    // A C++ observer; nothing when the target already observes the name.
    void addObserver(CCObject* target, SEL_CallFuncO selector, const char* name, CCObject* obj);
    // Removes the observers of the target for the name.
    void removeObserver(CCObject* target, const char* name);
    // A script observer; nothing when the target already observes the name.
    void registerScriptObserver(CCObject* target, int handler, const char* name);
    void unregisterScriptObserver(CCObject* target, const char* name);
    // Removes every observer of the target; returns how many.
    int removeAllObservers(CCObject* target);

    // Calls, in registration order, each observer of the name whose object filter
    // is null, is the sender, or the sender is null. Observers added or removed by
    // these calls do not change this post.
    void postNotification(const char* name, CCObject* sender);
    void postNotification(const char* name);

    int getScriptHandler() { return m_scriptHandler; }
    // Handler of the first observer of the name; -1 for a null or empty name or
    // when no observer has that name.
    int getObserverHandlerByName(const char* name);

private:
    bool observerExisted(CCObject* target, const char* name);
    // Removes the observers of the target, all of them or those of one name.
    int removeObserversOf(CCObject* target, const char* name);

    CCArray* m_observers;
    int m_scriptHandler;  // 0; not used here
};

}  // namespace e2d
