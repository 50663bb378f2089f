// The native delegate and data-source objects the script glue installs in plain
// scroll and table views. Each reads the view's script handler of its kind and,
// when one is registered, calls it through the Lua engine. The view's user object
// shows them to scripts (a table view's dictionary, keys below, or, for a plain
// scroll view, the delegate itself); the view keeps each alive until it dies or the
// glue replaces it, whatever the script does to its user object.
#pragma once

#include "base/CCObject.h"
#include "gui/CCTableView.h"

namespace e2d {
namespace extension {

// A glue object that lives as long as the view it serves: retained while attached,
// released when the view is destroyed or the object is detached.
class LuaGlueObject : public CCObject, public CCNodeDestructionListener {
public:
    ~LuaGlueObject() override;
    // Serves pView from now on (one view at a time).
    void attachTo(CCNode* pView);
    // No longer serves its view; may free the object.
    void detach();
    // The glue object behind a view's delegate or data source, or null.
    template <class T>
    static LuaGlueObject* of(T* pInterface) {
        return dynamic_cast<LuaGlueObject*>(pInterface);
    }

private:
    void nodeDestroyed(CCNode* pNode) override;

    CCNode* m_pView = nullptr;  // tracked, not retained
};

// Keys of the glue objects in a table view's user-object dictionary.
extern const char* const kTableViewDataSourceKey;  // "TableViewDataSource"
extern const char* const kTableViewDelegateKey;    // "TableViewDelegate"

class LuaScrollViewDelegate : public LuaGlueObject, public CCScrollViewDelegate {
public:
    // Kind 0 / 1 with the empty event name.
    void scrollViewDidScroll(CCScrollView* view) override;
    void scrollViewDidZoom(CCScrollView* view) override;
};

class LUA_TableViewDelegate : public LuaGlueObject, public CCTableViewDelegate {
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

class LUA_TableViewDataSource : public LuaGlueObject, public CCTableViewDataSource {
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
