// The paging table view's touch handling: the drag locked onto one axis with damping
// and a capped step, taps, the page-turn swipe, and the fling that stops on the ends.
#include <algorithm>
#include <cmath>

#include "CVxUtil.h"
#include "base/CCArray.h"
#include "extends/CCTableViewEx.h"
#include "extends/ScrollViewSupport.h"
#include "input/CCTouch.h"

namespace e2d {
namespace extension {

namespace {

// dragStep ignores any move shorter than this and leaves m_tTouchPoint where it was, so several
// small moves add up until their sum passes it.
const float kMoveThreshold = 0.04375f;  // points a finger must move to count
const double kPi = 3.14159265358979323846;

// When low is above high the result is high, because max(v, low) is already above high.
float clampTo(float v, float low, float high) { return std::min(std::max(v, low), high); }

}  // namespace

// Walks from this node up through every parent; one hidden ancestor is enough to make the touch
// handlers refuse or ignore touches.
bool CCTableViewEx::isShownInTree() {
    for (CCNode* p = this; p != nullptr; p = p->getParent()) {
        if (!p->isVisible()) return false;
    }
    return true;
}

bool CCTableViewEx::ccTouchBegan(CCTouch* pTouch, CCEvent*) {
    if (pTouch == nullptr || !m_pContainer || !m_pTouches || !isShownInTree()) return false;
    // The touch is taken into the container's space and back out to world space so it can be
    // tested against the world view rect.
    const CCPoint oWorld = m_pContainer->convertToWorldSpace(m_pContainer->convertTouchToNodeSpace(pTouch));
    // Accepts a touch only while at most one is tracked and the current drag has not moved; a
    // second finger is accepted, but with two tracked touches ccTouchMoved stops dragging until
    // one lifts.
    if (m_pTouches->count() > 1 || m_bTouchMoved || !getWorldViewRect().containsPoint(oWorld)) return false;
    if (!m_pTouches->containsObject(pTouch)) m_pTouches->addObject(pTouch);
    // Drag state is reset only for the first finger; a second finger keeps the first one's begin
    // point.
    if (m_pTouches->count() == 1) {
        m_tTouchPoint = m_tBeginPoint = convertTouchToNodeSpace(pTouch);
        m_bTouchMoved = false;
        m_bDragging = true;
        m_tScrollDistance = CCPointZero;
        m_fTouchLength = 0.0f;
    }
    // Restarted for every accepted touch; pageTurnAt measures the swipe's speed from it.
    m_dTouchBeginTime = TimeGetTime();
    return true;
}

void CCTableViewEx::ccTouchMoved(CCTouch* pTouch, CCEvent*) {
    if (pTouch == nullptr || !m_pTouches || !isShownInTree()) return;
    if (m_pTouches->count() != 1 || !m_pTouches->containsObject(pTouch) || !m_bDragging) return;
    dragStep();
}

void CCTableViewEx::dragStep() {
    // Set before the threshold test, so even a move too small to scroll stops the touch from
    // counting as a tap in ccTouchEnded.
    m_bTouchMoved = true;
    const CCPoint oNew = convertTouchToNodeSpace(static_cast<CCTouch*>(m_pTouches->objectAtIndex(0)));
    CCPoint oMove(oNew.x - m_tTouchPoint.x, oNew.y - m_tTouchPoint.y);
    if (oMove.getLength() < kMoveThreshold) return;
    m_tTouchPoint = oNew;
    const CCPoint oFromBegin(oNew.x - m_tBeginPoint.x, oNew.y - m_tBeginPoint.y);
    // With both directions allowed, the axis is chosen once per gesture from the whole movement
    // since the touch began. For example, (10, 10) from the begin point gives asin(0.707), about
    // 45 degrees; with a turn angle of 30 that locks the vertical axis (1).
    if (!m_bAxisDecided && m_eDirection == kCCScrollViewDirectionBoth) {
        m_bAxisDecided = true;
        const float fLength = oFromBegin.getLength();
        const double dAngle = fLength > 0.0f ? std::asin(oFromBegin.y / fLength) * 180.0 / kPi : 0.0;
        m_nLockAxis = std::fabs(dAngle) > m_fTurnPageAngle ? 1 : 0;
    } else {
        // Fixed-direction views drop the other component here; m_nLockAxis stays as endDrag left
        // it (2), so axisMove zeroes nothing more.
        m_bAxisDecided = true;
        if (m_eDirection == kCCScrollViewDirectionHorizontal) oMove.y = 0.0f;
        if (m_eDirection == kCCScrollViewDirectionVertical) oMove.x = 0.0f;
    }
    oMove = axisMove(oMove);
    // The container is first moved by the full step; setContentOffset at the end puts it at the
    // clamped position.
    const CCPoint oMoved(m_pContainer->getPositionX() + oMove.x, m_pContainer->getPositionY() + oMove.y);
    m_pContainer->setPosition(oMoved);
    const float fNewX = clampTo(oMoved.x, m_tMinInset.x, m_tMaxInset.x);
    const float fNewY = clampTo(oMoved.y, m_tMinInset.y, m_tMaxInset.y);
    // For example, with the container at y 95, a step of +10 and a max inset of 100, the move
    // reaches 105 and is clamped to 100, giving a distance of 10 - (100 - 105) = 15.
    CCPoint oDistance(oMove.x - (fNewX - oMoved.x), oMove.y - (fNewY - oMoved.y));
    // The fling carries at most the maximum step a frame, in the direction of its y.
    if (oDistance.y > 0.0f) {
        // Both components take the sign of y. A distance of (5, -3) falls to the else branch and
        // becomes (0, -3); a y of exactly 0 also takes the else branch.
        oDistance = CCPoint(clampTo(oDistance.x, 0.0f, m_fMaxFlingStep), clampTo(oDistance.y, 0.0f, m_fMaxFlingStep));
    } else {
        oDistance = CCPoint(clampTo(oDistance.x, -m_fMaxFlingStep, 0.0f), clampTo(oDistance.y, -m_fMaxFlingStep, 0.0f));
    }
    // This is the speed that decelerateStep starts from after the finger lifts.
    m_tScrollDistance = oDistance;
    setContentOffset(CCPoint(fNewX, fNewY));
}

// Lock 0 keeps only x and lock 1 keeps only y; any other value (2 after endDrag) keeps both. Only
// y goes through CScrollFeel::dampedY, given the container's y, the view height and the content
// height.
CCPoint CCTableViewEx::axisMove(CCPoint move) {
    if (m_nLockAxis == 0) move.y = 0.0f;
    if (m_nLockAxis == 1) move.x = 0.0f;
    move.y = CScrollFeel::dampedY(move.y, m_pContainer->getPositionY(), m_tViewSize.height,
                                  m_pContainer->getContentSize().height);
    return move;
}

void CCTableViewEx::ccTouchEnded(CCTouch* pTouch, CCEvent*) {
    if (pTouch == nullptr || !m_pTouches || !isShownInTree()) return;
    const bool bOnlyTouch = m_pTouches->count() == 1;
    if (bOnlyTouch && !m_bTouchMoved) tapAt(pTouch);
    // A moved single touch may turn a page only when it was locked to the horizontal axis or the
    // view scrolls horizontally only.
    if (bOnlyTouch && m_bTouchMoved && (m_nLockAxis == 0 || m_eDirection == kCCScrollViewDirectionHorizontal)) {
        pageTurnAt(static_cast<CCTouch*>(m_pTouches->objectAtIndex(0)));
    }
    // Cleared only after pageTurnAt, which measures dx from m_tBeginPoint.
    m_tBeginPoint = CCPointZero;
    m_tTouchPoint = CCPointZero;
    endDrag(pTouch, true);
}

void CCTableViewEx::ccTouchCancelled(CCTouch* pTouch, CCEvent*) {
    if (pTouch == nullptr || !m_pTouches || !isShownInTree()) return;
    // Zeroing the begin time and passing false to endDrag means a cancelled touch neither turns a
    // page nor starts a fling.
    m_dTouchBeginTime = 0;
    m_tBeginPoint = CCPointZero;
    endDrag(pTouch, false);
}

void CCTableViewEx::endDrag(CCTouch* pTouch, bool bFling) {
    if (m_pTouches->containsObject(pTouch)) {
        // A fling starts only for the last tracked touch, only if it moved, and only if the caller
        // asked for one.
        if (bFling && m_pTouches->count() == 1 && m_bTouchMoved) {
            scheduleSelector(schedule_selector(CCTableViewEx::decelerateStep));
        }
        m_pTouches->removeObject(pTouch);
    }
    // Drag flags clear only when no touch is left, but the axis lock below is reset on every call.
    if (m_pTouches->count() == 0) {
        m_bDragging = false;
        m_bTouchMoved = false;
    }
    m_bAxisDecided = false;
    m_nLockAxis = 2;
}

void CCTableViewEx::tapAt(CCTouch* pTouch) {
    // The row under the finger, whichever way the rows are filled.
    const int nIndex = cellIndexForOffset(m_pContainer->convertTouchToNodeSpace(pTouch));
    // A negative index, or an index with no cell in use, notifies nobody.
    CCTableViewCell* pCell = nIndex >= 0 ? usedCellWithIndex(static_cast<unsigned int>(nIndex)) : nullptr;
    if (pCell && m_pTableViewDelegate) m_pTableViewDelegate->tableCellTouched(this, pCell);
}

void CCTableViewEx::pageTurnAt(CCTouch* pTouch) {
    const CCPoint oPoint = convertTouchToNodeSpace(pTouch);
    const float dx = oPoint.x - m_tBeginPoint.x;
    const unsigned uNow = TimeGetTime();
    // The unsigned difference stays correct across a wrap of the tick counter; it is divided by
    // 1000 before use.
    const double dElapsed = static_cast<unsigned>(uNow - static_cast<unsigned>(m_dTouchBeginTime)) / 1000.0;
    // For example, dx -150 with a turn distance of 100 over 200 ticks gives m 100, elapsed 0.2 and
    // speed 100 / 0.2 * 0.1 = 50. If that exceeds m_fTurnPageSpeed, dx < 0 sends direction 1.
    const double m = std::min(std::fabs(std::trunc(double(dx))), double(m_fTurnPageDistance));
    m_dTouchBeginTime = 0;
    // A swipe with no time between its ends is as fast as a swipe can be.
    const double dSpeed = dElapsed > 0.0 ? m / dElapsed * 0.1 : (m > 0.0 ? HUGE_VAL : 0.0);
    if (dSpeed > m_fTurnPageSpeed && dx != 0.0f && m_pProxy) m_pProxy->tablePageTurn(this, dx > 0.0f ? -1 : 1);
}

// ============================================================ fling

void CCTableViewEx::stopScrolling() { unscheduleSelector(schedule_selector(CCTableViewEx::decelerateStep)); }

void CCTableViewEx::decelerateStep(float) {
    // A new drag cancels the fling at once.
    if (m_bDragging) {
        stopScrolling();
        return;
    }
    const CCPoint oOld = m_pContainer->getPosition();
    m_pContainer->setPosition(CCPoint(oOld.x + m_tScrollDistance.x, oOld.y + m_tScrollDistance.y));
    const CCPoint oNew = m_pContainer->getPosition();
    // x is held within one point of 0. A carry that reaches either bound ends the fling at the
    // test below.
    const float fNewX = clampTo(oNew.x, -1.0f, 1.0f);
    const float fTop = minContainerOffset().y;
    // fTop is the lowest allowed container y. CScrollFeel::stopAtEnd chooses the y from the old y,
    // the raw y, the y clamped to the insets, and fTop.
    const float fNewY = CScrollFeel::stopAtEnd(oOld.y, oNew.y, clampTo(oNew.y, m_tMinInset.y, m_tMaxInset.y), fTop);
    // The clamped part is taken out of the carry and the rest is decayed by CScrollFeel::kDecay
    // for the next frame.
    m_tScrollDistance = CCPoint((m_tScrollDistance.x - (fNewX - oNew.x)) * CScrollFeel::kDecay,
                                (m_tScrollDistance.y - (fNewY - oNew.y)) * CScrollFeel::kDecay);
    setContentOffset(CCPoint(fNewX, fNewY));
    // h is the container's y held within [fTop, 0]. For example, with fTop -300, a y of -50 keeps
    // going, while a y of 20 gives h 0 and stops.
    const float h = std::max(std::min(m_pContainer->getPositionY(), 0.0f), fTop);
    const bool bSlow = std::fabs(m_tScrollDistance.x) <= 1.0f && std::fabs(m_tScrollDistance.y) <= 1.0f;
    // Stops on a carry of at most one point on both axes, on x at a bound, or on y at either end,
    // then settles the container.
    if (bSlow || fNewX == 1.0f || fNewX == -1.0f || h == 0.0f || h == fTop) {
        stopScrolling();
        snapContainerIntoBounds(true);
    }
}

void CCTableViewEx::snapContainerIntoBounds(bool animated) {
    const CCPoint oOld = m_pContainer->getPosition();
    float y = oOld.y;
    if (m_eDirection == kCCScrollViewDirectionVertical || m_eDirection == kCCScrollViewDirectionBoth) {
        // y is held within [minContainerOffset().y, 0] only for views that scroll vertically. x is
        // always brought back to 0.
        y = std::max(std::min(y, 0.0f), minContainerOffset().y);
    }
    // setContentOffset is skipped when nothing would change.
    if (y != oOld.y || oOld.x != 0.0f) setContentOffset(CCPoint(0, y), animated);
}

}  // namespace extension
}  // namespace e2d
