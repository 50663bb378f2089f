// World rectangle, nested scissor clipping and the bar layout of the scroll widgets.
#include "extends/ScrollViewSupport.h"

#include <algorithm>

#include "gl/CCGL.h"
#include "gui/CCScale9Sprite.h"
#include "nodes/CCNode.h"
#include "platform/CCEGLView.h"

namespace e2d {
namespace extension {

CCRect scrollViewWorldRect(CCNode* pView, const CCSize& viewSize) {
    CCPoint origin = pView->convertToWorldSpace(CCPointZero);
    float fScaleX = 1.0f;
    float fScaleY = 1.0f;
    for (CCNode* p = pView; p != nullptr; p = p->getParent()) {
        fScaleX *= p->getScaleX();
        fScaleY *= p->getScaleY();
    }
    if (fScaleX < 0.0f) {
        origin.x += viewSize.width * fScaleX;
        fScaleX = -fScaleX;
    }
    if (fScaleY < 0.0f) {
        origin.y += viewSize.height * fScaleY;
        fScaleY = -fScaleY;
    }
    return CCRect(origin.x, origin.y, viewSize.width * fScaleX, viewSize.height * fScaleY);
}

void CScrollClipping::begin(const CCRect& frame) {
    CCEGLView* pGLView = CCEGLView::sharedOpenGLView();
    m_bRestore = pGLView->isScissorEnabled();
    if (!m_bRestore) {
        glEnable(GL_SCISSOR_TEST);
        pGLView->setScissorInPoints(frame.origin.x, frame.origin.y, frame.size.width, frame.size.height);
        return;
    }
    m_tParentRect = pGLView->getScissorRect();
    const float fLeft = std::max(frame.getMinX(), m_tParentRect.getMinX());
    const float fBottom = std::max(frame.getMinY(), m_tParentRect.getMinY());
    const float fRight = std::min(frame.getMaxX(), m_tParentRect.getMaxX());
    const float fTop = std::min(frame.getMaxY(), m_tParentRect.getMaxY());
    // Apart from the enclosing box nothing of this view may show.
    pGLView->setScissorInPoints(fLeft, fBottom, std::max(0.0f, fRight - fLeft), std::max(0.0f, fTop - fBottom));
}

void CScrollClipping::end() {
    if (m_bRestore) {
        CCEGLView::sharedOpenGLView()->setScissorInPoints(m_tParentRect.origin.x, m_tParentRect.origin.y,
                                                          m_tParentRect.size.width, m_tParentRect.size.height);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
}

float CScrollFeel::dampedY(float fMoveY, float fContainerY, float fViewHeight, float fContentHeight) {
    const bool bBeyond = fContainerY > 0.0f || fContainerY < fViewHeight - fContentHeight;
    return fMoveY * (bBeyond ? 0.2f : 1.05f);
}

float CScrollFeel::stopAtEnd(float fOldY, float fNewY, float fClampedY, float fTop) {
    if (fOldY < 0.0f && fNewY > 0.0f) return 0.0f;
    if (fOldY > fTop && fNewY < fTop) return fTop;
    return fClampedY;
}

bool CScrollBarLayout::layout(CCScale9Sprite* pBar, CCScale9Sprite* pBackground, const CCSize& viewSize,
                              float fContentHeight, float fScrollOffset) {
    const bool bVisible = viewSize.height < fContentHeight;
    pBar->setVisible(bVisible);
    if (pBackground) pBackground->setVisible(false);
    if (!bVisible) return false;
    const float fBarWidth = pBar->getPreferredSize().width;
    float fHalfDifference = 0.0f;
    if (pBackground && pBackground->getPreferredSize().width > 0.0f) {
        fHalfDifference = (pBackground->getPreferredSize().width - fBarWidth) * 0.5f;
    }
    pBar->setAnchorPoint(CCPoint(1, 0));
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

void CScrollBarLayout::remove(CCScale9Sprite* pBar, CCScale9Sprite* pBackground) {
    if (pBar) pBar->removeFromParentAndCleanup(true);
    if (pBackground) pBackground->removeFromParentAndCleanup(true);
}

}  // namespace extension
}  // namespace e2d
