// CCTableView: a scroll view showing a column (or row) of cells that a data source
// supplies; only the visible cells exist, cells that leave the view are recycled
// through a free list, and a delegate hears taps, highlighting and recycling.
#pragma once

#include <set>
#include <vector>

#include "gui/CCScrollView.h"
#include "gui/CCTableViewCell.h"

namespace e2d {
namespace extension {

class CCTableView;

// A fixed underlying type: scripts may store any int as a fill order.
enum CCTableViewVerticalFillOrder : int {
    kCCTableViewFillTopDown = 0,
    kCCTableViewFillBottomUp = 1,
};

class CCTableViewDataSource {
public:
    virtual ~CCTableViewDataSource() {}
    // Unless overridden, every cell has the size cellSizeForTable gives.
    virtual CCSize tableCellSizeForIndex(CCTableView* table, unsigned int idx) { return cellSizeForTable(table); }
    virtual CCSize cellSizeForTable(CCTableView* table) { return CCSize(0, 0); }
    // A cell for the index: dequeued from the table or made anew; null fails.
    virtual CCTableViewCell* tableCellAtIndex(CCTableView* table, unsigned int idx) = 0;
    virtual unsigned int numberOfCellsInTableView(CCTableView* table) = 0;
};

class CCTableViewDelegate : public CCScrollViewDelegate {
public:
    virtual void tableCellTouched(CCTableView* table, CCTableViewCell* cell) = 0;
    virtual void tableCellHighlight(CCTableView* table, CCTableViewCell* cell) {}
    virtual void tableCellUnhighlight(CCTableView* table, CCTableViewCell* cell) {}
    virtual void tableCellWillRecycle(CCTableView* table, CCTableViewCell* cell) {}
};

class CCTableView : public CCScrollView, public CCScrollViewDelegate {
public:
    // The handler kinds of a table view: the scroll view's two, then the table's.
    enum {
        kTableViewScroll = 0,
        kTableViewZoom = 1,
        kTableCellTouched = 2,
        kTableCellHighLight = 3,
        kTableCellUnhighLight = 4,
        kTableCellWillRecycle = 5,
        kTableCellSizeForIndex = 6,
        kTableCellSizeAtIndex = 7,
        kNumberOfCellsInTableView = 8,
    };

    CCTableView();
    // Frees the index set and both cell arrays, forgets the handlers of kinds 0 to 8.
    ~CCTableView() override;

    // Autoreleased; the data source is not retained.
    static CCTableView* create(CCTableViewDataSource* dataSource, CCSize size);
    static CCTableView* create(CCTableViewDataSource* dataSource, CCSize size, CCNode* container);
    // Vertical, filled bottom up, its own scroll delegate.
    bool initWithViewSize(CCSize size, CCNode* container = nullptr) override;

    // Not retained.
    void setDataSource(CCTableViewDataSource* source) { m_pDataSource = source; }
    CCTableViewDataSource* getDataSource() { return m_pDataSource; }
    // Not retained.
    void setDelegate(CCTableViewDelegate* pDelegate) { m_pTableViewDelegate = pDelegate; }
    CCTableViewDelegate* getDelegate() { return m_pTableViewDelegate; }
    // Reloads when cells are in use and the order changes.
    void setVerticalFillOrder(CCTableViewVerticalFillOrder order);
    CCTableViewVerticalFillOrder getVerticalFillOrder() { return m_eVordering; }

    // ===== the list =====
    // Recycles every cell, measures the cells again and shows those in view.
    void reloadData();
    // Asks the data source again for the cell of one index in view.
    void updateCellAtIndex(unsigned int idx);
    void insertCellAtIndex(unsigned int idx);
    // The content size follows at the next reload or _updateContentSize.
    void removeCellAtIndex(unsigned int idx);
    // The container's size from the cells' sizes; the offset reset when the direction changed.
    void _updateContentSize();
    // The cell in use at the index; null when none.
    CCTableViewCell* cellAtIndex(unsigned int idx);
    // A recycled cell (autoreleased), null when none is free.
    CCTableViewCell* dequeueCell();
    // The first cell in use with the index, by a linear scan.
    CCTableViewCell* usedCellWithIndex(unsigned int idx);
    // Forgets the handlers of kinds 0 to 8.
    void unregisterAllScriptHandler();

    // ===== its own scroll delegate =====
    // Recycles the cells that left the view and asks for those that entered it.
    void scrollViewDidScroll(CCScrollView* view) override;
    void scrollViewDidZoom(CCScrollView* view) override {}
    virtual void placeCellAtIndex(unsigned int idx, CCTableViewCell* cell);

    // Also cleans up the cells on the free list.
    void cleanup() override;
    bool ccTouchBegan(CCTouch* pTouch, CCEvent* pEvent) override;
    void ccTouchMoved(CCTouch* pTouch, CCEvent* pEvent) override;
    void ccTouchEnded(CCTouch* pTouch, CCEvent* pEvent) override;
    void ccTouchCancelled(CCTouch* pTouch, CCEvent* pEvent) override;

protected:
    // The running offsets of the cells along the scrolling axis.
    void updateCellPositions();
    // The cells' visible range for a content offset: out-of-view cells recycled,
    // missing ones asked for.
    void updateVisibleRange(CCPoint contentOffset);
    CCPoint offsetForCellIndex(unsigned int idx);
    CCPoint cellStartForIndex(unsigned int idx);
    // The cell under a point of the container's space; -1 past the last cell.
    int cellIndexForOffset(CCPoint offset);
    int searchCellIndex(float value);
    void recycleCell(CCTableViewCell* cell);
    void attachCell(CCTableViewCell* cell);
    // The touched cell loses its highlight and is forgotten.
    void unhighlightTouchedCell();
    // The data source's count; 0 without one.
    unsigned int cellCount();
    // The count the offsets were last measured for, or the data source's when smaller.
    unsigned int measuredCount();
    // False until initWithViewSize made the cell arrays and the index set.
    bool hasCellStores() const;
    // New empty cell arrays and index set, in place of any earlier ones.
    void newCellStores();
    // A new empty array in place of the one given (released when there was one).
    static void renewCellArray(CCArrayForObjectSorting*& rArray);
    // Places the used cells from a position of the used list on at their index plus by,
    // and takes the index set from the used list again.
    void shiftUsedCells(unsigned int from, int by);
    bool isHorizontal() const { return m_eDirection == kCCScrollViewDirectionHorizontal; }

    CCTableViewCell* m_pTouchedCell;  // not retained
    CCTableViewVerticalFillOrder m_eVordering;
    // The cell stores: null until initWithViewSize, which replaces any earlier ones.
    std::set<unsigned int>* m_pIndices;  // owned; the indices of the cells in use
    std::vector<float> m_vCellsPositions;
    CCArrayForObjectSorting* m_pCellsUsed;   // owned
    CCArrayForObjectSorting* m_pCellsFreed;  // owned
    CCTableViewDataSource* m_pDataSource;    // not retained
    CCTableViewDelegate* m_pTableViewDelegate;  // not retained
    CCScrollViewDirection m_eOldDirection;
};

}  // namespace extension
}  // namespace e2d
