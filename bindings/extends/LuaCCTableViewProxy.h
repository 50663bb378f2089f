// CCTableViewProxy: one object that is a layer, a table-view data source and a
// table-view delegate at once, and hands every question and event to one Lua
// function, the hook, with the event's name first. The script answers the data
// source's questions through the hook's result. The paging table view reports its
// animations and page turns through it too.
#pragma once

#include "gui/CCTableView.h"
#include "layers/CCLayer.h"

struct lua_State;

namespace e2d {
namespace extension {

class CCTableViewProxy : public CCLayer, public CCTableViewDataSource, public CCTableViewDelegate {
public:
    CCTableViewProxy() : m_handler(0) {}
    // Releases the hook.
    ~CCTableViewProxy() override;

    // A new proxy without a hook, autoreleased; NULL when the layer cannot start.
    static CCTableViewProxy* create();

    // The handler id becomes the hook; a hook already set is logged and overwritten,
    // not released.
    void hook(int handler);
    // Releases the hook through the script engine.
    void unhook();
    int getHook() const { return m_handler; }

    // ---- delegate
    void scrollViewDidScroll(CCScrollView* view) override;
    void scrollViewDidZoom(CCScrollView* view) override;
    void tableCellTouched(CCTableView* table, CCTableViewCell* cell) override;
    // ---- data source
    // The hook's CCSize, (0, 0) for anything else.
    CCSize cellSizeForTable(CCTableView* table) override;
    // The hook's CCTableViewCellEx, else the offered cell: the one in use at the index
    // or else a free one (NULL when neither).
    CCTableViewCell* tableCellAtIndex(CCTableView* table, unsigned int idx) override;
    // The hook's number (nothing counts as 1, false as 0).
    unsigned int numberOfCellsInTableView(CCTableView* table) override;
    // ---- the paging table view's events
    void actionFinishOpen(CCTableView* table, CCTableViewCell* cell);
    void actionFinishClose(CCTableView* table);
    // -1 after a swipe to the right, 1 after one to the left.
    void tablePageTurn(CCTableView* table, int direction);

private:
    // Pushes the event name; answers the Lua state, NULL without a hook or a Lua engine.
    lua_State* beginEvent(const char* pszEvent);
    // Calls the hook with the n values pushed since beginEvent; true with its one
    // result on top, false (nothing left of the call) when it is no function or failed.
    bool callHook(lua_State* L, int nArgs);
    // The hook's result read as an integer: a number's, a boolean's 1 or 0, else 1.
    static int integerResult(lua_State* L);
    // Sends an event whose result is read as an integer; 0 when it was not called.
    int sendEvent(lua_State* L, int nBase, int nArgs);

    int m_handler;  // script handler id of the hook, 0 = none
};

}  // namespace extension
}  // namespace e2d
