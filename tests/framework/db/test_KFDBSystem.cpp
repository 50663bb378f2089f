// The table database: open of every declared table, failed tables kept empty in their
// position, native lookups, close and reload, and the three record functions of Lua.
#include <gtest/gtest.h>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include "TableDbFixture.h"
#include "db/KFDBSystemImpl.h"

using rztest::DbBundle;

namespace {

// Declares ITEM, keyed on its T_UINT id, and three files that share it. The database then holds
// five tables: System, SpriteMap, Items, Missing and MoreItems. Missing has no table in the
// bundle.
const char* const kEnvConfig = R"(
    local f = GetFdbInfoFinder()
    local item = KFDBInfoFinderImpl.FILE_STRUCT()
    f:AddField(item, T_UINT, "id", true)
    f:AddField(item, T_LPCSTR, "name")
    f:AddField(item, T_DOUBLE, "price")
    f:AddField(item, T_SHORT, "stack")
    f:AddField(item, T_INT, "bonus")
    f:AddStruct("ITEM", item)
    f:AddFile("Items", "items", "ITEM")
    f:AddFile("Missing", "declared, never shipped", "ITEM")
    f:AddFile("MoreItems", "same struct again", "ITEM")
)";

// The stack column is fixed at 99 for every row. Sorting by the unsigned id puts 4 before
// 3000000000.
CTableBuilder ItemTable(const std::vector<std::tuple<unsigned, std::string, double, int>>& rows) {
    CTableBuilder b;
    b.AddField(T_UINT, "id");
    b.AddField(T_LPCSTR, "name");
    b.AddField(T_DOUBLE, "price");
    b.AddField(T_SHORT, "stack");
    b.AddField(T_INT, "bonus");
    for (const auto& r : rows) b.AddRecord({std::get<0>(r), std::get<1>(r), std::get<2>(r), 99, std::get<3>(r)}, nullptr);
    b.SortByKey();
    return b;
}

// A database opened on a bundle with System, SpriteMap and the scripted item tables.
class KFDBSystemTest : public ::testing::Test {
protected:
    // The tables and scripts are mounted before CreateInstance opens the database. The three Lua
    // functions reach the singleton through KFDBGetSystem on every call.
    void SetUp() override {
        m_bundle.Table("System", rztest::SystemTable(30, 20, 15));
        m_bundle.Table("SpriteMap", rztest::SpriteMapTable({{"hero.png", "chars.plist"}, {"coin.png", "ui.plist"}}));
        m_bundle.Table("Items", ItemTable({{3000000000u, "crown", 12.5, -7}, {4, "apple", 0.25, 1}}));
        m_bundle.Table("MoreItems", ItemTable({{4, "pear", 1, 0}}));
        m_bundle.Script("EnvConfig.lua", kEnvConfig);
        m_bundle.Script("GameConfig.lua", "-- nothing more\n");
        m_bundle.Mount();
        ASSERT_TRUE(IEnvConfig::CreateInstance(m_bundle.ResPath().c_str()));
        m_pSystem = &KFDBSystemImpl::GetSingleton();
        L = luaL_newstate();
        luaL_openlibs(L);
        lua_register(L, "KFDBGetRecord", [](lua_State* S) { return KFDBGetSystem()->LuaGetRecord(S); });
        lua_register(L, "KFDBGetRecordAmt", [](lua_State* S) { return KFDBGetSystem()->LuaGetRecordAmt(S); });
        lua_register(L, "KFDBGetRecordByIdx", [](lua_State* S) { return KFDBGetSystem()->LuaGetRecordByIdx(S); });
    }
    // After ReleaseInstance, the pointer the Lua functions use must be null.
    void TearDown() override {
        if (L) lua_close(L);
        IEnvConfig::ReleaseInstance();
        EXPECT_EQ(nullptr, KFDBGetSystem());
    }

    // Runs a Lua expression and renders its value: nil, numbers, strings, or a record
    // as "{key=value,...}" with keys in order.
    std::string Eval(const std::string& strExpr) {
        // The expression's value is passed to show, which sorts the keys so a record's rendering
        // does not depend on table iteration order.
        const std::string strCode = R"(
            local function show(v)
                if type(v) ~= "table" then return tostring(v) end
                local keys = {}
                for k in pairs(v) do keys[#keys + 1] = k end
                table.sort(keys)
                for i, k in ipairs(keys) do keys[i] = k .. "=" .. tostring(v[k]) end
                return "{" .. table.concat(keys, ",") .. "}"
            end
            return show()" + strExpr + ")";
        // A Lua error returns its message prefixed with "error: ", so a failing expression still
        // compares as a string.
        if (luaL_dostring(L, strCode.c_str()) != 0) return std::string("error: ") + lua_tostring(L, -1);
        std::string out = lua_tostring(L, -1);
        lua_pop(L, 1);
        return out;
    }

    DbBundle m_bundle;
    KFDBSystemImpl* m_pSystem = nullptr;
    lua_State* L = nullptr;
};

}  // namespace

TEST_F(KFDBSystemTest, OpensEveryDeclaredTableInOrder) {
    ASSERT_EQ(5u, m_pSystem->GetFileCount());
    // The System table built from 30, 20 and 15 holds those values in ucProcessFrameRate,
    // ucMaxRenderFrameRate and uMaxLeaveTime.
    const FDB_SYSTEM* pSys = static_cast<const FDB_SYSTEM*>(m_pSystem->GetFile(0)->GetRecordByIdx(0));
    ASSERT_NE(nullptr, pSys);
    EXPECT_EQ(30, pSys->ucProcessFrameRate);
    EXPECT_EQ(20, pSys->ucMaxRenderFrameRate);
    const unsigned uMaxLeave = pSys->uMaxLeaveTime;  // packed member: read by value
    EXPECT_EQ(15u, uMaxLeave);
    EXPECT_EQ(2u, m_pSystem->GetFile(2)->GetRecordAmt());
    // The missing table stays in its place, empty, after one log line.
    ASSERT_NE(nullptr, m_pSystem->GetFile(3));
    EXPECT_EQ(0u, m_pSystem->GetFile(3)->GetRecordAmt());
    EXPECT_EQ(1, m_bundle.Count("KFDBSystem : Open Missing failed! Can't not find file!."));
    // The missing table's line is the only message logged while opening.
    EXPECT_EQ(1, m_bundle.Log().Messages().size()) << m_bundle.AllMessages();
    // Index 5 is one past the last of the five tables, so GetFile returns null and logs the bounds
    // check.
    EXPECT_EQ(nullptr, m_pSystem->GetFile(5));
    EXPECT_EQ(1, m_bundle.Count("*IF_NOT(nFileIdx < (UINT)m_vecFDBFiles.size())* in "));
}

TEST_F(KFDBSystemTest, SpriteMapRecordsReadAsTheirPackedStruct) {
    // Looks up "hero.png" through the typed helper. Naming the wrong struct returns null and logs
    // that the structure does not match.
    const FDB_SPRITE_MAP* pRec = _KFDBGetRecordByIdx<FDB_SPRITE_MAP>("FDB_SPRITE_MAP", 1, "hero.png");
    ASSERT_NE(nullptr, pRec);
    EXPECT_STREQ("hero.png", pRec->file);
    EXPECT_STREQ("chars.plist", pRec->plist);
    EXPECT_EQ(nullptr, _KFDBGetRecordByIdx<FDB_SPRITE_MAP>("FDB_SPRITE_MAP", 1, "ghost.png"));
    EXPECT_EQ(nullptr, _KFDBGetRecordByIdx<FDB_SPRITE_MAP>("FDB_SYSTEM", 1, "hero.png"));
    EXPECT_EQ(1, m_bundle.Count("*ASSERT(0 && \"Structure does not match!\") in "));
}

TEST_F(KFDBSystemTest, LuaRecordFunctions) {
    struct Case {
        const char* lpszExpr;
        const char* lpszResult;
        const char* lpszLogged;  // NULL: nothing logged
    };
    // Record tables come back without the T_SHORT stack column, and each such record logs
    // ASSERT(false). The T_UINT id 3000000000 shows as -1294967296, and either number finds it.
    // Plain misses, a number like 1e300 and a string against the UINT key return nil without
    // logging.
    const Case cases[] = {
        {"KFDBGetRecord('ITEM', 4)", "{bonus=1,id=4,name=apple,price=0.25}", "*ASSERT(false) in "},
        {"KFDBGetRecord('ITEM', 3000000000)", "{bonus=-7,id=-1294967296,name=crown,price=12.5}", "*ASSERT(false) in "},
        {"KFDBGetRecord('ITEM', -1294967296)", "{bonus=-7,id=-1294967296,name=crown,price=12.5}", "*ASSERT(false) in "},
        {"KFDBGetRecord('ITEM', 5)", "nil", nullptr},
        {"KFDBGetRecord('ITEM', 1e300)", "nil", nullptr},
        {"KFDBGetRecord('ITEM', 'apple')", "nil", nullptr},
        {"KFDBGetRecord('FDB_SPRITE_MAP', 'coin.png')", "{file=coin.png,plist=ui.plist}", nullptr},
        {"KFDBGetRecord('FDB_SPRITE_MAP', 7)", "nil", nullptr},
        {"KFDBGetRecord('FDB_SYSTEM', 0)", "nil",
         "*IF_NOT(indexType == T_LPCSTR || indexType == T_UINT || indexType == T_INT)* in "},
        {"KFDBGetRecord('NOPE', 1)", "nil", "*IF_NOT(fileIdx != (UINT)-1)* in "},
        {"KFDBGetRecord(nil, 1)", "nil", "*IF_NOT(fileIdx != (UINT)-1)* in "},
        {"KFDBGetRecordAmt('ITEM')", "2", nullptr},
        {"KFDBGetRecordAmt('FDB_SPRITE_MAP')", "2", nullptr},
        {"KFDBGetRecordAmt('NOPE')", "nil", "*IF_NOT(fileIdx != (UINT)-1)* in "},
        {"KFDBGetRecordByIdx('FDB_SYSTEM', 1)", "{uMaxLeaveTime=15}", "*ASSERT(false) in "},
        {"KFDBGetRecordByIdx('ITEM', 1)", "{bonus=1,id=4,name=apple,price=0.25}", "*ASSERT(false) in "},
        {"KFDBGetRecordByIdx('ITEM', 0)", "nil", nullptr},
        {"KFDBGetRecordByIdx('ITEM', 3)", "nil", nullptr},
        {"KFDBGetRecordByIdx('NOPE', 1)", "nil", "*IF_NOT(nFileIdx < (UINT)m_vecFDBFiles.size())* in "},
    };
    // KFDBGetRecordByIdx counts from 1: 'ITEM', 1 is apple, while 0 and 3 miss. For FDB_SYSTEM
    // only uMaxLeaveTime appears. A fresh capture per case checks just that expression's log
    // lines.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lpszExpr);
        rztest::LogCapture log;
        EXPECT_EQ(c.lpszResult, Eval(c.lpszExpr));
        const auto messages = log.Messages();
        if (!c.lpszLogged) {
            EXPECT_TRUE(messages.empty()) << messages[0];
        } else {
            ASSERT_FALSE(messages.empty());
            EXPECT_EQ(0u, messages[0].find(c.lpszLogged)) << messages[0];
        }
    }
}

TEST_F(KFDBSystemTest, CloseAndReload) {
    // The second table of a struct is never what the scripts read.
    EXPECT_EQ("{bonus=1,id=4,name=apple,price=0.25}", Eval("KFDBGetRecord('ITEM', 4)"));
    // Closing Items, the file that 'ITEM' maps to, leaves its slot null. The lookup by name then
    // fails with a logged null-file check.
    m_pSystem->CloseFile(2);
    EXPECT_EQ(nullptr, m_pSystem->GetFile(2));
    EXPECT_EQ("nil", Eval("KFDBGetRecord('ITEM', 4)"));
    EXPECT_EQ(1, m_bundle.Count("*IF_NOT(NULL != pFile)* in "));

    m_bundle.Loose("db/MoreItems.sql", ItemTable({{4, "plum", 1, 0}, {5, "fig", 1, 0}}).Build());
    // Reload of an open table reads its path again, where the loose file now overrides the
    // package.
    EXPECT_EQ(0, m_pSystem->Reload(4));
    EXPECT_EQ(2u, m_pSystem->GetFile(4)->GetRecordAmt());
    // A closed table is not reloaded, and Reload returns 1.
    EXPECT_EQ(1, m_pSystem->Reload(2));  // closed
    m_bundle.Loose("db/Missing.sql", ItemTable({{1, "one", 1, 0}}).Build());
    // ReloadAll also reaches Missing, empty until now, once its file exists.
    m_pSystem->ReloadAll();
    EXPECT_EQ(1u, m_pSystem->GetFile(3)->GetRecordAmt());

    // After CloseAll the struct names stay mapped but nothing is behind them.
    m_pSystem->CloseAll();
    EXPECT_EQ("nil", Eval("KFDBGetRecord('ITEM', 4)"));
    EXPECT_EQ("nil", Eval("KFDBGetRecordAmt('ITEM')"));
    EXPECT_EQ("nil", Eval("KFDBGetRecordByIdx('ITEM', 1)"));
    // Opening again maps the same names to the same positions.
    m_pSystem->Open(m_bundle.ResPath().c_str());
    EXPECT_EQ("{bonus=1,id=4,name=apple,price=0.25}", Eval("KFDBGetRecord('ITEM', 4)"));
    // On reopen, Missing is read again from the loose file.
    EXPECT_EQ(1u, m_pSystem->GetFile(3)->GetRecordAmt());
}

TEST_F(KFDBSystemTest, IndexCreatersAreCheckedAndKept) {
    // An empty derived creater is enough, since only the registration checks are exercised.
    struct Creater : KFDBIndexCreater {} creater;
    m_pSystem->RegisterIndexCreater(1, nullptr);
    m_pSystem->RegisterIndexCreater(1, &creater);
    m_pSystem->RegisterIndexCreater(1, &creater);
    // The null creater is refused with one line. Registering the same creater a second time for
    // index 1 logs ASSERT(0) once.
    EXPECT_EQ(1, m_bundle.Count("*IF_NOT(NULL != lpCreater)* in "));
    EXPECT_EQ(1, m_bundle.Count("*ASSERT(0) in "));
}
