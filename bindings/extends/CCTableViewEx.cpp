// The paging table view: construction, the list operations, the footer, the scroll
// bar, the opening and closing animation and the visible range with the footer.
// The touch handling and the fling are in CCTableViewExTouch.cpp.
#include "extends/CCTableViewEx.h"

#include <algorithm>
#include <cmath>

#include "actions/CCActionCallFunc.h"
#include "actions/CCActionComposite.h"
#include "actions/CCActionInterval.h"
#include "actions/CCActionMove.h"
#include "extends/ScrollViewSupport.h"
#include "gui/CCControlButton.h"
#include "gui/CCScale9Sprite.h"
#include "platform/CCCommon.h"

namespace e2d {
namespace extension {

namespace {

// The shield uses this value both as its z order and as its tag when it is added.
const int kShieldTag = 255;
const int kScrollBarZOrder = 255;

// The pointer is taken by reference so it is nulled after the release, and a second call does
// nothing.
void releaseNode(CCNode*& pNode) {
    if (pNode) pNode->release();
    pNode = nullptr;
}

}  // namespace

// ============================================================ construction

CCTableViewEx::CCTableViewEx()
    : m_bAxisDecided(false),
      m_tBeginPoint(0, 0),
      m_fTurnPageSpeed(30.0f),
      m_fTurnPageDistance(140.0f),
      m_fUIAnimatBaseTime(0.15f),
      m_fUIAnimatDeltaTime(0.025f),
      m_fTurnPageAngle(30.0f),
      m_fMaxFlingStep(45.0f),
      m_tLastItemSize(0, 0),
      m_pSpecialNode(nullptr),
      m_pShield(nullptr),
      m_nLockAxis(2),
      m_pProxy(nullptr),
      m_fScrollOffset(0.0f),
      m_dTouchBeginTime(0.0) {}

CCTableViewEx::~CCTableViewEx() {
    if (m_pProxy) m_pProxy->release();
    if (m_pShield) m_pShield->release();
    releaseNode(m_pSpecialNode);
}

// This overload calls the full create with a NULL container.
CCTableViewEx* CCTableViewEx::create(CCTableViewProxy* proxy, CCSize size) { return create(proxy, size, nullptr); }

// A NULL proxy makes create stop before anything is allocated.
CCTableViewEx* CCTableViewEx::create(CCTableViewProxy* proxy, CCSize size, CCNode* container) {
    if (proxy == nullptr) {
        CCLogHookReport("Function CCTableViewEx::create() param1 is null, CCTableViewEx create fail");
        return nullptr;
    }
    CCTableViewEx* pView = new CCTableViewEx();
    // The proxy is retained here and released in the destructor.
    proxy->retain();
    pView->m_pProxy = proxy;
    pView->setTag(kPagingTableViewTag);
    // The data source is set before the view is initialised.
    pView->setDataSource(proxy);
    pView->initWithViewSize(size, container);
    // The delegate is set only after initWithViewSize, because that call clears
    // m_pTableViewDelegate.
    pView->setDelegate(proxy);
    pView->autorelease();
    // The fill order is switched to top down after the bottom-up default set by init; it reloads
    // only if cells are already in use.
    pView->setVerticalFillOrder(kCCTableViewFillTopDown);
    pView->updateCellPositions();
    pView->_updateContentSize();
    return pView;
}

bool CCTableViewEx::initWithViewSize(CCSize size, CCNode* container) {
    // This calls the scroll view's init directly, so the table's own setup (cell stores, delegate,
    // fill order) is done in the lines below.
    if (!CCScrollView::initWithViewSize(size, container)) return false;
    newCellStores();
    m_pTableViewDelegate = nullptr;
    m_eVordering = kCCTableViewFillBottomUp;
    // A shield left from an earlier init is released before a new one replaces it.
    if (m_pShield) m_pShield->release();
    m_pShield = CShieldingLayer::create();
    if (m_pShield) {
        m_pShield->retain();
        m_pShield->setPosition(CCPoint(0, 0));
        // The shield covers exactly the view size.
        m_pShield->setContentSize(size);
    }
    // The scroll view reports to this object, so every scroll reaches scrollViewDidScroll below,
    // which moves the visible range and the bar.
    CCScrollView::setDelegate(this);
    return true;
}

// ============================================================ the list

void CCTableViewEx::setVerticalFillOrder(CCTableViewVerticalFillOrder order) {
    if (m_eVordering == order) return;
    m_eVordering = order;
    if (m_pCellsUsed && m_pCellsUsed->count() > 0) reloadData(true);
}

void CCTableViewEx::reloadData(bool resetOffset) {
    // The script's data source or delegate may take the view off its parent, the last holder.
    CCObjectHold hold(this);
    CCTableView::reloadData();
    // This stops actions still running on the container, such as a snap into bounds, so they
    // cannot move the list after the reload.
    if (m_pContainer) m_pContainer->stopAllActions();
    // The offset is reset only when asked; the opening animation follows it.
    if (resetOffset) resetOffsetPositon();
    if (m_pSpecialNode) m_pSpecialNode->setPositionX(0);
    layoutScrollBar();
    if (resetOffset) runUIAnimat(true);
}

void CCTableViewEx::reloadDataAndResetOffset() {
    // The reload runs without the opening animation, then the offset is reset.
    reloadData(false);
    resetOffsetPositon();
}

void CCTableViewEx::resetOffsetPositon() {
    if (m_eDirection == kCCScrollViewDirectionHorizontal) {
        setContentOffset(CCPoint(0, 0));
    } else {
        // A vertical list is set to its minimum offset, which shows its top.
        setContentOffset(CCPoint(0, minContainerOffset().y));
    }
}

void CCTableViewEx::refreshData() {
    // The script's data source or delegate may take the view off its parent, the last holder.
    CCObjectHold hold(this);
    // The refresh is skipped without a data source, without used cells, or when the list is empty.
    if (!m_pDataSource || !m_pCellsUsed || m_pDataSource->numberOfCellsInTableView(this) < 1) return;
    // A snapshot: the script may reload the list while it is asked.
    CCArray* pCells = CCArray::createWithCapacity(m_pCellsUsed->count());
    pCells->addObjectsFromArray(m_pCellsUsed);
    // m_pDataSource is checked on each pass, because the script may clear it during a call.
    for (unsigned int i = 0; i < pCells->count() && m_pDataSource; ++i) {
        CCTableViewCell* pCell = static_cast<CCTableViewCell*>(pCells->objectAtIndex(i));
        // The returned cell is ignored; the call is made so the script can refresh the cell at
        // that index.
        m_pDataSource->tableCellAtIndex(this, pCell->getIdx());
    }
}

void CCTableViewEx::clearData(bool reload) {
    if (!hasCellStores()) return;
    for (unsigned int i = 0; i < m_pCellsUsed->count(); ++i) {
        CCNode* pCell = static_cast<CCNode*>(m_pCellsUsed->objectAtIndex(i));
        // Only cells still in the container are removed. Freed cells are just cleaned up, which
        // stops their actions and schedules.
        if (pCell->getParent() == m_pContainer) pCell->removeFromParentAndCleanup(true);
    }
    for (unsigned int i = 0; i < m_pCellsFreed->count(); ++i) {
        static_cast<CCNode*>(m_pCellsFreed->objectAtIndex(i))->cleanup();
    }
    // Indices and both cell arrays start empty, so the next reload builds every cell anew.
    m_pIndices->clear();
    renewCellArray(m_pCellsUsed);
    renewCellArray(m_pCellsFreed);
    if (reload) reloadData(true);
}

bool CCTableViewEx::setTableViewOffset(int row) {
    if (!m_pDataSource) return false;
    // The count is capped at the int maximum so it converts to int.
    const int n = static_cast<int>(std::min(m_pDataSource->numberOfCellsInTableView(this), 2147483647u));
    const float fView = m_tViewSize.height;
    const float h = cellHeight();
    const float x = getContentOffset().x;
    float y = 0.0f;
    bool bCentred = false;
    // Rows without height fit without end: the list shows its top.
    const int k = h > 0.0f ? static_cast<int>(std::min(2147483647.0, std::ceil(double(fView) / h))) : n + 1;
    const int half = k / 2;
    // A list shorter than k rows always shows its top and is never centred.
    if (n < k || row <= half) {
        y = minContainerOffset().y;
    } else if (row >= n - half) {
        y = 0.0f;
    } else {
        y = fView * 0.5f - (m_pContainer->getContentSize().height - h * row) - h * 0.5f;
        bCentred = true;
    }
    setContentOffset(CCPoint(x, y));
    return bCentred;
}

float CCTableViewEx::cellHeight() { return m_pDataSource ? m_pDataSource->cellSizeForTable(this).height : 0.0f; }

// ============================================================ the footer

void CCTableViewEx::addSpecialCell(CCNode* node, bool reload) {
    if (node == nullptr) {
        CCLogHookReport("CCTableViewEx addSpecialCell Fail, param is null!");
        return;
    }
    if (m_pContainer == nullptr) {
        CCLogHookReport("CCTableViewEx m_pContainer is null!");
        return;
    }
    // The new node is retained before the old one is released, so passing the current footer again
    // cannot free it in between.
    node->retain();  // the same node again must outlive its removal
    if (m_pSpecialNode) {
        m_pSpecialNode->removeFromParentAndCleanup(true);
        releaseNode(m_pSpecialNode);
    }
    m_pSpecialNode = node;
    // The footer sits at the container's origin, under the cells.
    node->setPosition(CCPoint(0, 0));
    node->setAnchorPoint(CCPoint(0, 0));
    // The footer's height is remembered; setContentSize and placeCellAtIndex make room for it.
    m_tLastItemSize = CCSize(m_pContainer->getContentSize().width, node->getContentSize().height);
    m_pContainer->addChild(node);
    if (reload) reloadData(true);
}

void CCTableViewEx::clearSpecialCell(bool reload) {
    if (!m_pSpecialNode) return;
    m_pSpecialNode->removeFromParentAndCleanup(true);
    releaseNode(m_pSpecialNode);
    // Without a footer, no extra height is added any more.
    m_tLastItemSize = CCSize(0, 0);
    if (reload) {
        // With reload, every cell is rebuilt and the list returns to its top.
        clearData(true);
        resetOffsetPositon();
    }
}

void CCTableViewEx::setContentSize(const CCSize& size) {
    if (!m_pContainer) return;
    // The footer's height is added to the cells' size; cells 1000 high with an 80 footer give a
    // container 1080 high.
    m_pContainer->setContentSize(CCSize(size.width, size.height + m_tLastItemSize.height));
    const CCPoint oMax = maxContainerOffset();
    const CCPoint oMin = minContainerOffset();
    // The insets allow a whole view beyond each end, the same rule as CCScrollViewEx::updateInset.
    m_tMaxInset = CCPoint(oMax.x + m_tViewSize.width, oMax.y + m_tViewSize.height);
    m_tMinInset = CCPoint(oMin.x - m_tViewSize.width, oMin.y - m_tViewSize.height);
}

void CCTableViewEx::placeCellAtIndex(unsigned int idx, CCTableViewCell* cell) {
    CCPoint oPosition = offsetForCellIndex(idx);
    // In bottom-up fill each cell is lifted by the footer's height, because the footer occupies
    // the bottom.
    if (m_eVordering == kCCTableViewFillBottomUp) oPosition.y += m_tLastItemSize.height;
    cell->setAnchorPoint(CCPoint(0, 0));
    cell->setPosition(oPosition);
    cell->setIdx(idx);
}

void CCTableViewEx::scrollViewDidScroll(CCScrollView*) {
    // The script's data source or delegate may take the view off its parent, the last holder.
    CCObjectHold hold(this);
    // An empty list returns before the delegate is told anything.
    if (!m_pDataSource || m_pDataSource->numberOfCellsInTableView(this) == 0) return;
    if (m_pTableViewDelegate) m_pTableViewDelegate->scrollViewDidScroll(this);
    CCPoint oOffset = getContentOffset();
    // Under bottom-up fill the cells stand on the footer: the range is measured from
    // its top.
    if (m_pSpecialNode && m_eVordering == kCCTableViewFillBottomUp) oOffset.y += m_tLastItemSize.height;
    updateVisibleRange(oOffset);
    updateScrollBarPosition();
}

void CCTableViewEx::notifyDelegateDidScroll(CCNode* sender) {
    // The bar follows animated offset changes as well as drags.
    CCScrollView::notifyDelegateDidScroll(sender);
    updateScrollBarPosition();
}

// ============================================================ scroll bar

void CCTableViewEx::setScrollBar(CCScale9Sprite* pBar, CCScale9Sprite* pBackground) {
    m_oScrollBars.set(pBar, pBackground);
    if (!m_oScrollBars.bar()) return;
    // These are children of the view, not the container, so the bar's place needs no correction
    // for the container's position.
    if (CCScale9Sprite* pKept = m_oScrollBars.background()) CCNode::addChild(pKept, kScrollBarZOrder, -1);
    CCNode::addChild(pBar, kScrollBarZOrder, -1);
    layoutScrollBar();
}

void CCTableViewEx::layoutScrollBar() {
    if (!m_oScrollBars.bar()) return;
    CScrollBarLayout::layout(m_oScrollBars.bar(), m_oScrollBars.background(), m_tViewSize, getContentSize().height,
                             m_fScrollOffset);
    updateScrollBarPosition();
}

void CCTableViewEx::updateScrollBarPosition() {
    CCScale9Sprite* pBar = m_oScrollBars.bar();
    if (!pBar || !pBar->isVisible()) return;
    const float fView = m_tViewSize.height;
    const float fContent = getContentSize().height;
    const float fBar = pBar->getPreferredSize().height;
    const float o = getContentOffset().y;
    // The offset runs from view minus content (top) to 0. Example with view 400, content 1000, bar
    // 100: offset -600 gives y 300 (the top), offset 0 gives y 0 (the bottom).
    const float y = std::fabs(fView - fBar) - (o / std::max(1.0f, fContent - fView) + 1.0f) * (fView - fBar);
    pBar->setPosition(CCPoint(m_tViewSize.width, y));
    if (CCScale9Sprite* pBackground = m_oScrollBars.background()) pBackground->setPositionX(m_tViewSize.width);
}

// ============================================================ animation

float CCTableViewEx::runUIAnimat(bool open) {
    // Any fling still running is stopped before the cells move.
    unscheduleSelector(schedule_selector(CCTableViewEx::decelerateStep));
    if (m_pShield) {
        if (open) {
            // Opening removes the shield without cleanup, so it can be added again later.
            if (m_pShield->getParent() == this) removeChild(m_pShield, false);
        } else if (getChildByTag(kShieldTag) == nullptr) {
            CCNode::addChild(m_pShield, kShieldTag, kShieldTag);
        }
    }
    const float fWidth = getContentSize().width;
    const unsigned int c = m_pCellsUsed ? m_pCellsUsed->count() : 0;
    const bool bTopDown = m_eVordering == kCCTableViewFillTopDown;
    for (unsigned int p = 0; p < c; ++p) {
        CCNode* pCell = static_cast<CCNode*>(m_pCellsUsed->objectAtIndex(p));
        pCell->stopAllActions();
        // m sets the order of the cells. Top down, cell p is number p+1; otherwise the order is
        // reversed. With base 0.15 and delta 0.025, four top-down cells take 0.175, 0.2, 0.225 and
        // 0.25 s.
        const unsigned int m = bTopDown ? p + 1 : c - p;
        const float fDuration = m_fUIAnimatBaseTime + m * m_fUIAnimatDeltaTime;
        const float y = pCell->getPositionY();
        // Opening starts each cell 100 beyond the right edge and moves it to 0; closing moves it
        // the other way.
        pCell->setPositionX(open ? fWidth + 100 : 0);
        CCFiniteTimeAction* pMove = CCMoveTo::create(fDuration, CCPoint(open ? 0 : fWidth + 100, y));
        // Opening reports when the last cell in the array finishes, and closing when the first one
        // does. An empty list reports neither.
        if (open && p == c - 1) {
            pCell->runAction(CCSequence::create(
                pMove, CCCallFuncN::create(this, callfuncN_selector(CCTableViewEx::onOpenFinished)), nullptr));
        } else if (!open && p == 0) {
            pCell->runAction(CCSequence::create(
                pMove, CCCallFuncN::create(this, callfuncN_selector(CCTableViewEx::onCloseFinished)), nullptr));
        } else {
            pCell->runAction(pMove);
        }
    }
    // The shield is dropped after base plus count times delta; for four cells that is 0.25 s, the
    // value returned.
    const float fTotal = m_fUIAnimatBaseTime + c * m_fUIAnimatDeltaTime;
    runAction(CCSequence::create(CCDelayTime::create(fTotal),
                                 CCCallFuncN::create(this, callfuncN_selector(CCTableViewEx::onShieldTimeUp)),
                                 nullptr));
    if (m_pSpecialNode && m_pDataSource) {
        m_pSpecialNode->stopAllActions();
        // The footer moves first in top-down order and last otherwise; it travels only the view's
        // width.
        const unsigned int m = bTopDown ? 0 : c + 1;
        const float y = m_pSpecialNode->getPositionY();
        m_pSpecialNode->setPositionX(open ? fWidth : 0);
        m_pSpecialNode->runAction(
            CCMoveTo::create(m_fUIAnimatBaseTime + m * m_fUIAnimatDeltaTime, CCPoint(open ? 0 : fWidth, y)));
    }
    return fTotal;
}

void CCTableViewEx::onOpenFinished(CCNode* cell) {
    // The cell that finished is passed to the proxy as a table cell.
    if (m_pProxy) m_pProxy->actionFinishOpen(this, static_cast<CCTableViewCell*>(cell));
}

void CCTableViewEx::onCloseFinished(CCNode*) {
    if (m_pProxy) m_pProxy->actionFinishClose(this);
}

void CCTableViewEx::onShieldTimeUp(CCNode*) {
    // The shield is removed only while it is still a child of this view.
    if (m_pShield && m_pShield->getParent() == this) removeChild(m_pShield, false);
}

}  // namespace extension
}  // namespace e2d
