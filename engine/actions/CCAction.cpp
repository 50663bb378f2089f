// CCAction and CCFiniteTimeAction: the base contract of every action.
#include "actions/CCAction.h"

#include <cmath>

#include "base/CCString.h"
#include "base/ccMacros.h"
#include "nodes/CCNode.h"
#include "platform/CCCommon.h"

namespace e2d {

CCAction::CCAction() : m_pOriginalTarget(nullptr), m_pTarget(nullptr), m_nTag(kCCActionTagInvalid) {}

// A started action keeps its target alive: one removed without a stop, or run by two
// containers at once, could otherwise point to a freed node.
CCAction::~CCAction() { CC_SAFE_RELEASE(m_pTarget); }

void CCAction::setTarget(CCNode* pTarget) {
    if (pTarget == m_pTarget) return;
    CC_SAFE_RETAIN(pTarget);
    CC_SAFE_RELEASE(m_pTarget);
    m_pTarget = pTarget;
}

CCAction* CCAction::create() {
    CCAction* pRet = new CCAction();
    pRet->autorelease();
    return pRet;
}

const char* CCAction::description() {
    return CCString::createWithFormat("<CCAction | Tag = %d>", m_nTag)->getCString();
}

CCObject* CCAction::copyWithZone(CCZone* pZone) {
    CCAction* pRet = nullptr;
    if (pZone && pZone->m_pCopyObject) {
        pRet = static_cast<CCAction*>(pZone->m_pCopyObject);
    } else {
        pRet = new CCAction();
    }
    pRet->m_nTag = m_nTag;
    return pRet;
}

bool CCAction::isDone() { return true; }

void CCAction::startWithTarget(CCNode* aTarget) {
    m_pOriginalTarget = aTarget;
    setTarget(aTarget);
}

void CCAction::stop() { setTarget(nullptr); }

void CCAction::step(float) {}

void CCAction::update(float) {}

void CCFiniteTimeAction::setDuration(float duration) {
    if (std::isnan(duration) || duration < 0) {
        CCLog("CCFiniteTimeAction::setDuration: invalid duration %f taken as 0", duration);
        duration = 0;
    }
    m_fDuration = duration;
}

CCFiniteTimeAction* CCFiniteTimeAction::reverse() { return nullptr; }

}  // namespace e2d
