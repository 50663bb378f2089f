// The framework's scroll view: construction, geometry, offsets and zoom, the drag
// and fling with damping, clipping and the scroll bar.
#include "extends/CCScrollViewEx.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "actions/CCActionCallFunc.h"
#include "actions/CCActionComposite.h"
#include "actions/CCActionMove.h"
#include "base/CCPointExtension.h"
#include "director/CCDirector.h"
#include "gui/CCControlButton.h"
#include "gui/CCScale9Sprite.h"
#include "gui/CCScrollClipping.h"
#include "input/CCTouch.h"
#include "input/CCTouchDispatcher.h"

namespace e2d {
namespace extension {

namespace {

const float kAnimationDuration = 0.08f;  // animated offsets and zooms
const float kMoveThreshold = 0.04f;      // points a finger must move to count

CCPoint clampPoint(const CCPoint& p, const CCPoint& low, const CCPoint& high) {
    return CCPoint(std::min(std::max(p.x, low.x), high.x), std::min(std::max(p.y, low.y), high.y));
}

}  // namespace

// ============================================================ construction

CCScrollViewEx::CCScrollViewEx()
    : m_pScrollBar(nullptr),
      m_pScrollBarBackground(nullptr),
      m_fScrollOffset(0.0f),
      m_pDelegate(nullptr),
      m_eDirection(kCCScrollViewExDirectionBoth),
      m_bDragging(false),
      m_pContainer(nullptr),
      m_bTouchMoved(false),
      m_bBounceable(false),
      m_bClippingToBounds(false),
      m_fTouchLength(0.0f),
      m_pTouches(nullptr),
      m_fMinScale(0.0f),
      m_fMaxScale(0.0f),
      m_bScissorRestored(false) {}

CCScrollViewEx::~CCScrollViewEx() {
    if (m_pTouches) m_pTouches->release();
}

CCScrollViewEx* CCScrollViewEx::create(CCSize size, CCNode* container) {
    CCScrollViewEx* pView = new CCScrollViewEx();
    if (!pView->initWithViewSize(size, container)) {
        delete pView;
        return nullptr;
    }
    pView->autorelease();
    return pView;
}

CCScrollViewEx* CCScrollViewEx::create() {
    CCScrollViewEx* pView = new CCScrollViewEx();
    if (!pView->init()) {
        delete pView;
        return nullptr;
    }
    pView->autorelease();
    return pView;
}

bool CCScrollViewEx::init() { return initWithViewSize(CCSize(200, 200), nullptr); }

bool CCScrollViewEx::initWithViewSize(CCSize size, CCNode* container) {
    if (!CCLayer::init()) return false;
    setTag(kExtendedScrollViewTag);
    m_pContainer = container;
    if (!m_pContainer) {
        m_pContainer = CCLayer::create();
        m_pContainer->ignoreAnchorPointForPosition(false);
        m_pContainer->setAnchorPoint(CCPoint(0, 0));
    }
    setViewSize(size);
    setTouchEnabled(true);
    if (!m_pTouches) m_pTouches = new CCArray();
    m_pTouches->removeAllObjects();
    m_pDelegate = nullptr;
    m_bBounceable = true;
    m_bClippingToBounds = true;
    m_eDirection = kCCScrollViewExDirectionBoth;
    m_pContainer->setPosition(CCPoint(0, 0));
    m_fTouchLength = 0.0f;
    addChild(m_pContainer);
    m_fMinScale = m_fMaxScale = 1.0f;
    return true;
}

// ============================================================ geometry

void CCScrollViewEx::setViewSize(CCSize size) {
    m_tViewSize = size;
    CCNode::setContentSize(size);
}

void CCScrollViewEx::setContentSize(const CCSize& size) {
    if (!m_pContainer) return;
    m_pContainer->setContentSize(size);
    updateInset();
}

CCSize CCScrollViewEx::getContentSize() { return m_pContainer ? m_pContainer->getContentSize() : CCSizeZero; }

void CCScrollViewEx::updateInset() {
    if (!m_pContainer) return;
    const CCPoint oMax = maxContainerOffset();
    const CCPoint oMin = minContainerOffset();
    m_fMaxInset = CCPoint(oMax.x + m_tViewSize.width, oMax.y + m_tViewSize.height);
    m_fMinInset = CCPoint(oMin.x - m_tViewSize.width, oMin.y - m_tViewSize.height);
}

CCPoint CCScrollViewEx::minContainerOffset() {
    if (!m_pContainer) return CCPointZero;
    const CCSize& oSize = m_pContainer->getContentSize();
    return CCPoint(m_tViewSize.width - oSize.width * m_pContainer->getScaleX(),
                   m_tViewSize.height - oSize.height * m_pContainer->getScaleY());
}

CCPoint CCScrollViewEx::maxContainerOffset() { return CCPointZero; }

bool CCScrollViewEx::isNodeVisible(CCNode* node) {
    if (node == nullptr) return false;
    const CCPoint oOffset = getContentOffset();
    const float s = getZoomScale();
    CCRect oViewRect(-oOffset.x / s, -oOffset.y / s, m_tViewSize.width / s, m_tViewSize.height / s);
    return oViewRect.intersectsRect(node->boundingBox());
}

CCRect CCScrollViewEx::getWorldViewRect() { return scrollViewWorldRect(this, m_tViewSize); }

// ============================================================ offsets and zoom

void CCScrollViewEx::setContentOffset(CCPoint offset, bool animated) {
    if (animated) {
        setContentOffsetInDuration(offset, kAnimationDuration);
    } else if (m_pContainer) {
        if (!m_bBounceable) offset = clampPoint(offset, minContainerOffset(), maxContainerOffset());
        m_pContainer->setPosition(offset);
        if (m_pDelegate) m_pDelegate->scrollViewDidScroll(this);
    }
    updateScrollBarPosition();
}

CCPoint CCScrollViewEx::getContentOffset() { return m_pContainer ? m_pContainer->getPosition() : CCPointZero; }

void CCScrollViewEx::setContentOffsetInDuration(CCPoint offset, float dt) {
    if (!m_pContainer) return;
    m_pContainer->runAction(CCSequence::create(
        CCMoveTo::create(dt, offset),
        CCCallFuncN::create(this, callfuncN_selector(CCScrollViewEx::onAnimatedScrollEnd)),
        CCCallFuncN::create(this, callfuncN_selector(CCScrollViewEx::onAnimatedScrollBarEnd)), nullptr));
    scheduleSelector(schedule_selector(CCScrollViewEx::onAnimatedScrollStep));
}

void CCScrollViewEx::onAnimatedScrollStep(float) {
    if (m_bDragging) {
        unscheduleSelector(schedule_selector(CCScrollViewEx::onAnimatedScrollStep));
        return;
    }
    if (m_pDelegate) m_pDelegate->scrollViewDidScroll(this);
    updateScrollBarPosition();
}

void CCScrollViewEx::onAnimatedScrollEnd(CCNode*) {
    unscheduleSelector(schedule_selector(CCScrollViewEx::onAnimatedScrollStep));
}

void CCScrollViewEx::onAnimatedScrollBarEnd(CCNode*) { updateScrollBarPosition(); }

float CCScrollViewEx::getZoomScale() { return m_pContainer ? m_pContainer->getScale() : 1.0f; }

void CCScrollViewEx::setZoomScale(float s) {
    if (!m_pContainer || m_pContainer->getScale() == s) return;
    CCPoint oCentre;
    if (m_fTouchLength == 0.0f) {
        oCentre = convertToWorldSpace(CCPoint(m_tViewSize.width * 0.5f, m_tViewSize.height * 0.5f));
    } else {
        oCentre = m_tTouchPoint;
    }
    const CCPoint oOld = m_pContainer->convertToNodeSpace(oCentre);
    m_pContainer->setScale(std::max(m_fMinScale, std::min(m_fMaxScale, s)));
    const CCPoint oNew = m_pContainer->convertToWorldSpace(oOld);
    const CCPoint oOffset(oCentre.x - oNew.x, oCentre.y - oNew.y);
    if (m_pDelegate) m_pDelegate->scrollViewDidZoom(this);
    const CCPoint oPosition = m_pContainer->getPosition();
    setContentOffset(CCPoint(oPosition.x + oOffset.x, oPosition.y + oOffset.y));
}

void CCScrollViewEx::setZoomScale(float s, bool animated) {
    if (animated) {
        setZoomScaleInDuration(s, kAnimationDuration);
    } else {
        setZoomScale(s);
    }
}

void CCScrollViewEx::setZoomScaleInDuration(float s, float dt) {
    if (dt > 0.0f) {
        if (m_pContainer && m_pContainer->getScale() != s) {
            runAction(CCActionTween::create(dt, "zoomScale", m_pContainer->getScale(), s));
        }
    } else {
        setZoomScale(s);
    }
}

void CCScrollViewEx::updateTweenAction(float value, const char* key) {
    if (key && std::string(key) == "zoomScale") setZoomScale(value);
}

// ============================================================ container and children

void CCScrollViewEx::setContainer(CCNode* node) {
    if (node == nullptr) return;
    removeAllChildrenWithCleanup(true);
    // The bars lived in the old container and went with it.
    m_pScrollBar = nullptr;
    m_pScrollBarBackground = nullptr;
    m_pContainer = node;
    m_pContainer->ignoreAnchorPointForPosition(false);
    m_pContainer->setAnchorPoint(CCPoint(0, 0));
    CCLayer::addChild(m_pContainer);
    setViewSize(m_tViewSize);
}

void CCScrollViewEx::addChild(CCNode* child, int zOrder, int tag) {
    if (child == nullptr) return;
    child->ignoreAnchorPointForPosition(false);
    child->setAnchorPoint(CCPoint(0, 0));
    if (m_pContainer != child && m_pContainer != nullptr) {
        m_pContainer->addChild(child, zOrder, tag);
    } else {
        CCLayer::addChild(child, zOrder, tag);
    }
}

void CCScrollViewEx::addChild(CCNode* child, int zOrder) {
    if (child) addChild(child, zOrder, child->getTag());
}

void CCScrollViewEx::addChild(CCNode* child) {
    if (child) addChild(child, child->getZOrder(), child->getTag());
}

void CCScrollViewEx::pause(CCObject*) {
    if (!m_pContainer) return;
    m_pContainer->pauseTimersAndActions();
    CCObject* pChild = nullptr;
    CCARRAY_FOREACH(m_pContainer->getChildren(), pChild) { static_cast<CCNode*>(pChild)->pauseTimersAndActions(); }
}

void CCScrollViewEx::resume(CCObject*) {
    if (!m_pContainer) return;
    CCObject* pChild = nullptr;
    CCARRAY_FOREACH(m_pContainer->getChildren(), pChild) { static_cast<CCNode*>(pChild)->resumeTimersAndActions(); }
    m_pContainer->resumeTimersAndActions();
}

// ============================================================ scroll bar

void CCScrollViewEx::setScrollBar(CCScale9Sprite* pBar, CCScale9Sprite* pBackground) {
    CScrollBarLayout::remove(m_pScrollBar, m_pScrollBarBackground);
    m_pScrollBar = nullptr;
    m_pScrollBarBackground = nullptr;
    if (pBar == nullptr) return;
    m_pScrollBar = pBar;
    m_pScrollBarBackground = pBackground;
    if (pBackground) addChild(pBackground, 255);
    addChild(pBar, 255);
    layoutScrollBar();
}

void CCScrollViewEx::layoutScrollBar() {
    if (!m_pScrollBar) return;
    CScrollBarLayout::layout(m_pScrollBar, m_pScrollBarBackground, m_tViewSize, getContentSize().height,
                             m_fScrollOffset);
    updateScrollBarPosition();
}

void CCScrollViewEx::updateScrollBarPosition() {
    if (!m_pScrollBar || !m_pScrollBar->isVisible() || !m_pContainer) return;
    // The bars live in the container: their places make up for its position.
    const CCPoint oContainer = m_pContainer->getPosition();
    const float fContent = getContentSize().height;
    const float fBar = m_pScrollBar->getPreferredSize().height;
    const float fTravel = std::max(1.0f, fContent - m_tViewSize.height);
    m_pScrollBar->setPosition(CCPoint(m_tViewSize.width - oContainer.x,
                                      fContent - (oContainer.y / fTravel + 1.0f) * (fContent - fBar) - fBar));
    if (m_pScrollBarBackground) {
        m_pScrollBarBackground->setPosition(CCPoint(m_tViewSize.width - oContainer.x, -oContainer.y));
    }
}

// ============================================================ touch

void CCScrollViewEx::registerWithTouchDispatcher() {
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, 0, false);
}

void CCScrollViewEx::setTouchEnabled(bool enabled) {
    CCLayer::setTouchEnabled(enabled);
    if (!enabled) {
        m_bDragging = false;
        m_bTouchMoved = false;
        if (m_pTouches) m_pTouches->removeAllObjects();
    }
}

bool CCScrollViewEx::ccTouchBegan(CCTouch* pTouch, CCEvent*) {
    if (pTouch == nullptr || !m_pContainer || !m_pTouches || !isVisible()) return false;
    const CCRect oFrame = getWorldViewRect();
    const CCPoint oWorld = m_pContainer->convertToWorldSpace(m_pContainer->convertTouchToNodeSpace(pTouch));
    if (m_pTouches->count() > 2 || m_bTouchMoved || !oFrame.containsPoint(oWorld)) return false;
    if (!m_pTouches->containsObject(pTouch)) m_pTouches->addObject(pTouch);
    if (m_pTouches->count() == 1) {
        m_tTouchPoint = convertTouchToNodeSpace(pTouch);
        m_bTouchMoved = false;
        m_bDragging = true;
        m_tScrollDistance = CCPointZero;
        m_fTouchLength = 0.0f;
    } else if (m_pTouches->count() == 2) {
        CCTouch* pFirst = static_cast<CCTouch*>(m_pTouches->objectAtIndex(0));
        CCTouch* pSecond = static_cast<CCTouch*>(m_pTouches->objectAtIndex(1));
        const CCPoint a = convertTouchToNodeSpace(pFirst);
        const CCPoint b = convertTouchToNodeSpace(pSecond);
        m_tTouchPoint = CCPoint((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f);
        m_fTouchLength =
            ccpDistance(m_pContainer->convertTouchToNodeSpace(pFirst), m_pContainer->convertTouchToNodeSpace(pSecond));
        m_bDragging = false;
    }
    return true;
}

void CCScrollViewEx::ccTouchMoved(CCTouch* pTouch, CCEvent*) {
    if (!isVisible() || pTouch == nullptr || !holds(pTouch)) return;
    if (m_pTouches->count() == 1 && m_bDragging) {
        dragStep(pTouch);
    } else if (m_pTouches->count() == 2 && !m_bDragging) {
        pinchStep();
    }
}

void CCScrollViewEx::dragStep(CCTouch*) {
    m_bTouchMoved = true;
    const CCPoint oNew = convertTouchToNodeSpace(static_cast<CCTouch*>(m_pTouches->objectAtIndex(0)));
    CCPoint oMove(oNew.x - m_tTouchPoint.x, oNew.y - m_tTouchPoint.y);
    if (oMove.getLength() < kMoveThreshold) return;
    m_tTouchPoint = oNew;
    if (m_eDirection == kCCScrollViewExDirectionHorizontal) oMove.y = 0.0f;
    if (m_eDirection == kCCScrollViewExDirectionVertical) oMove.x = 0.0f;
    const float fY = m_pContainer->getPositionY();
    oMove.y = CScrollFeel::dampedY(oMove.y, fY, m_tViewSize.height, m_pContainer->getContentSize().height);
    const CCPoint oMoved(m_pContainer->getPositionX() + oMove.x, fY + oMove.y);
    m_pContainer->setPosition(oMoved);
    const CCPoint oClamped = clampIntoInsets(oMoved);
    m_tScrollDistance = CCPoint(oMove.x - (oClamped.x - oMoved.x), oMove.y - (oClamped.y - oMoved.y));
    setContentOffset(oClamped);
}

void CCScrollViewEx::pinchStep() {
    CCTouch* pFirst = static_cast<CCTouch*>(m_pTouches->objectAtIndex(0));
    CCTouch* pSecond = static_cast<CCTouch*>(m_pTouches->objectAtIndex(1));
    const float fLength =
        ccpDistance(m_pContainer->convertTouchToNodeSpace(pFirst), m_pContainer->convertTouchToNodeSpace(pSecond));
    setZoomScale(getZoomScale() * fLength / m_fTouchLength);
}

void CCScrollViewEx::ccTouchEnded(CCTouch* pTouch, CCEvent*) {
    if (!isVisible() || pTouch == nullptr || !holds(pTouch)) return;
    if (m_pTouches->count() == 1 && m_bTouchMoved) {
        scheduleSelector(schedule_selector(CCScrollViewEx::decelerateStep));
    }
    m_pTouches->removeObject(pTouch);
    if (m_pTouches->count() == 0) {
        m_bDragging = false;
        m_bTouchMoved = false;
    }
}

void CCScrollViewEx::ccTouchCancelled(CCTouch* pTouch, CCEvent*) {
    if (!isVisible() || pTouch == nullptr || !m_pTouches) return;
    m_pTouches->removeObject(pTouch);
    if (m_pTouches->count() == 0) {
        m_bDragging = false;
        m_bTouchMoved = false;
    }
}

CCPoint CCScrollViewEx::clampIntoInsets(const CCPoint& point) const {
    return clampPoint(point, m_fMinInset, m_fMaxInset);
}

// ============================================================ fling

void CCScrollViewEx::decelerateStep(float) {
    if (m_bDragging) {
        unscheduleSelector(schedule_selector(CCScrollViewEx::decelerateStep));
        return;
    }
    const CCPoint oOld = m_pContainer->getPosition();
    m_pContainer->setPosition(CCPoint(oOld.x + m_tScrollDistance.x, oOld.y + m_tScrollDistance.y));
    const CCPoint oNew = m_pContainer->getPosition();
    const CCPoint oMin = m_bBounceable ? m_fMinInset : minContainerOffset();
    const CCPoint oMax = m_bBounceable ? m_fMaxInset : maxContainerOffset();
    CCPoint oClamped = clampPoint(oNew, oMin, oMax);
    const float fTop = minContainerOffset().y;
    oClamped.y = CScrollFeel::stopAtEnd(oOld.y, oNew.y, oClamped.y, fTop);
    m_tScrollDistance = CCPoint((m_tScrollDistance.x - (oClamped.x - oNew.x)) * CScrollFeel::kDecay,
                                (m_tScrollDistance.y - (oClamped.y - oNew.y)) * CScrollFeel::kDecay);
    setContentOffset(oClamped);
    updateScrollBarPosition();
    const float h = std::min(std::max(m_pContainer->getPositionY(), fTop), 0.0f);
    const bool bSlow = std::fabs(m_tScrollDistance.x) <= 1.0f && std::fabs(m_tScrollDistance.y) <= 1.0f;
    if (bSlow || oClamped.x == oMin.x || oClamped.x == oMax.x || h == oMin.y || h == oMax.y || h == 0.0f || h == fTop) {
        unscheduleSelector(schedule_selector(CCScrollViewEx::decelerateStep));
        snapContainerIntoBounds(true);
    }
}

void CCScrollViewEx::snapContainerIntoBounds(bool animated) {
    const CCPoint oMin = minContainerOffset();
    const CCPoint oMax = maxContainerOffset();
    const CCPoint oOld = m_pContainer->getPosition();
    CCPoint oNew = oOld;
    if (m_eDirection == kCCScrollViewExDirectionHorizontal || m_eDirection == kCCScrollViewExDirectionBoth) {
        oNew.x = std::min(std::max(oNew.x, oMin.x), oMax.x);
    }
    if (m_eDirection == kCCScrollViewExDirectionVertical || m_eDirection == kCCScrollViewExDirectionBoth) {
        oNew.y = std::min(std::max(oNew.y, oMin.y), oMax.y);
    }
    if (!oNew.equals(oOld)) setContentOffset(oNew, animated);
}

// ============================================================ drawing

void CCScrollViewEx::visit() {
    if (!isVisible()) return;
    if (!m_bClippingToBounds) {
        CCLayer::visit();
        return;
    }
    // Nested in an enclosing view's box and that box restored, as the engine's view does.
    m_bScissorRestored = scrollClippingBegin(getWorldViewRect(), m_tParentScissorRect);
    CCLayer::visit();
    scrollClippingEnd(m_bScissorRestored, m_tParentScissorRect);
}

}  // namespace extension
}  // namespace e2d
