// The table-view proxy: every event reaching the one Lua hook with its name and
// arguments, the answers read from the hook's result (and the defaults without a
// hook, with nothing, on errors), the Lua stack left as found, and the hook's life.
#include <functional>

#include "ExtendsFixtures.h"
#include "LogCapture.h"
#include "extends/CCTableViewCellEx.h"
#include "extends/LuaCCTableViewProxy.h"

using namespace e2d;
using namespace e2d::extension;

namespace {

// newCellEx(): a new autoreleased paging cell, handed to Lua.
int newCellEx(lua_State* L) {
    CCTableViewCellEx* pCell = CCTableViewCellEx::create();
    toluafix_push_ccobject(L, static_cast<int>(pCell->m_uID), &pCell->m_nLuaID, pCell, "CCTableViewCellEx");
    return 1;
}

// The hook writes each event into `log` ("name arg..." with objects by class) and
// answers with answers[name] (a function is called with the arguments).
const char* const kHook = R"(
log = {}
answers = {}
traces = 0
function describe(v)
  if type(v) == 'userdata' then return tolua.type(v) end
  return tostring(v)
end
function hook(name, ...)
  local parts = {name}
  for i = 1, select('#', ...) do parts[#parts + 1] = describe(select(i, ...)) end
  log[#log + 1] = table.concat(parts, ' ')
  local answer = answers[name]
  if type(answer) == 'function' then return answer(...) end
  return answer
end
function lastLog() return log[#log] end
function logCount(line)
  local n = 0
  for _, l in ipairs(log) do if l == line then n = n + 1 end end
  return n
end
)";

class ProxyTest : public rztest::LuaSceneTest {
protected:
    void SetUp() override {
        LuaSceneTest::SetUp();
        if (IsSkipped()) return;
        EnsureTableClasses();
        lua_register(L, "newCellEx", newCellEx);
        Exec(kHook);
        m_pProxy = CCTableViewProxy::create();
        m_pProxy->retain();
        m_pTable = CCTableView::create(m_pProxy, CCSize(40, 40));
        m_pTable->retain();
    }
    void TearDown() override {
        if (m_pTable) m_pTable->release();
        if (m_pProxy) m_pProxy->release();
        LuaSceneTest::TearDown();
    }
    void Hook() { m_pProxy->hook(Handler("hook")); }
    // Runs the call between two values of the caller's on the Lua stack, which must
    // be there unchanged afterwards.
    void Balanced(const std::function<void()>& call) {
        lua_settop(L, 0);
        lua_pushstring(L, "below");
        lua_pushinteger(L, 7);
        call();
        ASSERT_EQ(2, lua_gettop(L));
        EXPECT_STREQ("below", lua_tostring(L, 1));
        EXPECT_EQ(7, lua_tointeger(L, 2));
        lua_settop(L, 0);
    }
    std::string LastLog() {
        lua_getglobal(L, "lastLog");
        lua_call(L, 0, 1);
        std::string s = lua_isstring(L, -1) ? lua_tostring(L, -1) : "";
        lua_pop(L, 1);
        return s;
    }

    CCTableViewProxy* m_pProxy = nullptr;
    CCTableView* m_pTable = nullptr;
};

TEST_F(ProxyTest, WithoutHookEveryEventGivesItsDefault) {
    Balanced([&] {
        EXPECT_EQ(0u, m_pProxy->numberOfCellsInTableView(m_pTable));
        EXPECT_TRUE(m_pProxy->cellSizeForTable(m_pTable).equals(CCSize(0, 0)));
        EXPECT_EQ(nullptr, m_pProxy->tableCellAtIndex(m_pTable, 0));
        m_pProxy->scrollViewDidScroll(m_pTable);
        m_pProxy->tablePageTurn(m_pTable, 1);
    });
    lua_getglobal(L, "log");
    EXPECT_EQ(0u, lua_objlen(L, -1));
    lua_pop(L, 1);
}

TEST_F(ProxyTest, CountFromTheHooksResult) {
    Hook();
    struct Case {
        const char* answer;  // Lua expression
        unsigned int count;
    } cases[] = {
        {"nil", 1},  {"false", 0}, {"true", 1}, {"7", 7},  {"7.9", 7},
        {"'12'", 1}, {"{}", 1},    {"0", 0},    {"-3", 0}, {"0/0", 0},
    };
    for (const Case& c : cases) {
        Exec(std::string("answers.numberOfCellsInTableView = ") + c.answer);
        Balanced([&] { EXPECT_EQ(c.count, m_pProxy->numberOfCellsInTableView(m_pTable)) << c.answer; });
        EXPECT_EQ("numberOfCellsInTableView CCTableView", LastLog());
    }
}

TEST_F(ProxyTest, CellSizeOnlyFromASize) {
    Hook();
    struct Case {
        const char* answer;
        CCSize size;
    } cases[] = {{"CCSize(40, 300)", CCSize(40, 300)},
                 {"nil", CCSize(0, 0)},
                 {"40", CCSize(0, 0)},
                 {"CCPoint(4, 5)", CCSize(0, 0)}};
    for (const Case& c : cases) {
        Exec(std::string("answers.cellSizeForTable = ") + c.answer);
        Balanced([&] { EXPECT_TRUE(m_pProxy->cellSizeForTable(m_pTable).equals(c.size)) << c.answer; });
        EXPECT_EQ("cellSizeForTable CCTableView", LastLog());
    }
}

TEST_F(ProxyTest, CellIsTheHooksPagingCellOrTheOfferedOne) {
    Hook();
    // Nothing to offer yet: nothing back is NULL, a paging cell is taken, a plain one is not.
    Exec("answers.tableCellAtIndex = nil");
    Balanced([&] { EXPECT_EQ(nullptr, m_pProxy->tableCellAtIndex(m_pTable, 0)); });
    EXPECT_EQ("tableCellAtIndex CCTableView 0", LastLog());
    Exec("answers.tableCellAtIndex = function(t, i, offered) return newCellEx() end");
    CCTableViewCell* made = nullptr;
    Balanced([&] { made = m_pProxy->tableCellAtIndex(m_pTable, 2); });
    ASSERT_NE(nullptr, dynamic_cast<CCTableViewCellEx*>(made));
    Exec("answers.tableCellAtIndex = function() return CCNode:create() end");
    Balanced([&] { EXPECT_EQ(nullptr, m_pProxy->tableCellAtIndex(m_pTable, 2)); });

    // A list of three cells made by the hook; a cell in use is offered for its index.
    Exec(
        "answers.numberOfCellsInTableView = 3\n"
        "answers.cellSizeForTable = CCSize(40, 10)\n"
        "answers.tableCellAtIndex = function(t, i, offered) if not offered then return newCellEx() end end");
    m_pTable->reloadData();
    CCTableViewCell* used = m_pTable->cellAtIndex(1);
    ASSERT_NE(nullptr, used);
    Balanced([&] { EXPECT_EQ(used, m_pProxy->tableCellAtIndex(m_pTable, 1)); });
    EXPECT_EQ("tableCellAtIndex CCTableView 1 CCTableViewCellEx", LastLog());
    // Reloading recycles them: each index gets a freed cell offered and keeps it.
    Exec("log = {}");
    m_pTable->reloadData();
    for (unsigned int i = 0; i < 3; ++i) {
        ASSERT_NE(nullptr, m_pTable->cellAtIndex(i));
        EXPECT_EQ(i, m_pTable->cellAtIndex(i)->getIdx());
    }
    for (const char* line :
         {"tableCellAtIndex CCTableView 0 CCTableViewCellEx", "tableCellAtIndex CCTableView 2 CCTableViewCellEx"}) {
        Exec(std::string("count = logCount('") + line + "')");
        EXPECT_EQ(1, Number("count")) << line;
    }
}

TEST_F(ProxyTest, EveryEventNamesItselfAndItsArguments) {
    Hook();
    CCTableViewCellEx* cell = CCTableViewCellEx::create();
    struct Case {
        std::function<void()> send;
        const char* logged;
    } cases[] = {
        {[&] { m_pProxy->scrollViewDidScroll(m_pTable); }, "scrollViewDidScroll"},
        {[&] { m_pProxy->scrollViewDidZoom(m_pTable); }, "scrollViewDidZoom"},
        {[&] { m_pProxy->tableCellTouched(m_pTable, cell); }, "tableCellTouched CCTableView CCTableViewCellEx"},
        {[&] { m_pProxy->actionFinishOpen(m_pTable, cell); }, "actionFinish_Open CCTableView CCTableViewCellEx"},
        {[&] { m_pProxy->actionFinishClose(m_pTable); }, "actionFinish_Close CCTableView"},
        {[&] { m_pProxy->tablePageTurn(m_pTable, -1); }, "tablePageTurn CCTableView -1"},
        {[&] { m_pProxy->tablePageTurn(m_pTable, 1); }, "tablePageTurn CCTableView 1"},
    };
    for (const Case& c : cases) {
        Balanced(c.send);
        EXPECT_EQ(c.logged, LastLog());
    }
    // The tables the proxy hands over are the view itself.
    Exec("answers.tableCellTouched = function(t, c) seen = (t == tableSeen) and c:getIdx() end");
    toluafix_push_ccobject(L, int(m_pTable->m_uID), &m_pTable->m_nLuaID, m_pTable, "CCTableView");
    lua_setglobal(L, "tableSeen");
    m_pProxy->tableCellTouched(m_pTable, cell);
    EXPECT_EQ(0, Number("seen"));
}

TEST_F(ProxyTest, ErrorsGiveDefaultsAndReachTheTraceback) {
    Hook();
    Exec(
        "function hook() error('broken') end\n"
        "function __G__TRACKBACK__(message) traces = traces + 1; lastTrace = message end");
    m_pProxy->hook(Handler("hook"));  // the failing one replaces the first
    Balanced([&] {
        EXPECT_EQ(0u, m_pProxy->numberOfCellsInTableView(m_pTable));
        EXPECT_TRUE(m_pProxy->cellSizeForTable(m_pTable).equals(CCSize(0, 0)));
        EXPECT_EQ(nullptr, m_pProxy->tableCellAtIndex(m_pTable, 0));
        m_pProxy->tablePageTurn(m_pTable, 1);
    });
    EXPECT_EQ(4, Number("traces"));
    EXPECT_NE(std::string::npos, String("lastTrace").find("broken"));
    // Without a traceback function, errors are still logged with their traceback.
    Exec("__G__TRACKBACK__ = nil");
    {
        rztest::LogCapture log;
        Balanced([&] { EXPECT_EQ(0u, m_pProxy->numberOfCellsInTableView(m_pTable)); });
        const std::vector<std::string> vecLogged = log.Messages();
        ASSERT_FALSE(vecLogged.empty());
        EXPECT_NE(std::string::npos, vecLogged[0].find("broken")) << vecLogged[0];
        EXPECT_EQ(4, Number("traces"));
    }
    // A handler id that holds no function answers the default too.
    Exec("function hook() return 5 end");
    m_pProxy->unhook();
    m_pProxy->hook(987654);
    Balanced([&] { EXPECT_EQ(0u, m_pProxy->numberOfCellsInTableView(m_pTable)); });
}

TEST_F(ProxyTest, SecondHookIsLoggedAndReplacesWithoutRelease) {
    rztest::LogCapture log;
    const int first = Handler("function() return 1 end");
    const int second = Handler("function() return 2 end");
    m_pProxy->hook(first);
    EXPECT_EQ(std::vector<std::string>(), log.Messages());
    m_pProxy->hook(second);
    EXPECT_EQ(std::vector<std::string>({"*ASSERT(m_handler == 0) in 12 line of LuaCCTableViewProxy*"}), log.Messages());
    EXPECT_EQ(2u, m_pProxy->numberOfCellsInTableView(m_pTable));
    // The first is still stored; unhook releases the second only.
    EXPECT_TRUE(m_pLua->getLuaStack()->pushFunctionByHandler(first));
    lua_settop(L, 0);
    m_pProxy->unhook();
    EXPECT_EQ(0, m_pProxy->getHook());
    EXPECT_FALSE(m_pLua->getLuaStack()->pushFunctionByHandler(second));
    EXPECT_TRUE(m_pLua->getLuaStack()->pushFunctionByHandler(first));
    lua_settop(L, 0);
    // A proxy going away releases its hook.
    CCTableViewProxy* other = new CCTableViewProxy();
    const int third = Handler("function() end");
    other->hook(third);
    other->release();
    EXPECT_FALSE(m_pLua->getLuaStack()->pushFunctionByHandler(third));
}

}  // namespace
