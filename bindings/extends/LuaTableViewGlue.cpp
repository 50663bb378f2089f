// The glue's delegate and data-source objects: each event goes to the handler the
// view keeps for its kind, through the Lua engine.
#include "extends/LuaTableViewGlue.h"

#include <cmath>

#include "base/CCArray.h"
#include "base/CCValue.h"
#include "script/CCLuaEngine.h"

namespace e2d {
namespace extension {

const char* const kTableViewDataSourceKey = "TableViewDataSource";
const char* const kTableViewDelegateKey = "TableViewDelegate";

LuaGlueObject::~LuaGlueObject() {
    // The listener is removed only while a view is still attached; nodeDestroyed and detach clear
    // the view first.
    if (m_pView) m_pView->removeDestructionListener(this);
}

void LuaGlueObject::attachTo(CCNode* pView) {
    // A glue object follows one view; a second attach, or a null view, is ignored.
    if (!pView || m_pView) return;
    // The retain keeps the glue alive while its view lives. It is given back by detach or by
    // nodeDestroyed.
    retain();
    m_pView = pView;
    m_pView->addDestructionListener(this);
}

void LuaGlueObject::detach() {
    if (!m_pView) return;
    // The listener is removed before release, because the release may delete this object.
    m_pView->removeDestructionListener(this);
    m_pView = nullptr;
    release();
}

void LuaGlueObject::nodeDestroyed(CCNode* pNode) {
    if (pNode != m_pView) return;
    // No listener is removed here since the node is being destroyed; release may delete this
    // object, so nothing follows it.
    m_pView = nullptr;
    release();
}

namespace {

// The view's handler of the kind; 0 without a view or a Lua engine.
int handlerOf(CCScrollView* pView, int nKind) {
    return pView && CCLuaEngine::peekEngine() ? pView->getScriptHandler(nKind) : 0;
}

void sendScrollEvent(CCScrollView* pView, int nKind) {
    // Scroll and zoom handlers are called with an empty string as their only argument.
    if (int nHandler = handlerOf(pView, nKind)) CCLuaEngine::peekEngine()->executeEvent(nHandler, "");
}

void sendTableEvent(CCScrollView* pView, int nKind, CCTableViewCell* pCell = nullptr) {
    // Views that are not table views get no table events.
    CCTableView* pTable = dynamic_cast<CCTableView*>(pView);
    if (!pTable) return;
    // Kinds not below kTableCellTouched need a cell and are dropped without one.
    if (nKind >= kTableCellTouched && pCell == nullptr) return;
    if (int nHandler = handlerOf(pTable, nKind)) {
        CCLuaEngine::peekEngine()->executeTableViewHandler(nHandler, nKind, pTable, pCell, nullptr);
    }
}

// The handler's results for a request, last result first; empty without a handler.
CCArray* ask(CCTableView* pTable, int nKind, unsigned int* pIndex) {
    // A new autoreleased array on every call, which the handler fills.
    CCArray* pResults = CCArray::create();
    if (int nHandler = handlerOf(pTable, nKind)) {
        CCLuaEngine::peekEngine()->executeTableViewHandler(nHandler, nKind, pTable, pIndex, pResults);
    }
    return pResults;
}

}  // namespace

void LuaScrollViewDelegate::scrollViewDidScroll(CCScrollView* view) { sendScrollEvent(view, kScrollViewScroll); }

void LuaScrollViewDelegate::scrollViewDidZoom(CCScrollView* view) { sendScrollEvent(view, kScrollViewZoom); }

void LUA_TableViewDelegate::scrollViewDidScroll(CCScrollView* view) { sendTableEvent(view, kTableViewScroll); }

void LUA_TableViewDelegate::scrollViewDidZoom(CCScrollView* view) { sendTableEvent(view, kTableViewZoom); }

void LUA_TableViewDelegate::tableCellTouched(CCTableView* table, CCTableViewCell* cell) {
    sendTableEvent(table, kTableCellTouched, cell);
}

void LUA_TableViewDelegate::tableCellHighlight(CCTableView* table, CCTableViewCell* cell) {
    sendTableEvent(table, kTableCellHighLight, cell);
}

void LUA_TableViewDelegate::tableCellUnhighlight(CCTableView* table, CCTableViewCell* cell) {
    sendTableEvent(table, kTableCellUnhighLight, cell);
}

void LUA_TableViewDelegate::tableCellWillRecycle(CCTableView* table, CCTableViewCell* cell) {
    sendTableEvent(table, kTableCellWillRecycle, cell);
}

CCSize LUA_TableViewDataSource::tableCellSizeForIndex(CCTableView* table, unsigned int idx) {
    CCArray* pResults = ask(table, kTableCellSizeForIndex, &idx);
    // Element 0 is read as the width and element 1 as the height. Any other count, or a result
    // that is not a CCDouble, gives (0, 0).
    if (pResults->count() != 2) return CCSize(0, 0);
    CCDouble* pWidth = dynamic_cast<CCDouble*>(pResults->objectAtIndex(0));
    CCDouble* pHeight = dynamic_cast<CCDouble*>(pResults->objectAtIndex(1));
    if (!pWidth || !pHeight) return CCSize(0, 0);
    return CCSize(static_cast<float>(pWidth->getValue()), static_cast<float>(pHeight->getValue()));
}

CCTableViewCell* LUA_TableViewDataSource::tableCellAtIndex(CCTableView* table, unsigned int idx) {
    // Exactly one result that is a table cell is accepted; anything else gives NULL.
    CCArray* pResults = ask(table, kTableCellSizeAtIndex, &idx);
    if (pResults->count() != 1) return nullptr;
    return dynamic_cast<CCTableViewCell*>(pResults->objectAtIndex(0));
}

unsigned int LUA_TableViewDataSource::numberOfCellsInTableView(CCTableView* table) {
    CCArray* pResults = ask(table, kNumberOfCellsInTableView, nullptr);
    CCDouble* pCount = pResults->count() == 1 ? dynamic_cast<CCDouble*>(pResults->objectAtIndex(0)) : nullptr;
    if (!pCount) return 0;
    const double d = pCount->getValue();
    // Not a number, or below one cell: an empty list.
    if (!(d >= 1.0)) return 0;
    // For example, 3.7 gives 3, 0.5 gives 0 and 5e9 gives 4294967295.
    return d >= 4294967295.0 ? 4294967295u : static_cast<unsigned int>(d);
}

}  // namespace extension
}  // namespace e2d
