// CCFollow: keeps a followed node in the middle of the window, within a world rectangle.
#include "actions/CCAction.h"
#include "base/CCPointExtension.h"
#include "director/CCDirector.h"
#include "nodes/CCNode.h"
#include "platform/CCCommon.h"

namespace e2d {

CCFollow::CCFollow()
    : m_pobFollowedNode(nullptr),
      m_bBoundarySet(false),
      m_bBoundaryFullyCovered(false),
      m_fLeftBoundary(0),
      m_fRightBoundary(0),
      m_fTopBoundary(0),
      m_fBottomBoundary(0) {}

CCFollow::~CCFollow() { CC_SAFE_RELEASE(m_pobFollowedNode); }

CCFollow* CCFollow::create(CCNode* pFollowedNode, const CCRect& rect) {
    CCFollow* pRet = new CCFollow();
    if (pRet->initWithTarget(pFollowedNode, rect)) {
        pRet->autorelease();
        return pRet;
    }
    delete pRet;
    return nullptr;
}

bool CCFollow::initWithTarget(CCNode* pFollowedNode, const CCRect& rect) {
    if (!pFollowedNode) {
        CCLog("CCFollow: null node to follow");
        return false;
    }
    // Retaining before releasing keeps the node alive when the same node is set again.
    pFollowedNode->retain();
    CC_SAFE_RELEASE(m_pobFollowedNode);
    m_pobFollowedNode = pFollowedNode;
    // A zero rectangle means no bounds, and step then follows the node freely.
    m_bBoundarySet = !rect.equals(CCRectZero);
    m_bBoundaryFullyCovered = false;

    // The window size is read once, here.
    const CCSize winSize = CCDirector::sharedDirector()->getWinSize();
    m_obFullScreenSize = CCPoint(winSize.width, winSize.height);
    m_obHalfScreenSize = m_obFullScreenSize * 0.5f;
    if (!m_bBoundarySet) return true;

    // The bounds limit the target's position. With a window 480 wide and a world from x 0 to 1000,
    // left = -(1000 - 480) = -520 and right = 0, so x stays in [-520, 0].
    m_fLeftBoundary = -((rect.origin.x + rect.size.width) - m_obFullScreenSize.x);
    m_fRightBoundary = -rect.origin.x;
    m_fTopBoundary = -rect.origin.y;
    m_fBottomBoundary = -((rect.origin.y + rect.size.height) - m_obFullScreenSize.y);
    // A world narrower than the window puts left above right, and both are set to the middle. With
    // a width of 400: left 80, right 0, both become 40.
    if (m_fRightBoundary < m_fLeftBoundary)
        m_fRightBoundary = m_fLeftBoundary = (m_fLeftBoundary + m_fRightBoundary) / 2;
    if (m_fTopBoundary < m_fBottomBoundary)
        m_fTopBoundary = m_fBottomBoundary = (m_fTopBoundary + m_fBottomBoundary) / 2;
    // When both axes are pinned this way, step never moves the target.
    if (m_fTopBoundary == m_fBottomBoundary && m_fLeftBoundary == m_fRightBoundary) m_bBoundaryFullyCovered = true;
    return true;
}

CCObject* CCFollow::copyWithZone(CCZone* pZone) {
    CCFollow* pRet = nullptr;
    CCZone* pNewZone = nullptr;
    // The copy fills the subclass's object passed in the zone; otherwise it makes its own object
    // and a zone that it deletes afterwards.
    if (pZone && pZone->m_pCopyObject) {
        pRet = static_cast<CCFollow*>(pZone->m_pCopyObject);
    } else {
        pRet = new CCFollow();
        pZone = pNewZone = new CCZone(pRet);
    }
    CCAction::copyWithZone(pZone);
    // The copy follows the same node and holds its own reference to it.
    m_pobFollowedNode->retain();
    CC_SAFE_RELEASE(pRet->m_pobFollowedNode);
    pRet->m_pobFollowedNode = m_pobFollowedNode;
    pRet->m_bBoundarySet = m_bBoundarySet;
    pRet->m_bBoundaryFullyCovered = m_bBoundaryFullyCovered;
    pRet->m_obHalfScreenSize = m_obHalfScreenSize;
    pRet->m_obFullScreenSize = m_obFullScreenSize;
    pRet->m_fLeftBoundary = m_fLeftBoundary;
    pRet->m_fRightBoundary = m_fRightBoundary;
    pRet->m_fTopBoundary = m_fTopBoundary;
    pRet->m_fBottomBoundary = m_fBottomBoundary;
    delete pNewZone;
    return pRet;
}

void CCFollow::step(float) {
    if (!m_pTarget) return;
    if (m_bBoundarySet) {
        if (m_bBoundaryFullyCovered) return;
        // Example: half screen (240, 160) and followed node at (600, 100) give (-360, 60). That is
        // then clamped, so with the bounds above x stays -360.
        const CCPoint p = m_obHalfScreenSize - m_pobFollowedNode->getPosition();
        m_pTarget->setPosition(
            CCPoint(clampf(p.x, m_fLeftBoundary, m_fRightBoundary), clampf(p.y, m_fBottomBoundary, m_fTopBoundary)));
    } else {
        m_pTarget->setPosition(m_obHalfScreenSize - m_pobFollowedNode->getPosition());
    }
}

// Following ends once the followed node is no longer running.
bool CCFollow::isDone() { return !m_pobFollowedNode->isRunning(); }

void CCFollow::stop() { CCAction::stop(); }

}  // namespace e2d
