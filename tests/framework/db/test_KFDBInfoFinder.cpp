// Schema registry and config scripts: built-in tables, refused declarations, the
// generated script binding (echoes, argument errors, collection) and module lookup.
#include <gtest/gtest.h>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

#include "TableDbFixture.h"
#include "db/KFDBConfigScripts.h"
#include "db/KFDBInfoFinderImpl.h"

using rztest::DbBundle;

namespace {

// All tests share this one registry instance. Each test rebuilds its contents through GetInstance
// or InitBuiltins before reading it.
KFDBInfoFinderImpl& Registry() { return KFDBInfoFinderImpl::Instance(); }

// Collects the names of all declared files, in index order.
std::vector<std::string> FileNames() {
    std::vector<std::string> out;
    for (int n = 0; n < Registry().GetFileCount(); ++n) {
        VxString s;
        Registry().GetFileName(n, s);
        out.push_back(s);
    }
    return out;
}

// Collects the field names of file n, in column order.
std::vector<std::string> FieldNames(int n) {
    std::vector<std::string> out;
    for (int c = 0; c < Registry().GetFieldCount(n); ++c) {
        VxString s;
        Registry().GetFieldName(n, c, s);
        out.push_back(s);
    }
    return out;
}

// The bytes of a Lua chunk compiled from source, as a precompiled ".dat" holds them.
std::string Precompiled(const std::string& strSource) {
    // A fresh state is used only to compile, and the chunk is never run. The writer appends each
    // piece that lua_dump emits, and a source that fails to compile yields an empty string.
    lua_State* L = luaL_newstate();
    std::string out;
    if (luaL_loadstring(L, strSource.c_str()) == 0) {
        lua_dump(L, [](lua_State*, const void* p, size_t n, void* ud) {
            static_cast<std::string*>(ud)->append(static_cast<const char*>(p), n);
            return 0;
        }, &out);
    }
    lua_close(L);
    return out;
}

// A script body with only a comment declares nothing, leaving just the built-in tables.
const char* const kGameConfigNone = "-- no tables\n";

}  // namespace

TEST(KFDBInfoFinder, DeclaresTheBuiltInTablesFirst) {
    DbBundle bundle;
    bundle.Script("EnvConfig.lua", kGameConfigNone);
    bundle.Script("GameConfig.lua", kGameConfigNone);
    bundle.Mount();
    // GetInstance with the resource path runs the config scripts and returns the same instance
    // that Registry() reaches.
    KFDBInfoFinderImpl* pFinder = KFDBInfoFinderImpl::GetInstance(bundle.ResPath().c_str());
    ASSERT_EQ(&Registry(), pFinder);
    // The built-in System and SpriteMap tables take indices 0 and 1, before anything the scripts
    // declare.
    EXPECT_EQ((std::vector<std::string>{"System", "SpriteMap"}), FileNames());
    VxString strDir, strStruct, strDesc;
    pFinder->GetDbDir(strDir);
    EXPECT_EQ("/db/", strDir);
    EXPECT_EQ((std::vector<std::string>{"ucFontAnti", "ucFrameRate", "ucNetThruput", "ucProcessFrameRate",
                                        "ucMinRenderFrameRate", "ucMaxRenderFrameRate", "uMaxLeaveTime"}),
              FieldNames(0));
    // System has no key (-1), and its seventh field, uMaxLeaveTime, is T_UINT. SpriteMap is keyed
    // on column 0, "file".
    EXPECT_EQ(-1, pFinder->GetIndexField(0));
    EXPECT_EQ(T_UINT, pFinder->GetFieldType(0, 6));
    EXPECT_EQ((std::vector<std::string>{"file", "plist"}), FieldNames(1));
    EXPECT_EQ(0, pFinder->GetIndexField(1));
    ASSERT_TRUE(pFinder->GetStructName(1, strStruct));
    EXPECT_EQ("FDB_SPRITE_MAP", strStruct);
    EXPECT_TRUE(pFinder->GetFieldDesc(1, 1, strDesc));
    EXPECT_FALSE(strDesc.empty());
    // Out of range everywhere: 0 (= T_CHAR), -1, false.
    int n1 = 5, n2 = 6;
    EXPECT_EQ(0, pFinder->GetFieldType(1, 2));
    EXPECT_EQ(0, pFinder->GetFieldType(2, 0));
    EXPECT_EQ(0, pFinder->GetFieldCount(-1));
    EXPECT_EQ(-1, pFinder->GetIndexField(2));
    EXPECT_FALSE(pFinder->GetFileName(2, strDesc));
    EXPECT_FALSE(pFinder->GetFieldParams(0, 7, n1, n2));
    // A failed GetFieldParams leaves its out-arguments unchanged, so n1 keeps 5.
    EXPECT_EQ(5, n1);
    // None of the out-of-range queries logs an ASSERT line.
    EXPECT_EQ(0, bundle.Count("ASSERT"));
}

TEST(KFDBInfoFinder, RefusedDeclarationsLogAndChangeNothing) {
    DbBundle bundle;
    // Resetting to the two built-in tables makes "Items" land at index 2.
    Registry().InitBuiltins();
    KFDBInfoFinderImpl::FILE_STRUCT st;
    // The two trailing numbers are the field's params, read back later through GetFieldParams as 1
    // and 2.
    Registry().AddField(st, T_INT, "id", true, 1, 2);
    Registry().AddField(st, T_FLOAT, "ratio", true);  // index of a float: refused
    EXPECT_EQ(1u, st.vecFields.size());
    EXPECT_EQ(0, st.nIndexField);
    Registry().AddField(st, T_LPCSTR, "name", true);  // a later index field moves the index
    EXPECT_EQ(1, st.nIndexField);
    // The description goes to the last field added, "name" at position 1.
    Registry().SetFieldDesc(st, "the name");
    EXPECT_EQ("the name", st.vecFields[1].strDesc);

    Registry().AddStruct("ITEM", st);
    KFDBInfoFinderImpl::FILE_STRUCT other;
    Registry().AddStruct("ITEM", other);          // duplicate struct: the first stays
    Registry().AddFile("Items", "first", "ITEM");
    Registry().AddFile("Items", "second", "ITEM");  // duplicate file name
    Registry().AddFile("Ghosts", "", "GHOST");      // undefined struct
    // Only the first "Items" declaration is kept, and "Ghosts", with its undefined struct, is not
    // added at all.
    EXPECT_EQ((std::vector<std::string>{"System", "SpriteMap", "Items"}), FileNames());
    EXPECT_EQ((std::vector<std::string>{"id", "name"}), FieldNames(2));
    VxString strDesc;
    Registry().GetFileDesc(2, strDesc);
    // The description kept is the first declaration's, not "second".
    EXPECT_EQ("first", strDesc);
    int n1 = 0, n2 = 0;
    ASSERT_TRUE(Registry().GetFieldParams(2, 0, n1, n2));
    EXPECT_EQ(1, n1);
    EXPECT_EQ(2, n2);

    const auto messages = bundle.Log().Messages();
    // There is one log line per refusal: the float index, the duplicate struct, the duplicate file
    // name and the undefined struct, in that order.
    ASSERT_EQ(4u, messages.size()) << bundle.AllMessages();
    EXPECT_EQ(0u, messages[0].find("*ASSERT(0 && \"Index field must be T_UINT\xA1\xA2T_LPCSTR!\") in "));
    EXPECT_EQ(0u, messages[1].find("*ASSERT(0) in "));
    EXPECT_EQ(0u, messages[2].find("*ASSERT(0 && \"Duplicate FileName!\") in "));
    EXPECT_EQ(0u, messages[3].find("*ASSERT(0 && \"This structure is undefined!\") in "));
}

TEST(KFDBInfoFinder, ScriptsDeclareThroughTheBinding) {
    DbBundle bundle;
    // The script turns return values into file names so they can be read back. The "echoes" row
    // joins what AddField, SetFieldDesc, AddStruct and AddFile returned, and each pcall's status
    // and message become a file name too.
    bundle.Script("EnvConfig.lua", R"(
        local f = GetFdbInfoFinder()
        local s = KFDBInfoFinderImpl.FILE_STRUCT()
        local r1 = f:AddField(s, T_INT, "id", true)
        local r2 = f:SetFieldDesc(s, "the id")
        local r3 = f:AddField(s, T_LPCSTR, "name", false, 3.9, -2)
        local r4 = f:AddStruct("ITEM", s)
        f:AddField(s, T_UCHAR, "late")  -- after AddStruct: not in the registered struct
        local a, b, c = f:AddFile("Items", "item table", "ITEM")
        f:AddFile(table.concat({r1, r2, r3, r4, a, b, c}, ","), "echoes", "ITEM")
        local kept = KFDBInfoFinderImpl.FILE_STRUCT:new()
        f:AddField(kept, T_UINT, "key", true)
        f:AddStruct("KEPT", kept)
        local ok, err = pcall(f.AddField, f, s, "four", "x")
        f:AddFile(tostring(ok) .. ":" .. err, "", "ITEM")
        ok, err = pcall(KFDBInfoFinderImpl.FILE_STRUCT.new, 5)
        f:AddFile(tostring(ok) .. ":" .. err, "", "ITEM")
        ok, err = pcall(GetFdbInfoFinder, 1)
        f:AddFile(tostring(ok) .. ":" .. err, "", "ITEM")
        -- a name longer than any in-place string buffer: nothing of it may leak
        ok, err = pcall(KFDBInfoFinderImpl.AddStruct, nil, "a struct name that needs heap memory", s)
        f:AddFile(tostring(ok) .. ":" .. err, "", "ITEM")
        assert(T_CHAR == 0 and T_LPCSTR == 10 and T_UINT64 == 9)
    )");
    // GameConfig runs after EnvConfig, so it can declare a file on the KEPT struct defined there.
    bundle.Script("GameConfig.lua", "GetFdbInfoFinder():AddFile('Kept', 'from GameConfig', 'KEPT')\n");
    bundle.Mount();
    KFDBInfoFinderImpl::GetInstance(bundle.ResPath().c_str());
    const auto names = FileNames();
    // Nine files: the two built-ins, Items, the echoes row, the four error rows and Kept.
    ASSERT_EQ(9u, names.size()) << bundle.AllMessages();
    EXPECT_EQ("false:invalid 'self' in function 'AddStruct'", names[7]);
    EXPECT_EQ("Kept", names[8]);
    EXPECT_EQ("Items", names[2]);
    // AddField returns the field name, SetFieldDesc the description, AddStruct the struct name and
    // AddFile its three arguments.
    EXPECT_EQ("id,the id,name,ITEM,Items,item table,ITEM", names[3]);
    // Argument errors from the binding begin with "error in function" and the function's name. The
    // rest of the message is not checked.
    EXPECT_EQ(0u, names[4].find("false:error in function 'AddField'.")) << names[4];
    EXPECT_EQ(0u, names[5].find("false:error in function 'new'.")) << names[5];
    EXPECT_EQ(0u, names[6].find("false:error in function 'GetFdbInfoFinder'.")) << names[6];
    // "late", added after AddStruct, is absent: the registered struct holds only the fields
    // present at that call.
    EXPECT_EQ((std::vector<std::string>{"id", "name"}), FieldNames(2));
    int n1 = 0, n2 = 0;
    Registry().GetFieldParams(2, 1, n1, n2);
    EXPECT_EQ(3, n1);  // numbers are truncated to integers
    EXPECT_EQ(-2, n2);
    VxString strDesc;
    Registry().GetFieldDesc(2, 0, strDesc);
    EXPECT_EQ("the id", strDesc);
    // No script failure was reported while running both config scripts.
    EXPECT_EQ(0, bundle.Count("ASSERT(succ)"));
}

TEST(KFDBInfoFinder, ModuleLookupTurnsDotsIntoSlashesAndTriesDat) {
    DbBundle bundle;
    // EnvConfig is found as a precompiled .dat, and its requires turn the dots of module names
    // into directory separators.
    bundle.Script("EnvConfig.dat", Precompiled("require 'tables.items'\nrequire 'tables.more'\n"));
    // This .dat holds plain source text, and it is still loaded and run.
    bundle.Script("tables/items.dat", "GetFdbInfoFinder():AddFile('FromDat', '', 'FDB_SYSTEM')\n");
    // 'tables.more' has no file under script/tables, so the lookup falls back to
    // script/base/tables, here in its .lua form.
    bundle.Script("base/tables/more.lua", "GetFdbInfoFinder():AddFile('FromBase', '', 'FDB_SYSTEM')\n");
    // This failing require logs one line naming the .dat candidates under script and script/base.
    // It does not remove the files declared before it.
    bundle.Script("GameConfig.lua", "require 'tables.absent'\n");
    bundle.Mount();
    KFDBInfoFinderImpl::GetInstance(bundle.ResPath().c_str());
    EXPECT_EQ((std::vector<std::string>{"System", "SpriteMap", "FromDat", "FromBase"}), FileNames());
    const std::string log = bundle.AllMessages();
    EXPECT_EQ(1, bundle.Count("Lua: require GameConfig> ")) << log;
    EXPECT_NE(std::string::npos, log.find("no file 'script/tables/absent.dat'")) << log;
    EXPECT_NE(std::string::npos, log.find("no file 'script/base/tables/absent.dat'")) << log;
    EXPECT_EQ(1, bundle.Count("*ASSERT(succ) in "));
}

TEST(KFDBInfoFinder, FailingModulesAreLoggedAndStopTheRun) {
    struct Case {
        const char* lpszWhat;
        std::vector<std::pair<std::string, std::string>> scripts;
        const char* lpszLogged;  // expected in the one "Lua: require" line
        int nFiles;              // declared files afterwards
    };
    // A syntax error stops EnvConfig before its AddFile runs, while a run-time error keeps the
    // declaration made before it. After EnvConfig fails, GameConfig's B is never declared.
    const Case cases[] = {
        {"neither module", {}, "Lua: require EnvConfig> module 'EnvConfig' not found:", 2},
        {"syntax error", {{"EnvConfig.lua", "GetFdbInfoFinder():AddFile('A', '', 'FDB_SYSTEM')\nlocal = 1\n"},
                          {"GameConfig.lua", "GetFdbInfoFinder():AddFile('B', '', 'FDB_SYSTEM')\n"}},
         "Lua: require EnvConfig> error loading module 'EnvConfig' from file 'script/EnvConfig.lua':", 2},
        {"run-time error after a declaration",
         {{"EnvConfig.lua", "GetFdbInfoFinder():AddFile('A', '', 'FDB_SYSTEM')\nerror('boom')\n"},
          {"GameConfig.lua", "GetFdbInfoFinder():AddFile('B', '', 'FDB_SYSTEM')\n"}},
         "Lua: require EnvConfig> script/EnvConfig.lua:2: boom", 3},
        {"GameConfig fails", {{"EnvConfig.lua", kGameConfigNone}, {"GameConfig.lua", "nil()\n"}},
         "Lua: require GameConfig> ", 2},
        {"package table gone", {{"EnvConfig.lua", "package = nil\nrequire 'a.module.with.a.long.name'\n"}},
         "Lua: require EnvConfig> 'package.path' must be a string", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lpszWhat);
        DbBundle bundle;
        for (const auto& s : c.scripts) bundle.Script(s.first, s.second);
        bundle.Mount();
        KFDBInfoFinderImpl::GetInstance(bundle.ResPath().c_str());
        EXPECT_EQ(c.nFiles, Registry().GetFileCount());
        // Exactly one require line is logged, so a failure in EnvConfig does not go on to
        // GameConfig.
        EXPECT_EQ(1, bundle.Count("Lua: require ")) << bundle.AllMessages();
        EXPECT_EQ(1, bundle.Count(c.lpszLogged)) << bundle.AllMessages();
        EXPECT_EQ(1, bundle.Count("*ASSERT(succ) in "));
    }
}

TEST(KFDBInfoFinder, EmptyResourceDirectoryKeepsLuasFileSearcher) {
    DbBundle bundle;
    bundle.Script("EnvConfig.lua", kGameConfigNone);
    bundle.Mount();
    // With an empty resource directory, only Lua's own search paths are tried, as the log lines
    // below show.
    EXPECT_EQ(0, RunConfigScripts(""));
    // Lua's own searcher names the ".lua" candidates, relative to the working directory.
    EXPECT_EQ(1, bundle.Count("no file 'script/EnvConfig.lua'")) << bundle.AllMessages();
    EXPECT_EQ(0, bundle.Count("no file 'script/EnvConfig.dat'"));
}
