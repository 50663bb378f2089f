// CCTableView: the cells' running offsets and the index search over them, the
// visible range kept in step with the scroll, recycling through the free list,
// the list edits and the cell taps.
#include "gui/CCTableView.h"

#include <algorithm>

#include "base/CCArray.h"
#include "input/CCTouch.h"
#include "platform/CCCommon.h"

namespace e2d {
namespace extension {

// The cell stores stay null until initWithViewSize. The old direction starts as none, so the first
// _updateContentSize resets the offset.
CCTableView::CCTableView()
    : m_pTouchedCell(nullptr),
      m_eVordering(kCCTableViewFillBottomUp),
      m_pIndices(nullptr),
      m_pCellsUsed(nullptr),
      m_pCellsFreed(nullptr),
      m_pDataSource(nullptr),
      m_pTableViewDelegate(nullptr),
      m_eOldDirection(kCCScrollViewDirectionNone) {}

CCTableView::~CCTableView() {
    delete m_pIndices;
    if (m_pCellsUsed) m_pCellsUsed->release();
    if (m_pCellsFreed) m_pCellsFreed->release();
    unregisterAllScriptHandler();
}

CCTableView* CCTableView::create(CCTableViewDataSource* dataSource, CCSize size) {
    return create(dataSource, size, nullptr);
}

// The data source is set only after init. The offsets and the content size are therefore measured
// here, and without a data source both come out empty.
CCTableView* CCTableView::create(CCTableViewDataSource* dataSource, CCSize size, CCNode* container) {
    CCTableView* table = new CCTableView();
    table->initWithViewSize(size, container);
    table->autorelease();
    table->setDataSource(dataSource);
    table->updateCellPositions();
    table->_updateContentSize();
    return table;
}

bool CCTableView::initWithViewSize(CCSize size, CCNode* container) {
    if (!CCScrollView::initWithViewSize(size, container)) return false;
    newCellStores();
    m_eVordering = kCCTableViewFillBottomUp;
    setDirection(kCCScrollViewDirectionVertical);
    // The scroll view's own delegate slot is set explicitly, because this class's setDelegate sets
    // the table delegate instead. Scrolls then reach scrollViewDidScroll below.
    CCScrollView::setDelegate(this);
    return true;
}

void CCTableView::setVerticalFillOrder(CCTableViewVerticalFillOrder order) {
    if (m_eVordering == order) return;
    m_eVordering = order;
    // The cells' places depend on the order, so cells already shown are laid out again.
    if (m_pCellsUsed && m_pCellsUsed->count() > 0) reloadData();
}

unsigned int CCTableView::cellCount() { return m_pDataSource ? m_pDataSource->numberOfCellsInTableView(this) : 0; }

// Keeps every index below the returned count inside m_vCellsPositions. For example, offsets
// measured for 5 cells with a count now of 3 give 3; with a count of 7 they give 5.
unsigned int CCTableView::measuredCount() {
    // The data source may report a new count before the offsets are measured again.
    return std::min(cellCount(), m_vCellsPositions.empty() ? 0u : unsigned(m_vCellsPositions.size() - 1));
}

bool CCTableView::hasCellStores() const { return m_pCellsUsed && m_pCellsFreed && m_pIndices; }

void CCTableView::newCellStores() {
    renewCellArray(m_pCellsUsed);
    renewCellArray(m_pCellsFreed);
    delete m_pIndices;
    m_pIndices = new std::set<unsigned int>();
}

void CCTableView::renewCellArray(CCArrayForObjectSorting*& rArray) {
    if (rArray) rArray->release();
    rArray = new CCArrayForObjectSorting();
    rArray->init();
}

// ===== geometry =====

void CCTableView::updateCellPositions() {
    const unsigned int n = cellCount();
    // One entry per cell plus a last one holding the total length. For example, heights 40, 60 and
    // 50 give 0, 40, 100 and 150. With no cells, a single 0 remains.
    m_vCellsPositions.assign(size_t(n) + 1, 0.0f);
    if (n == 0) return;
    float sum = 0.0f;
    for (unsigned int i = 0; i < n; ++i) {
        m_vCellsPositions[i] = sum;
        const CCSize size = m_pDataSource->tableCellSizeForIndex(this, i);
        sum += isHorizontal() ? size.width : size.height;
    }
    m_vCellsPositions[n] = sum;
}

void CCTableView::_updateContentSize() {
    CCSize size(0, 0);
    const unsigned int n = measuredCount();
    if (n > 0) {
        const float end = m_vCellsPositions[n];
        // The scrolling axis takes the total length; the other axis takes the view's size.
        size = isHorizontal() ? CCSize(end, m_tViewSize.height) : CCSize(m_tViewSize.width, end);
    }
    setContentSize(size);
    // The offset is reset once per direction change. A horizontal table starts at its left end. A
    // vertical one starts at minContainerOffset, which shows the container's top. reloadData
    // clears the old direction to force this.
    if (m_eDirection != m_eOldDirection) {
        if (isHorizontal()) {
            setContentOffset(CCPoint(0, 0));
        } else {
            setContentOffset(CCPoint(0, minContainerOffset().y));
        }
        m_eOldDirection = m_eDirection;
    }
}

CCPoint CCTableView::cellStartForIndex(unsigned int idx) {
    // An index past the measured entries starts at 0.
    const float start = idx < m_vCellsPositions.size() ? m_vCellsPositions[idx] : 0.0f;
    return isHorizontal() ? CCPoint(start, 0) : CCPoint(0, start);
}

CCPoint CCTableView::offsetForCellIndex(unsigned int idx) {
    CCPoint offset = cellStartForIndex(idx);
    if (m_eVordering == kCCTableViewFillTopDown && m_pContainer && m_pDataSource) {
        // Top down flips y so cell 0 sits at the top. For example, a container 150 high with cell
        // 0 of height 40 puts that cell at y 110.
        offset.y = m_pContainer->getContentSize().height - offset.y -
                   m_pDataSource->tableCellSizeForIndex(this, idx).height;
    }
    return offset;
}

// A binary search over the intervals between neighbouring offsets; a value on a shared boundary
// matches either cell. With offsets 0, 40, 100 and 150, value 120 gives 2. A miss below the first
// cell gives 0 and a miss past the end gives -1; with no cells the result is 0.
int CCTableView::searchCellIndex(float value) {
    const int n = static_cast<int>(measuredCount());
    int low = 0;
    int high = n - 1;
    while (high >= low) {
        const int middle = low + (high - low) / 2;
        const float start = m_vCellsPositions[middle];
        const float end = m_vCellsPositions[middle + 1];
        if (value >= start && value <= end) return middle;
        if (value < start) {
            high = middle - 1;
        } else {
            low = middle + 1;
        }
    }
    return low == 0 ? 0 : -1;
}

int CCTableView::cellIndexForOffset(CCPoint offset) {
    const int n = static_cast<int>(measuredCount());
    if (m_eVordering == kCCTableViewFillTopDown && m_pContainer) {
        // In top-down order, y is measured from the container's top, matching offsetForCellIndex.
        offset.y = m_pContainer->getContentSize().height - offset.y;
    }
    int index = searchCellIndex(isHorizontal() ? offset.x : offset.y);
    if (index != -1) {
        index = std::max(0, index);
        // This also turns 0 into -1 when there are no cells.
        if (index > n - 1) index = -1;
    }
    return index;
}

// ===== cells =====

void CCTableView::placeCellAtIndex(unsigned int idx, CCTableViewCell* cell) {
    // The bottom-left anchor makes the position the cell's corner at its offset. The index also
    // becomes the cell's sorting id.
    cell->setAnchorPoint(CCPoint(0, 0));
    cell->setPosition(offsetForCellIndex(idx));
    cell->setIdx(idx);
}

void CCTableView::recycleCell(CCTableViewCell* cell) {
    // The delegate hears of the recycling while the cell still has its index and place. The cell
    // joins the free list before it leaves the used list and the container.
    if (m_pTableViewDelegate) m_pTableViewDelegate->tableCellWillRecycle(this, cell);
    m_pCellsFreed->addObject(cell);
    m_pCellsUsed->removeById(cell);
    m_pIndices->erase(cell->getIdx());
    cell->reset();
    cell->stopAllActions();
    // The cell is removed without cleanup so it can be reused; its actions were stopped just
    // above.
    if (cell->getParent() == m_pContainer) m_pContainer->removeChild(cell, false);
}

void CCTableView::attachCell(CCTableViewCell* cell) {
    // Dequeued cells are off the container and are added again; a cell that is still a child is
    // not added twice.
    if (cell->getParent() != m_pContainer) m_pContainer->addChild(cell);
    m_pCellsUsed->insertById(cell);
    m_pIndices->insert(cell->getIdx());
}

void CCTableView::shiftUsedCells(unsigned int from, int by) {
    for (unsigned int i = from; i < m_pCellsUsed->count(); ++i) {
        CCTableViewCell* cell = static_cast<CCTableViewCell*>(m_pCellsUsed->objectAtIndex(i));
        // Setting the index also changes the sorting id. Every cell from the given position on has
        // a larger index and moves by the same amount, so the used list stays sorted. For example,
        // with cells 3 to 6 and an insert at 4, cells 4, 5 and 6 become 5, 6 and 7.
        placeCellAtIndex(cell->getIdx() + by, cell);
    }
    m_pIndices->clear();
    for (unsigned int i = 0; i < m_pCellsUsed->count(); ++i) {
        m_pIndices->insert(static_cast<CCTableViewCell*>(m_pCellsUsed->objectAtIndex(i))->getIdx());
    }
}

CCTableViewCell* CCTableView::cellAtIndex(unsigned int idx) {
    // The index set is checked first, so an index without a cell never reaches the search.
    if (!hasCellStores() || m_pIndices->count(idx) == 0) return nullptr;
    return dynamic_cast<CCTableViewCell*>(m_pCellsUsed->findById(idx));
}

CCTableViewCell* CCTableView::dequeueCell() {
    if (!m_pCellsFreed || m_pCellsFreed->count() == 0) return nullptr;
    CCTableViewCell* cell = static_cast<CCTableViewCell*>(m_pCellsFreed->objectAtIndex(0));
    // The cell is retained before it leaves the free list and autoreleased after, so it outlives
    // the removal.
    cell->retain();
    m_pCellsFreed->removeObjectAtIndex(0);
    cell->autorelease();
    return cell;
}

CCTableViewCell* CCTableView::usedCellWithIndex(unsigned int idx) {
    for (unsigned int i = 0; m_pCellsUsed && i < m_pCellsUsed->count(); ++i) {
        CCTableViewCell* cell = static_cast<CCTableViewCell*>(m_pCellsUsed->objectAtIndex(i));
        if (cell->getIdx() == idx) return cell;
    }
    return nullptr;
}

// ===== the list =====

void CCTableView::updateCellAtIndex(unsigned int idx) {
    // The script's data source or delegate may take the view off its parent, the last holder.
    CCObjectHold hold(this);
    if (idx == CC_INVALID_INDEX || !hasCellStores()) return;
    const unsigned int n = cellCount();
    // n is checked for 0 first, because n - 1 would wrap around for an unsigned count.
    if (n == 0 || idx > n - 1) return;
    // The old cell is recycled first, so the data source may dequeue that same cell.
    if (CCTableViewCell* old = cellAtIndex(idx)) recycleCell(old);
    CCTableViewCell* cell = m_pDataSource->tableCellAtIndex(this, idx);
    // When the data source gives no cell, the index stays empty until the next visible-range
    // update asks again.
    if (!cell) {
        CCLogHookReport("TableView tableCellAtIndex() error, cell[%d] create fail!, plz check lua script!",
                        static_cast<int>(idx));
        return;
    }
    placeCellAtIndex(idx, cell);
    attachCell(cell);
}

void CCTableView::insertCellAtIndex(unsigned int idx) {
    // The script's data source or delegate may take the view off its parent, the last holder.
    CCObjectHold hold(this);
    if (idx == CC_INVALID_INDEX || !hasCellStores()) return;
    const unsigned int n = cellCount();
    if (n == 0 || idx > n - 1) return;
    // When the index is already shown, that cell and every later one move up one place to make
    // room.
    if (CCTableViewCell* cell = cellAtIndex(idx)) shiftUsedCells(m_pCellsUsed->indexOfObject(cell), +1);
    if (CCTableViewCell* cell = m_pDataSource->tableCellAtIndex(this, idx)) {
        placeCellAtIndex(idx, cell);
        attachCell(cell);
    }
    // The offsets are measured again only after the cells were placed.
    updateCellPositions();
    _updateContentSize();
}

void CCTableView::removeCellAtIndex(unsigned int idx) {
    // The script's data source or delegate may take the view off its parent, the last holder.
    CCObjectHold hold(this);
    if (idx == CC_INVALID_INDEX || !hasCellStores()) return;
    const unsigned int n = cellCount();
    if (n == 0 || idx > n - 1) return;
    CCTableViewCell* cell = cellAtIndex(idx);
    if (!cell) return;
    // The used-list position is taken before recycling removes the cell. Afterwards that position
    // holds the next cell, which is where the downward shift starts.
    const unsigned int position = m_pCellsUsed->indexOfObject(cell);
    recycleCell(cell);
    m_pIndices->erase(idx);
    // The offsets are measured again before the shift, so the shifted cells take the new places.
    updateCellPositions();
    shiftUsedCells(position, -1);
}

void CCTableView::reloadData() {
    // The script's data source or delegate may take the view off its parent, the last holder.
    CCObjectHold hold(this);
    if (!hasCellStores()) return;
    // Clearing the old direction makes _updateContentSize reset the offset.
    m_eOldDirection = kCCScrollViewDirectionNone;
    for (unsigned int i = 0; i < m_pCellsUsed->count(); ++i) {
        CCTableViewCell* cell = static_cast<CCTableViewCell*>(m_pCellsUsed->objectAtIndex(i));
        if (m_pTableViewDelegate) m_pTableViewDelegate->tableCellWillRecycle(this, cell);
        // Each cell is recycled as in recycleCell, but it stays in the used list during the loop;
        // the whole list is replaced below.
        m_pCellsFreed->addObject(cell);
        cell->reset();
        cell->stopAllActions();
        if (cell->getParent() == m_pContainer) m_pContainer->removeChild(cell, false);
    }
    m_pIndices->clear();
    renewCellArray(m_pCellsUsed);
    updateCellPositions();
    _updateContentSize();
    // Fills the visible range anew and tells the delegate of the scroll.
    if (cellCount() > 0) scrollViewDidScroll(this);
}

void CCTableView::unregisterAllScriptHandler() {
    for (int kind = kTableViewScroll; kind <= kNumberOfCellsInTableView; ++kind) unregisterScriptHandler(kind);
}

// ===== the visible range =====

void CCTableView::scrollViewDidScroll(CCScrollView*) {
    // The script's data source or delegate may take the view off its parent, the last holder.
    CCObjectHold hold(this);
    if (cellCount() == 0) return;
    if (m_pTableViewDelegate) m_pTableViewDelegate->scrollViewDidScroll(this);
    updateVisibleRange(getContentOffset());
}

// Finds the first and last visible indices, then recycles cells outside them and requests the
// missing ones.
void CCTableView::updateVisibleRange(CCPoint contentOffset) {
    const unsigned int n = measuredCount();
    if (n == 0 || !hasCellStores() || !m_pContainer) return;
    const int last = static_cast<int>(n) - 1;
    // The negated content offset is the container point at the view's bottom-left corner.
    CCPoint offset(-contentOffset.x, -contentOffset.y);
    // The view's size in container units. For example, a view 200 high with scale 2 covers 100
    // units.
    const float viewHeight = m_tViewSize.height / m_pContainer->getScaleY();
    // Top down, the smallest visible index lies at the view's top edge; bottom up, it lies at the
    // bottom edge. For example, with offsets 0, 40, 100 and 150, a view 60 high and a content
    // offset y of -50, the start is 1 and the end is 2.
    if (m_eVordering == kCCTableViewFillTopDown) offset.y += viewHeight;
    int start = cellIndexForOffset(offset);
    // A point past the last cell means the range ends at the last cell.
    if (start == -1) start = last;
    offset.y += m_eVordering == kCCTableViewFillTopDown ? -viewHeight : viewHeight;
    offset.x += m_tViewSize.width / m_pContainer->getScaleX();
    int end = cellIndexForOffset(offset);
    if (end == -1) end = last;

    while (m_pCellsUsed->count() > 0) {
        CCTableViewCell* cell = static_cast<CCTableViewCell*>(m_pCellsUsed->objectAtIndex(0));
        if (cell->getIdx() >= static_cast<unsigned int>(start)) break;
        recycleCell(cell);
    }
    // The loop stops at the first cell at or before the end, or at a cell past the last measured
    // index.
    while (m_pCellsUsed->count() > 0) {
        CCTableViewCell* cell = static_cast<CCTableViewCell*>(m_pCellsUsed->lastObject());
        const unsigned int idx = cell->getIdx();
        if (idx > static_cast<unsigned int>(last) || idx <= static_cast<unsigned int>(end)) break;
        recycleCell(cell);
    }
    for (int i = start; i <= end; ++i) {
        // Indices that already have a cell are left alone.
        if (m_pIndices->count(static_cast<unsigned int>(i)) == 0) updateCellAtIndex(static_cast<unsigned int>(i));
    }
}

void CCTableView::cleanup() {
    CCScrollView::cleanup();
    // Free cells are off the container, so they are cleaned up here directly.
    for (unsigned int i = 0; m_pCellsFreed && i < m_pCellsFreed->count(); ++i) {
        static_cast<CCTableViewCell*>(m_pCellsFreed->objectAtIndex(i))->cleanup();
    }
}

// ===== touches =====

void CCTableView::unhighlightTouchedCell() {
    if (!m_pTouchedCell) return;
    CCTableViewCell* cell = m_pTouchedCell;
    // The field is cleared before the delegate call, so a nested call does not unhighlight the
    // cell twice.
    m_pTouchedCell = nullptr;
    if (m_pTableViewDelegate) m_pTableViewDelegate->tableCellUnhighlight(this, cell);
}

bool CCTableView::ccTouchBegan(CCTouch* pTouch, CCEvent* pEvent) {
    if (!pTouch || !isVisible()) return false;
    const bool taken = CCScrollView::ccTouchBegan(pTouch, pEvent);
    // Only a single touch highlights a cell. A second finger starts a pinch and drops the
    // highlight.
    if (m_pTouches && m_pTouches->count() == 1 && m_pContainer) {
        // The touch is converted into container space, the space cellIndexForOffset expects.
        const int index = cellIndexForOffset(m_pContainer->convertTouchToNodeSpace(pTouch));
        m_pTouchedCell = index == -1 ? nullptr : cellAtIndex(static_cast<unsigned int>(index));
        if (m_pTouchedCell && m_pTableViewDelegate) m_pTableViewDelegate->tableCellHighlight(this, m_pTouchedCell);
    } else {
        unhighlightTouchedCell();
    }
    return taken;
}

void CCTableView::ccTouchMoved(CCTouch* pTouch, CCEvent* pEvent) {
    CCScrollView::ccTouchMoved(pTouch, pEvent);
    // Once the base class counts the touch as moved, the drag cancels the highlight, so the lift
    // is no tap.
    if (m_pTouchedCell && isTouchMoved()) unhighlightTouchedCell();
}

void CCTableView::ccTouchEnded(CCTouch* pTouch, CCEvent* pEvent) {
    if (!pTouch || !isVisible()) return;
    // The script's delegate may take the view off its parent, the last holder.
    CCObjectHold hold(this);
    if (m_pTouchedCell) {
        CCTableViewCell* cell = m_pTouchedCell;
        m_pTouchedCell = nullptr;
        // The tap counts only when the lift falls inside the view. Only the box's origin is
        // converted into world space.
        CCRect box = boundingBox();
        if (m_pParent) box.origin = m_pParent->convertToWorldSpace(box.origin);
        if (box.containsPoint(pTouch->getLocation()) && m_pTableViewDelegate) {
            m_pTableViewDelegate->tableCellUnhighlight(this, cell);
            m_pTableViewDelegate->tableCellTouched(this, cell);
        }
    }
    // The base class ends the drag or fling after the tap is handled.
    CCScrollView::ccTouchEnded(pTouch, pEvent);
}

void CCTableView::ccTouchCancelled(CCTouch* pTouch, CCEvent* pEvent) {
    CCScrollView::ccTouchCancelled(pTouch, pEvent);
    unhighlightTouchedCell();
}

}  // namespace extension
}  // namespace e2d
