// The native delegate and data-source objects the script glue installs in plain
// scroll and table views. Each reads the view's script handler of its kind and,
// when one is registered, calls it through the Lua engine. They live as long as the
// view's user object holds them: a table view's dictionary (keys below), or, for a
// plain scroll view, the delegate itself.
#pragma once

#include "base/CCObject.h"
#include "gui/CCTableView.h"

namespace e2d {
namespace extension {

// Keys of the glue objects in a table view's user-object dictionary.
extern const char* const kTableViewDataSourceKey;  // "TableViewDataSource"
extern const char* const kTableViewDelegateKey;    // "TableViewDelegate"

class LuaScrollViewDelegate : public CCObject, public CCScrollViewDelegate {
public:
    // Kind 0 / 1 with the empty event name.
    void scrollViewDidScroll(CCScrollView* view) override;
    void scrollViewDidZoom(CCScrollView* view) override;
};

class LUA_TableViewDelegate : public CCObject, public CCTableViewDelegate {
public:
    // Kinds 0 and 1, only for a table view.
    void scrollViewDidScroll(CCScrollView* view) override;
    void scrollViewDidZoom(CCScrollView* view) override;
    // Kinds 2 to 5, with the table and the cell.
    void tableCellTouched(CCTableView* table, CCTableViewCell* cell) override;
    void tableCellHighlight(CCTableView* table, CCTableViewCell* cell) override;
    void tableCellUnhighlight(CCTableView* table, CCTableViewCell* cell) override;
    void tableCellWillRecycle(CCTableView* table, CCTableViewCell* cell) override;
};

class LUA_TableViewDataSource : public CCObject, public CCTableViewDataSource {
public:
    // Kind 6: the handler's height and width, in that order; (0, 0) otherwise.
    CCSize tableCellSizeForIndex(CCTableView* table, unsigned int idx) override;
    // Kind 7: the handler's cell; NULL unless it is a cell.
    CCTableViewCell* tableCellAtIndex(CCTableView* table, unsigned int idx) override;
    // Kind 8: the handler's number, truncated; 0 otherwise (a negative number too).
    unsigned int numberOfCellsInTableView(CCTableView* table) override;
};

}  // namespace extension
}  // namespace e2d
