// Notification centre and its observer records.
#include "support/CCNotificationCenter.h"

#include <cstring>

#include "base/CCArray.h"
#include "script/CCScriptSupport.h"

namespace e2d {

namespace {
// Created on the first call to sharedNotificationCenter and set back to null by
// purgeNotificationCenter.
CCNotificationCenter* s_sharedNotifCenter = nullptr;
const unsigned int kObserversInitialCapacity = 3;

// Both names must be non-null; stored names always are, because the observer constructor replaces
// null with "".
bool sameName(const char* a, const char* b) { return std::strcmp(a, b) == 0; }
}  // namespace

// {=== Observer

CCNotificationObserver::CCNotificationObserver(CCObject* target, SEL_CallFuncO selector, const char* name,
                                               CCObject* obj)
    : m_target(target), m_selector(selector), m_name(nullptr), m_object(obj), m_nHandler(0) {
    if (!name) name = "";
    size_t length = std::strlen(name);
    // The observer owns this copy, so the caller's string may change or go away; the destructor
    // frees it.
    m_name = new char[length + 1];
    std::memcpy(m_name, name, length + 1);
}

CCNotificationObserver::~CCNotificationObserver() { delete[] m_name; }

void CCNotificationObserver::performSelector(CCObject* obj) {
    // Calls the member-function pointer on the target; script observers are built with a null
    // selector and never reach this call.
    if (m_target && m_selector) (m_target->*m_selector)(obj);
}

CCObject* CCNotificationObserver::getTarget() { return m_target; }
SEL_CallFuncO CCNotificationObserver::getSelector() { return m_selector; }
const char* CCNotificationObserver::getName() { return m_name; }
CCObject* CCNotificationObserver::getObject() { return m_object; }
int CCNotificationObserver::getHandler() { return m_nHandler; }
void CCNotificationObserver::setHandler(int var) { m_nHandler = var; }

// {=== Centre

CCNotificationCenter::CCNotificationCenter()
    : m_observers(new CCArray(kObserversInitialCapacity)), m_scriptHandler(0) {}

// The array holds the references to the observers, so releasing it releases them too.
CCNotificationCenter::~CCNotificationCenter() { m_observers->release(); }

CCNotificationCenter* CCNotificationCenter::sharedNotificationCenter() {
    if (!s_sharedNotifCenter) s_sharedNotifCenter = new CCNotificationCenter();
    return s_sharedNotifCenter;
}

// Releases the shared centre and nulls the pointer, so the next sharedNotificationCenter call
// builds a fresh one.
void CCNotificationCenter::purgeNotificationCenter() { CC_SAFE_RELEASE_NULL(s_sharedNotifCenter); }

bool CCNotificationCenter::observerExisted(CCObject* target, const char* name) {
    CCObject* obj = nullptr;
    CCARRAY_FOREACH(m_observers, obj) {
        CCNotificationObserver* observer = static_cast<CCNotificationObserver*>(obj);
        // A match is on target and name only, not the selector or the object filter.
        if (observer->getTarget() == target && sameName(observer->getName(), name)) return true;
    }
    return false;
}

void CCNotificationCenter::addObserver(CCObject* target, SEL_CallFuncO selector, const char* name, CCObject* obj) {
    // A null name is ignored, and so is a second registration of the same target and name, even
    // with another selector or filter.
    if (!name || observerExisted(target, name)) return;
    CCNotificationObserver* observer = new CCNotificationObserver(target, selector, name, obj);
    // The autorelease balances the new, leaving the array's reference as the only one that keeps
    // the observer alive.
    observer->autorelease();
    m_observers->addObject(observer);
}

void CCNotificationCenter::registerScriptObserver(CCObject* target, int handler, const char* name) {
    if (!name || observerExisted(target, name)) return;
    CCNotificationObserver* observer = new CCNotificationObserver(target, nullptr, name, nullptr);
    observer->setHandler(handler);
    observer->autorelease();
    m_observers->addObject(observer);
}

int CCNotificationCenter::removeObserversOf(CCObject* target, const char* name) {
    int removed = 0;
    // Walks backwards so that a removal shifts only entries already visited: with 3 observers,
    // removing index 2 leaves indices 1 and 0 valid.
    for (int i = static_cast<int>(m_observers->count()) - 1; i >= 0; --i) {
        CCNotificationObserver* observer = static_cast<CCNotificationObserver*>(m_observers->objectAtIndex(i));
        if (observer->getTarget() != target) continue;
        // A null name removes all of the target's observers; this is the path removeAllObservers
        // takes.
        if (name && !sameName(observer->getName(), name)) continue;
        m_observers->removeObjectAtIndex(i);
        ++removed;
    }
    return removed;
}

void CCNotificationCenter::removeObserver(CCObject* target, const char* name) {
    // A null name does nothing here, unlike removeAllObservers.
    if (name) removeObserversOf(target, name);
}

void CCNotificationCenter::unregisterScriptObserver(CCObject* target, const char* name) {
    if (name) removeObserversOf(target, name);
}

int CCNotificationCenter::removeAllObservers(CCObject* target) { return removeObserversOf(target, nullptr); }

void CCNotificationCenter::postNotification(const char* name, CCObject* sender) {
    if (!name) return;
    // The copy holds its own references, so an observer removed by a call lives on
    // until this post ends.
    CCArray* snapshot = new CCArray(m_observers->count());
    snapshot->addObjectsFromArray(m_observers);
    CCObject* obj = nullptr;
    CCARRAY_FOREACH(snapshot, obj) {
        CCNotificationObserver* observer = static_cast<CCNotificationObserver*>(obj);
        if (!sameName(observer->getName(), name)) continue;
        // An observer is skipped only when both its filter and the sender are non-null and differ.
        if (observer->getObject() != sender && observer->getObject() && sender) continue;
        if (observer->getHandler() != 0) {
            CCScriptEngineProtocol* engine = CCScriptEngineManager::sharedManager()->getScriptEngine();
            // The engine gets this centre and the name, not the sender or this observer's handler;
            // every matching script observer calls it again.
            if (engine) engine->executeNotificationEvent(this, name);
        } else {
            // The callback gets the sender, or the observer's own filter object when the post has
            // no sender.
            observer->performSelector(sender ? sender : observer->getObject());
        }
    }
    // Observers removed during the post lose their last reference here.
    snapshot->release();
}

void CCNotificationCenter::postNotification(const char* name) { postNotification(name, nullptr); }

int CCNotificationCenter::getObserverHandlerByName(const char* name) {
    if (!name || !name[0] || m_observers->count() == 0) return -1;
    CCObject* obj = nullptr;
    CCARRAY_FOREACH(m_observers, obj) {
        CCNotificationObserver* observer = static_cast<CCNotificationObserver*>(obj);
        // Returns the first observer with that name in registration order; a C++ observer gives 0.
        if (sameName(observer->getName(), name)) return observer->getHandler();
    }
    return -1;
}

}  // namespace e2d
