// CCCallFunc and CCCallFuncN: methods and script functions called from actions.
#include "actions/CCActionCallFunc.h"

#include "actions/ccActionCopy.h"
#include "base/ccMacros.h"
#include "nodes/CCNode.h"
#include "script/CCScriptSupport.h"

namespace e2d {

namespace {

// Looked up on every call rather than kept, so each use sees whichever engine is registered at
// that moment; callers take a null result to mean no engine and skip the script part.
CCScriptEngineProtocol* scriptEngine() { return CCScriptEngineManager::sharedManager()->getScriptEngine(); }

}  // namespace

// ===== CCCallFunc =====

CCCallFunc::~CCCallFunc() {
    // Only a nonzero id is handed back, since 0 means no handler was set; with no engine
    // registered the id is not removed.
    if (m_nScriptHandler != 0) {
        if (CCScriptEngineProtocol* pEngine = scriptEngine()) pEngine->removeScriptHandler(m_nScriptHandler);
    }
    CC_SAFE_RELEASE(m_pSelectorTarget);
}

// initWithTarget retains the object before the selector is stored, and its result is not checked
// because it always answers true.
CCCallFunc* CCCallFunc::create(CCObject* pSelectorTarget, SEL_CallFunc selector) {
    CCCallFunc* pRet = new CCCallFunc();
    pRet->initWithTarget(pSelectorTarget);
    pRet->m_pCallFunc = selector;
    pRet->autorelease();
    return pRet;
}

// No object and no selector are set, so execute runs only the script part.
CCCallFunc* CCCallFunc::create(int nHandler) {
    CCCallFunc* pRet = new CCCallFunc();
    pRet->setScriptHandler(nHandler);
    pRet->autorelease();
    return pRet;
}

// Passing the object already held changes no counts; otherwise the new one is retained before the
// old one is released.
bool CCCallFunc::initWithTarget(CCObject* pSelectorTarget) {
    if (pSelectorTarget != m_pSelectorTarget) {
        CC_SAFE_RETAIN(pSelectorTarget);
        CC_SAFE_RELEASE(m_pSelectorTarget);
        m_pSelectorTarget = pSelectorTarget;
    }
    return true;
}

// Both parts run when both are set: the method first, then the script function.
void CCCallFunc::execute() {
    if (m_pCallFunc && m_pSelectorTarget) (m_pSelectorTarget->*m_pCallFunc)();
    if (m_nScriptHandler != 0) {
        if (CCScriptEngineProtocol* pEngine = scriptEngine()) pEngine->executeCallFuncActionEvent(this, nullptr);
    }
}

// Instant action: the time argument is ignored and each call runs execute once.
void CCCallFunc::update(float) { execute(); }

// Both selector kinds are copied so the same helper also serves CCCallFuncN, whose copy goes
// through CCCallFunc::copyWithZone.
void CCCallFunc::copyCallInto(CCCallFunc* pCopy) {
    pCopy->initWithTarget(m_pSelectorTarget);
    pCopy->m_pCallFunc = m_pCallFunc;
    pCopy->m_pCallFuncN = m_pCallFuncN;
    // Only a positive id is reallocated; otherwise the copy's handler is left as it is.
    if (m_nScriptHandler > 0) {
        // The copy owns a handler of its own for the same function; none when the
        // engine no longer holds the function.
        CCScriptEngineProtocol* pEngine = scriptEngine();
        const int nHandler = pEngine ? pEngine->reallocateScriptHandler(m_nScriptHandler) : 0;
        // A non-positive answer from the engine is stored as 0, so the copy only ever owns a
        // positive id, which its destructor gives back.
        pCopy->setScriptHandler(nHandler > 0 ? nHandler : 0);
    }
}

CCObject* CCCallFunc::copyWithZone(CCZone* pZone) {
    CCActionCopy<CCCallFunc> copy(pZone);
    CCActionInstant::copyWithZone(copy.zone());
    copyCallInto(copy.get());
    return copy.get();
}

// ===== CCCallFuncN =====

CCCallFuncN* CCCallFuncN::create(CCObject* pSelectorTarget, SEL_CallFuncN selector) {
    CCCallFuncN* pRet = new CCCallFuncN();
    pRet->initWithTarget(pSelectorTarget, selector);
    pRet->autorelease();
    return pRet;
}

CCCallFuncN* CCCallFuncN::create(int nHandler) {
    CCCallFuncN* pRet = new CCCallFuncN();
    pRet->setScriptHandler(nHandler);
    pRet->autorelease();
    return pRet;
}

bool CCCallFuncN::initWithTarget(CCObject* pSelectorTarget, SEL_CallFuncN selector) {
    CCCallFunc::initWithTarget(pSelectorTarget);
    m_pCallFuncN = selector;
    return true;
}

void CCCallFuncN::execute() {
    CCObject* pSelectorTarget = m_pSelectorTarget;
    const SEL_CallFuncN selector = m_pCallFuncN;
    // The node handed to both the method and the script function is m_pTarget, the node the action
    // runs on.
    if (selector && pSelectorTarget) (pSelectorTarget->*selector)(m_pTarget);
    if (m_nScriptHandler != 0) {
        if (CCScriptEngineProtocol* pEngine = scriptEngine()) pEngine->executeCallFuncActionEvent(this, m_pTarget);
    }
}

CCObject* CCCallFuncN::copyWithZone(CCZone* pZone) {
    CCActionCopy<CCCallFuncN> copy(pZone);
    // CCCallFunc::copyWithZone fills this same object, the N selector included through
    // copyCallInto, so nothing more is copied here.
    CCCallFunc::copyWithZone(copy.zone());
    return copy.get();
}

unsigned int CCCallFuncN::getClassTypeInfo() {
    // The family reports the name of its base class.
    static const unsigned int s_uId = ccTypeNameHash("N3e2d10CCCallFuncE");
    // Hashed once, on the first call, and kept in the function-local static.
    return s_uId;
}

}  // namespace e2d
