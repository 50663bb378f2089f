// The framework's scroll view: what it changes of the engine's view (its tag, the
// insets, the drag without threshold and with damping, the fling that stops on an
// end, the touch priority) and its scroll bar. Everything else is the engine view's.
#include "extends/CCScrollViewEx.h"

#include <algorithm>
#include <cmath>

#include "base/CCArray.h"
#include "director/CCDirector.h"
#include "gui/CCControlButton.h"
#include "gui/CCScale9Sprite.h"
#include "input/CCTouch.h"
#include "input/CCTouchDispatcher.h"
#include "sprites/ccCreate.h"

namespace e2d {
namespace extension {

namespace {

// A move shorter than this leaves m_tTouchPoint where it was, so small moves add up until together
// they pass the threshold.
const float kMoveThreshold = 0.04f;  // points a finger must move to count
const int kScrollBarZOrder = 255;

// Each axis is clamped on its own. For example, p (5,-300) with low (-100,-200) and high (0,0)
// gives (0,-200).
CCPoint clampPoint(const CCPoint& p, const CCPoint& low, const CCPoint& high) {
    return CCPoint(std::min(std::max(p.x, low.x), high.x), std::min(std::max(p.y, low.y), high.y));
}

}  // namespace

// ============================================================ construction

CCScrollViewEx* CCScrollViewEx::create(CCSize size, CCNode* container) {
    return ccCreateWith<CCScrollViewEx>([&](CCScrollViewEx* p) { return p->initWithViewSize(size, container); });
}

CCScrollViewEx* CCScrollViewEx::create() {
    return ccCreateWith<CCScrollViewEx>([](CCScrollViewEx* p) { return p->init(); });
}

bool CCScrollViewEx::initWithViewSize(CCSize size, CCNode* container) {
    if (!CCScrollView::initWithViewSize(size, container)) return false;
    setTag(kExtendedScrollViewTag);
    return true;
}

// ============================================================ geometry and container

CCSize CCScrollViewEx::getContentSize() { return m_pContainer ? m_pContainer->getContentSize() : CCSizeZero; }

// The limits are widened by one view size on each side. A view 300 high with offsets from -500 to
// 0 gets y insets from -800 to 300.
void CCScrollViewEx::updateInset() {
    if (!m_pContainer) return;
    const CCPoint oMax = maxContainerOffset();
    const CCPoint oMin = minContainerOffset();
    m_tMaxInset = CCPoint(oMax.x + m_tViewSize.width, oMax.y + m_tViewSize.height);
    m_tMinInset = CCPoint(oMin.x - m_tViewSize.width, oMin.y - m_tViewSize.height);
}

void CCScrollViewEx::setContainer(CCNode* node) {
    if (node == nullptr) return;
    // The bars lived in the old container and stay with it.
    m_oScrollBars.forget();
    CCScrollView::setContainer(node);
}

// ============================================================ scroll bar

void CCScrollViewEx::setScrollBar(CCScale9Sprite* pBar, CCScale9Sprite* pBackground) {
    m_oScrollBars.set(pBar, pBackground);
    if (!m_oScrollBars.bar()) return;
    // At equal z order, children draw in the order they were added, so the background goes in
    // first and the bar draws over it.
    if (CCScale9Sprite* pKept = m_oScrollBars.background()) addChild(pKept, kScrollBarZOrder);
    addChild(pBar, kScrollBarZOrder);
    layoutScrollBar();
}

void CCScrollViewEx::layoutScrollBar() {
    if (!m_oScrollBars.bar()) return;
    CScrollBarLayout::layout(m_oScrollBars.bar(), m_oScrollBars.background(), m_tViewSize, getContentSize().height,
                             m_fScrollOffset);
    updateScrollBarPosition();
}

void CCScrollViewEx::updateScrollBarPosition() {
    CCScale9Sprite* pBar = m_oScrollBars.bar();
    if (!pBar || !pBar->isVisible() || !m_pContainer) return;
    // The bars live in the container: their places make up for its position.
    const CCPoint oContainer = m_pContainer->getPosition();
    const float fContent = getContentSize().height;
    const float fBar = pBar->getPreferredSize().height;
    // The travel is at least 1, which keeps the division finite when the content is no taller than
    // the view.
    const float fTravel = std::max(1.0f, fContent - m_tViewSize.height);
    // This is container space, so the bar's place is offset by the container's position. Example
    // with content 1000, view 400, bar 100 (travel 600): container y -600 gives bar y 900, which
    // is 300 in the view, the top. Container y 0 gives bar y 0, the bottom.
    pBar->setPosition(
        CCPoint(m_tViewSize.width - oContainer.x, fContent - (oContainer.y / fTravel + 1.0f) * (fContent - fBar) - fBar));
    if (CCScale9Sprite* pBackground = m_oScrollBars.background()) {
        pBackground->setPosition(CCPoint(m_tViewSize.width - oContainer.x, -oContainer.y));
    }
}

// ============================================================ drag and fling

void CCScrollViewEx::registerWithTouchDispatcher() {
    // The dispatcher is told not to swallow touches (false), so touches also reach other
    // delegates.
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, 0, false);
}

void CCScrollViewEx::dragMoved(CCTouch* pFinger) {
    // The drag counts as moved even when the move is below the threshold.
    m_bTouchMoved = true;
    const CCPoint oNew = convertTouchToNodeSpace(pFinger);
    CCPoint oMove(oNew.x - m_tTouchPoint.x, oNew.y - m_tTouchPoint.y);
    if (oMove.getLength() < kMoveThreshold) return;
    m_tTouchPoint = oNew;
    if (m_eDirection == kCCScrollViewDirectionHorizontal) oMove.y = 0.0f;
    if (m_eDirection == kCCScrollViewDirectionVertical) oMove.x = 0.0f;
    const float fY = m_pContainer->getPositionY();
    // Damping is applied to the vertical part only, using the container's current y and the two
    // heights.
    oMove.y = CScrollFeel::dampedY(oMove.y, fY, m_tViewSize.height, m_pContainer->getContentSize().height);
    const CCPoint oMoved(m_pContainer->getPositionX() + oMove.x, fY + oMove.y);
    m_pContainer->setPosition(oMoved);
    const CCPoint oClamped = clampPoint(oMoved, m_tMinInset, m_tMaxInset);
    // The distance kept for the fling is the move minus whatever the clamp took off. A move ending
    // at y -850 against a min inset of -800 keeps the move less 50.
    m_tScrollDistance = CCPoint(oMove.x - (oClamped.x - oMoved.x), oMove.y - (oClamped.y - oMoved.y));
    setContentOffset(oClamped);
}

void CCScrollViewEx::startFling() { scheduleSelector(schedule_selector(CCScrollViewEx::flingStep)); }

void CCScrollViewEx::flingStep(float) {
    // A new drag or a missing container ends the fling at once.
    if (m_bDragging || !m_pContainer) {
        unscheduleSelector(schedule_selector(CCScrollViewEx::flingStep));
        return;
    }
    const CCPoint oOld = m_pContainer->getPosition();
    m_pContainer->setPosition(CCPoint(oOld.x + m_tScrollDistance.x, oOld.y + m_tScrollDistance.y));
    const CCPoint oNew = m_pContainer->getPosition();
    // A bounceable view may coast into the insets; otherwise it stops at the content limits.
    const CCPoint oMin = m_bBounceable ? m_tMinInset : minContainerOffset();
    const CCPoint oMax = m_bBounceable ? m_tMaxInset : maxContainerOffset();
    CCPoint oClamped = clampPoint(oNew, oMin, oMax);
    const float fTop = minContainerOffset().y;
    oClamped.y = CScrollFeel::stopAtEnd(oOld.y, oNew.y, oClamped.y, fTop);
    // The part removed by clamping is taken out before the decay, so the next step carries only
    // what the container actually moved.
    m_tScrollDistance = CCPoint((m_tScrollDistance.x - (oClamped.x - oNew.x)) * CScrollFeel::kDecay,
                                (m_tScrollDistance.y - (oClamped.y - oNew.y)) * CScrollFeel::kDecay);
    setContentOffset(oClamped);
    // h is the container's y held between the top offset and 0. It equals one of those ends
    // whenever the container is at or beyond a vertical end.
    const float h = std::min(std::max(m_pContainer->getPositionY(), fTop), 0.0f);
    const bool bSlow = std::fabs(m_tScrollDistance.x) <= 1.0f && std::fabs(m_tScrollDistance.y) <= 1.0f;
    // The fling stops when both per-step distances are at most 1 or an end is reached, and the
    // container then snaps back into bounds with animation.
    if (bSlow || oClamped.x == oMin.x || oClamped.x == oMax.x || h == oMin.y || h == oMax.y || h == 0.0f || h == fTop) {
        unscheduleSelector(schedule_selector(CCScrollViewEx::flingStep));
        snapContainerIntoBounds(true);
    }
}

}  // namespace extension
}  // namespace e2d
