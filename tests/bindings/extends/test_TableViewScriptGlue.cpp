// The script glue of plain scroll and table views: a list served by Lua handlers
// registered per kind, the delegate kinds, the plain scroll view's handlers, the
// argument errors, and a table view whose user object a script replaced (a Lua error
// for the glue, and the glue objects still alive for the view).
#include "ExtendsFixtures.h"
#include "base/CCDictionary.h"
#include "extends/LuaTableViewGlue.h"
#include "gui/CCTableView.h"

using namespace e2d;
using namespace e2d::extension;

namespace {

const char* const kRecorder = R"(
log = {}
function describe(v)
  if type(v) == 'userdata' then return tolua.type(v) end
  return tostring(v)
end
function recorder(kind)
  return function(...)
    local parts = {tostring(kind)}
    for i = 1, select('#', ...) do parts[#parts + 1] = describe(select(i, ...)) end
    log[#log + 1] = table.concat(parts, ' ')
  end
end
function lastLog() return log[#log] end
)";

class GlueTest : public rztest::LuaSceneTest {
protected:
    void SetUp() override {
        LuaSceneTest::SetUp();
        if (IsSkipped()) return;
        EnsureTableClasses();
        Exec(kRecorder);
    }
    // The engine object the global holds.
    template <class T>
    T* Global(const char* pszName) {
        lua_getglobal(L, pszName);
        T* p = static_cast<T*>(tolua_tousertype(L, -1, nullptr));
        lua_pop(L, 1);
        return p;
    }
    void SetGlobal(const char* pszName, CCObject* pObject, const char* pszType) {
        toluafix_push_ccobject(L, int(pObject->m_uID), &pObject->m_nLuaID, pObject, pszType);
        lua_setglobal(L, pszName);
    }
    // The error a chunk raises ("" when it runs).
    std::string Error(const std::string& strCode) {
        std::string strError;
        if (luaL_dostring(L, strCode.c_str()) != 0) strError = lua_tostring(L, -1);
        lua_settop(L, 0);
        return strError;
    }
    std::string LastLog() {
        Exec("last = lastLog()");
        return String("last");
    }
};

TEST_F(GlueTest, ListServedByTheKindHandlers) {
    Exec(R"(
t = CCTableView:create(CCSize(300, 100))
made = 0
t:registerScriptHandler(function(table, i) return 40, 300 end, 6)
t:registerScriptHandler(function(table, i) made = made + 1; return CCTableViewCell:new() end, 7)
t:registerScriptHandler(function(table) return 10.7 end, 8)
)");
    CCTableView* table = Global<CCTableView>("t");
    ASSERT_NE(nullptr, table);
    // Made with no count handler: an empty list.
    EXPECT_TRUE(table->getContentSize().equals(CCSize(0, 0)));
    CCDictionary* objects = dynamic_cast<CCDictionary*>(table->getUserObject());
    ASSERT_NE(nullptr, objects);
    EXPECT_EQ(table->getDataSource(),
              dynamic_cast<CCTableViewDataSource*>(objects->objectForKey(kTableViewDataSourceKey)));
    Run({table});
    table->reloadData();
    // Ten cells 300 wide and 40 high, filled bottom up with the top in view: the three
    // there were made.
    EXPECT_TRUE(table->getContentSize().equals(CCSize(300, 400)));
    EXPECT_EQ(3, Number("made"));
    ASSERT_NE(nullptr, table->cellAtIndex(9));
    EXPECT_FLOAT_EQ(360, table->cellAtIndex(9)->getPositionY());
    EXPECT_EQ(nullptr, table->cellAtIndex(6));

    struct Case {
        const char* handler;  // kind 6 or 8 answer
        int kind;
        CCSize size;
        unsigned int count;
    } cases[] = {
        {"function() return 40 end", 6, CCSize(0, 0), 10},   {"function() return 'a', 'b' end", 6, CCSize(0, 0), 10},
        {"function() return false end", 8, CCSize(0, 0), 0}, {"function() return -5 end", 8, CCSize(0, 0), 0},
        {"function() error('no') end", 8, CCSize(0, 0), 0},
    };
    for (const Case& c : cases) {
        Exec(
            "t:registerScriptHandler(function() return 40, 300 end, 6)\n"
            "t:registerScriptHandler(function() return 10 end, 8)");
        Exec(std::string("t:registerScriptHandler(") + c.handler + ", " + std::to_string(c.kind) + ")");
        EXPECT_TRUE(
            table->getDataSource()->tableCellSizeForIndex(table, 0).equals(c.kind == 6 ? c.size : CCSize(300, 40)))
            << c.handler;
        EXPECT_EQ(c.count, table->getDataSource()->numberOfCellsInTableView(table)) << c.handler;
    }
    // A cell handler answering something else gives no cell.
    Exec("t:registerScriptHandler(function() return CCNode:create() end, 7)");
    EXPECT_EQ(nullptr, table->getDataSource()->tableCellAtIndex(table, 0));
    EXPECT_EQ(0, lua_gettop(L));
}

TEST_F(GlueTest, DelegateKindsReachTheirHandlers) {
    Exec(
        "t = CCTableView:create(CCSize(40, 40))\n"
        "for kind = 0, 5 do t:registerScriptHandler(recorder(kind), kind) end");
    CCTableView* table = Global<CCTableView>("t");
    ASSERT_NE(nullptr, table);
    CCTableViewDelegate* delegate = table->getDelegate();
    ASSERT_NE(nullptr, delegate);
    CCTableViewCell* cell = CCTableViewCell::create();
    struct Case {
        std::function<void()> send;
        const char* logged;
    } cases[] = {
        {[&] { delegate->scrollViewDidScroll(table); }, "0 CCTableView"},
        {[&] { delegate->scrollViewDidZoom(table); }, "1 CCTableView"},
        {[&] { delegate->tableCellTouched(table, cell); }, "2 CCTableView CCTableViewCell"},
        {[&] { delegate->tableCellHighlight(table, cell); }, "3 CCTableView CCTableViewCell"},
        {[&] { delegate->tableCellUnhighlight(table, cell); }, "4 CCTableView CCTableViewCell"},
        {[&] { delegate->tableCellWillRecycle(table, cell); }, "5 CCTableView CCTableViewCell"},
    };
    for (const Case& c : cases) {
        Exec("log = {}");
        c.send();
        EXPECT_EQ(c.logged, LastLog());
    }
    // Without a cell, or for a plain scroll view, nothing is called.
    Exec("log = {}");
    delegate->tableCellTouched(table, nullptr);
    CCScrollView* plain = CCScrollView::create(CCSize(10, 10));
    delegate->scrollViewDidScroll(plain);
    EXPECT_EQ("", LastLog());
    // setDelegate from a script changes nothing.
    Exec("t:setDelegate(nil)");
    EXPECT_EQ(delegate, table->getDelegate());
}

TEST_F(GlueTest, PlainScrollViewHandlers) {
    CCScrollView* view = CCScrollView::create(CCSize(40, 40));
    SetGlobal("v", view, "CCScrollView");
    EXPECT_EQ(nullptr, view->getDelegate());
    Exec("v:setDelegate(1)");
    EXPECT_EQ(nullptr, view->getDelegate());
    Exec("v:registerScriptHandler(recorder('scroll'), 0)");
    CCScrollViewDelegate* delegate = view->getDelegate();
    ASSERT_NE(nullptr, delegate);
    EXPECT_EQ(dynamic_cast<CCObject*>(delegate), view->getUserObject());
    // The zoom handler is called only once one is registered for kind 1.
    delegate->scrollViewDidZoom(view);
    delegate->scrollViewDidScroll(view);
    EXPECT_EQ("scroll ", LastLog());
    Exec("log = {}; v:registerScriptHandler(recorder('zoom'), 1)");
    EXPECT_EQ(delegate, view->getDelegate());
    delegate->scrollViewDidZoom(view);
    EXPECT_EQ("zoom ", LastLog());
}

TEST_F(GlueTest, ArgumentErrors) {
    CCScrollView* view = CCScrollView::create(CCSize(40, 40));
    SetGlobal("v", view, "CCScrollView");
    Exec("t = CCTableView:create(CCSize(40, 40))");
    struct Case {
        const char* code;
        const char* error;
    } cases[] = {
        {"v:registerScriptHandler(1, 0)", "error in function 'registerScriptHandler'."},
        {"v:registerScriptHandler(print)", "error in function 'registerScriptHandler'."},
        {"v:registerScriptHandler(print, 0, 1)", "error in function 'registerScriptHandler'."},
        {"t:registerScriptHandler(print, 'x')", "error in function 'registerScriptHandler'."},
        {"CCTableView.registerScriptHandler(v, print, 0)", "error in function 'registerScriptHandler'."},
        {"t:setDataSource(1)", "error in function 'setDataSource'."},
        {"CCTableView:create()", "error in function 'create'."},
        {"CCTableView:create(nil)", "error in function 'create'."},
        {"CCTableView:create(CCSize(1, 1), 5)", "error in function 'create'."},
        {"CCTableView:create(CCSize(1, 1), CCNode:create(), 1)", "error in function 'create'."},
        {"CCTableView.create(CCSize(1, 1))", "error in function 'create'."},
        {"CCTableViewCell.new(5)", "error in function 'new'."},
        {"CCTableViewCell:new(5)", "error in function 'new'."},
    };
    for (const Case& c : cases) {
        EXPECT_NE(std::string::npos, Error(c.code).find(c.error)) << c.code << ": " << Error(c.code);
    }
    // With a container: the table view takes it.
    Exec("c = CCNode:create(); t2 = CCTableView:create(CCSize(40, 40), c)");
    EXPECT_EQ(Global<CCNode>("c"), Global<CCTableView>("t2")->getContainer());
    // A view that is gone: the self error.
    CCTableView* table = Global<CCTableView>("t");
    table->retain();
    table->release();
    m_pClock->step();  // drains the pool: the view is destroyed
    for (const char* code : {"t:setDataSource()", "t:registerScriptHandler(print, 2)"}) {
        EXPECT_NE(std::string::npos, Error(code).find("invalid 'self' in function")) << code;
    }
}

// The view keeps its glue objects, whatever the script puts in its user object; they
// go with the view (a later reloadData, scroll or zoom calls live handlers).
TEST_F(GlueTest, GlueObjectsOutliveAReplacedUserObject) {
    Exec(R"(
t = CCTableView:create(CCSize(300, 100))
t:registerScriptHandler(function(table, i) return 40, 300 end, 6)
t:registerScriptHandler(function(table, i) return CCTableViewCell:new() end, 7)
t:registerScriptHandler(function(table) log[#log + 1] = 'count'; return 3 end, 8)
t:registerScriptHandler(recorder('scrolled'), 0)
v = CCScrollView:create(CCSize(40, 40))
v:registerScriptHandler(recorder('plain'), 0)
t:setUserObject(CCNode:create())
v:setUserObject(nil)
collectgarbage()
)");
    CCTableView* table = Global<CCTableView>("t");
    CCScrollView* view = Global<CCScrollView>("v");
    Run({table, view});
    m_pClock->step();  // the pool lets go of the replaced dictionary and delegate
    auto logged = [this] {
        Exec("all = table.concat(log, ';'); log = {}");
        return String("all");
    };
    logged();
    table->reloadData();
    EXPECT_NE(std::string::npos, logged().find("count"));
    table->setContentOffset(CCPoint(0, -20));
    EXPECT_NE(std::string::npos, logged().find("scrolled CCTableView"));
    view->setContentOffset(CCPoint(0, -5));
    EXPECT_EQ("plain ", logged());
    // A second data source replaces the first, which goes.
    table->setUserObject(nullptr);
    Exec("t:setDataSource()");
    table->reloadData();
    EXPECT_NE(std::string::npos, logged().find("count"));
}

TEST_F(GlueTest, ReplacedUserObjectIsALuaErrorNotACast) {
    CCTableView* table = CCTableView::create(nullptr, CCSize(40, 40));
    SetGlobal("t", table, "CCTableView");
    table->setUserObject(CCNode::create());
    for (const char* code : {"t:setDataSource()", "t:registerScriptHandler(print, 2)"}) {
        EXPECT_NE(std::string::npos, Error(code).find("user object")) << code;
    }
    EXPECT_EQ(nullptr, table->getDataSource());
    EXPECT_EQ(nullptr, table->getDelegate());
    // With the dictionary it made, setDataSource installs a data source beside the delegate.
    table->setUserObject(nullptr);
    Exec("t:registerScriptHandler(print, 2); t:setDataSource()");
    CCDictionary* objects = dynamic_cast<CCDictionary*>(table->getUserObject());
    ASSERT_NE(nullptr, objects);
    EXPECT_NE(nullptr, objects->objectForKey(kTableViewDelegateKey));
    EXPECT_NE(nullptr, objects->objectForKey(kTableViewDataSourceKey));
    EXPECT_NE(nullptr, table->getDataSource());
}

}  // namespace
