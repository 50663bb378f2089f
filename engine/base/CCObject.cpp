// Reference counting, autorelease hand-off and the destruction report to the
// script engine.
#include "base/CCObject.h"

#include <atomic>

#include "base/CCAutoreleasePool.h"
#include "base/CCDataVisitor.h"
#include "platform/CCCommon.h"
#include "script/CCScriptSupport.h"

namespace e2d {

namespace {
// Object numbers: incremented before use, so the first object gets 1. Atomic
// because the texture loader thread creates objects too (images, PVR data).
std::atomic<unsigned int> s_uObjectCount{0};
}  // namespace

CCObject* CCCopying::copyWithZone(CCZone*) { return nullptr; }

CCObject::CCObject()
    : m_uID(s_uObjectCount.fetch_add(1, std::memory_order_relaxed) + 1),
      m_nLuaID(0),
      m_uReference(1),
      m_uAutoReleaseCount(0) {}

CCObject::~CCObject() {
    if (m_uAutoReleaseCount > 0) {
        CCPoolManager::sharedPoolManager()->removeObject(this);
    }
    CCScriptEngineProtocol* pEngine = CCScriptEngineManager::sharedManager()->getScriptEngine();
    if (pEngine == nullptr) {
        return;
    }
    // The Lua engine only tracks objects that were pushed to a script.
    if (m_nLuaID != 0 || pEngine->getScriptType() == kScriptTypeJavascript) {
        pEngine->removeScriptObjectByCCObject(this);
    }
}

void CCObject::release() {
    // A count already at zero means the object is being destroyed: a release
    // from inside its own teardown must not delete it a second time.
    if (m_uReference == 0) {
        CCLog("CCObject::release: object %u released at a reference count of 0", m_uID);
        return;
    }
    --m_uReference;
    if (m_uReference == 0) {
        delete this;
    }
}

void CCObject::retain() { ++m_uReference; }

CCObject* CCObject::autorelease() {
    CCPoolManager::sharedPoolManager()->addObject(this);
    return this;
}

CCObject* CCObject::copy() { return copyWithZone(nullptr); }

bool CCObject::isSingleReference() const { return m_uReference == 1; }

unsigned int CCObject::retainCount() const { return m_uReference; }

bool CCObject::isEqual(const CCObject* pObject) { return this == pObject; }

void CCObject::acceptVisitor(CCDataVisitor& visitor) { visitor.visitObject(this); }

void CCObject::update(float) {}

}  // namespace e2d
