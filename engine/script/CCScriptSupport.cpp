// Script engine manager and the plain and touch handler entries.
#include "script/CCScriptSupport.h"

#include "platform/CCCommon.h"

namespace e2d {

namespace {
// Shared by all entry kinds; raised before use, so the first entry gets 1.
int s_nNewEntryId = 0;
}  // namespace

// ===== CCScriptHandlerEntry =====

CCScriptHandlerEntry::CCScriptHandlerEntry(int nHandler) : m_nHandler(nHandler), m_nEntryId(++s_nNewEntryId) {}

CCScriptHandlerEntry* CCScriptHandlerEntry::create(int nHandler) {
    CCScriptHandlerEntry* pEntry = new CCScriptHandlerEntry(nHandler);
    pEntry->autorelease();
    return pEntry;
}

CCScriptHandlerEntry::~CCScriptHandlerEntry() { releaseHandler(); }

void CCScriptHandlerEntry::releaseHandler() {
    if (m_nHandler == 0) {
        return;
    }
    // Without an engine the handler died with the engine's script state.
    CCScriptEngineProtocol* pEngine = CCScriptEngineManager::sharedManager()->getScriptEngine();
    if (pEngine != nullptr) {
        pEngine->removeScriptHandler(m_nHandler);
    }
    m_nHandler = 0;
}

// ===== CCTouchScriptHandlerEntry =====

CCTouchScriptHandlerEntry::CCTouchScriptHandlerEntry(int nHandler)
    : CCScriptHandlerEntry(nHandler), m_bIsMultiTouches(false), m_nPriority(0), m_bSwallowsTouches(false) {}

CCTouchScriptHandlerEntry* CCTouchScriptHandlerEntry::create(int nHandler, bool bIsMultiTouches, int nPriority,
                                                             bool bSwallowsTouches) {
    CCTouchScriptHandlerEntry* pEntry = new CCTouchScriptHandlerEntry(nHandler);
    pEntry->m_bIsMultiTouches = bIsMultiTouches;
    pEntry->m_nPriority = nPriority;
    pEntry->m_bSwallowsTouches = bSwallowsTouches;
    pEntry->autorelease();
    return pEntry;
}

CCTouchScriptHandlerEntry::~CCTouchScriptHandlerEntry() { releaseHandler(); }

// ===== CCScriptEngineManager =====

CCScriptEngineManager* CCScriptEngineManager::sharedManager() {
    // Destroyed at process exit, which deletes the engine still installed.
    static CCScriptEngineManager s_oManager;
    return &s_oManager;
}

CCScriptEngineManager::~CCScriptEngineManager() { removeScriptEngine(); }

void CCScriptEngineManager::setScriptEngine(CCScriptEngineProtocol* pScriptEngine) {
    // Installing the current engine again must not delete it.
    if (pScriptEngine != nullptr && pScriptEngine == m_pScriptEngine) {
        CCLog("CCScriptEngineManager::setScriptEngine: this script engine is already set");
        return;
    }
    if (m_pScriptEngine != nullptr) {
        CCScriptEngineProtocol* pOld = m_pScriptEngine;
        m_pScriptEngine = nullptr;
        delete pOld;
    }
    m_pScriptEngine = pScriptEngine;
}

}  // namespace e2d
