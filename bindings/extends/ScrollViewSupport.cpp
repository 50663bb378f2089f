// The drag and fling rules and the bar layout of the framework's scroll widgets.
#include "extends/ScrollViewSupport.h"

#include <algorithm>

#include "gui/CCScale9Sprite.h"

namespace e2d {
namespace extension {

float CScrollFeel::dampedY(float fMoveY, float fContainerY, float fViewHeight, float fContentHeight) {
    // Beyond means the container's y has passed either end: it is above 0, or below viewHeight -
    // contentHeight. With a view of 400 and content of 1000 the lower bound is -600. At y = -650 a
    // 10-point move becomes 2 points; at y = -300 it becomes 10.5.
    const bool bBeyond = fContainerY > 0.0f || fContainerY < fViewHeight - fContentHeight;
    return fMoveY * (bBeyond ? 0.2f : 1.05f);
}

float CScrollFeel::stopAtEnd(float fOldY, float fNewY, float fClampedY, float fTop) {
    // The test compares the unclamped old and new y, so a fling that jumps over 0 or fTop in one
    // step stops exactly there. For example, old -3 and new 4 give 0. In every other case the
    // caller's clamped y is returned.
    if (fOldY < 0.0f && fNewY > 0.0f) return 0.0f;
    if (fOldY > fTop && fNewY < fTop) return fTop;
    return fClampedY;
}

bool CScrollBarLayout::layout(CCScale9Sprite* pBar, CCScale9Sprite* pBackground, const CCSize& viewSize,
                              float fContentHeight, float fScrollOffset) {
    // Only content strictly taller than the view shows the bar; equal heights hide it.
    const bool bVisible = viewSize.height < fContentHeight;
    pBar->setVisible(bVisible);
    if (pBackground) pBackground->setVisible(false);
    if (!bVisible) return false;
    const float fBarWidth = pBar->getPreferredSize().width;
    float fHalfDifference = 0.0f;
    if (pBackground && pBackground->getPreferredSize().width > 0.0f) {
        // Centres a narrower bar inside a wider background. A background of 12 and a bar of 8 move
        // the bar 2 points left of the background's right edge.
        fHalfDifference = (pBackground->getPreferredSize().width - fBarWidth) * 0.5f;
    }
    pBar->setAnchorPoint(CCPoint(1, 0));
    // The bar's height is view² / content: a view of 400 and content of 1000 give 160.
    pBar->setPreferredSize(CCSize(fBarWidth, viewSize.height * viewSize.height / fContentHeight));
    pBar->setPosition(CCPoint(viewSize.width + fScrollOffset - fHalfDifference, 0));
    if (pBackground) {
        pBackground->setVisible(true);
        pBackground->setPosition(CCPoint(viewSize.width + fScrollOffset, 0));
        pBackground->setPreferredSize(CCSize(fBarWidth, viewSize.height));
        pBackground->setAnchorPoint(CCPoint(1, 0));
    }
    return true;
}

void CScrollBars::set(CCScale9Sprite* pBar, CCScale9Sprite* pBackground) {
    if (!pBar || pBackground == pBar) pBackground = nullptr;
    // Held first: the old pair's removal may be the last hold of a bar given again.
    if (pBar) pBar->retain();
    if (pBackground) pBackground->retain();
    // The old pair leaves its parent before forget drops the old pointers. The retains above keep
    // a bar that is given again alive through this removal.
    if (m_pBar) m_pBar->removeFromParentAndCleanup(true);
    if (m_pBackground) m_pBackground->removeFromParentAndCleanup(true);
    forget();
    m_pBar = pBar;
    m_pBackground = pBackground;
}

void CScrollBars::forget() {
    if (m_pBar) m_pBar->release();
    if (m_pBackground) m_pBackground->release();
    m_pBar = nullptr;
    m_pBackground = nullptr;
}

}  // namespace extension
}  // namespace e2d
