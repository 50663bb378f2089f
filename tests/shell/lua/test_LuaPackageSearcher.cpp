// The host's package searcher over real packages: the 13 templates, ".dat" after
// ".lua", the patch overlay, load errors, and precompiled chunks from the patch.
#include "LuaHostFixture.h"

namespace {

// Each test starts the host with its own packaged files.
class LuaPackageSearcherTest : public rztest::LuaHostFixture {
protected:
    std::string RequireError(const char* name) {
        // pcall gives false plus the message, and select(2, ...) keeps only the message.
        return Eval(std::string("select(2, pcall(require, '") + name + "'))");
    }
};

TEST_F(LuaPackageSearcherTest, MissingModuleListsTheThirteenDatCandidates) {
    StartHost({});
    // The dotted name a.b becomes the path a/b in every template.
    std::string strError = RequireError("a.b");
    std::string strExpected;
    // Each of the thirteen package.path templates with .lua replaced by .dat, in path order, each
    // on its own tab-indented "no file" line.
    for (const char* t :
         {"script/a/b.dat", "script/UI/a/b.dat", "script/Logic/a/b.dat", "script/Net/a/b.dat",
          "script/Module/a/b/init.dat", "script/Module/a/b.dat", "script/common/a/b.dat", "script/Stage/a/b.dat",
          "script/base/a/b.dat", "script/base/a/b/init.dat", "script/base/UI/a/b.dat",
          "script/base/dependencies/a/b.dat", "script/base/dependencies/a/b/init.dat"}) {
        strExpected += std::string("\n\tno file '") + t + "'";
    }
    EXPECT_NE(std::string::npos, strError.find(strExpected)) << strError;
}

TEST_F(LuaPackageSearcherTest, FindsModulesThroughTheTemplates) {
    // The packaged files cover an init.dat under Module, y as both .lua and .dat, a .dat only
    // under common, w under base/dependencies, and p both packaged and patched.
    StartHost({
        {"script/Module/x/init.dat", "return 'x from init.dat'"},
        {"script/UI/y.lua", "return 'y.lua'"},
        {"script/UI/y.dat", "return 'y.dat'"},
        {"script/common/z.dat", "return 'z.dat'"},
        {"script/base/dependencies/w/init.lua", "return ..."},
        {"script/p.lua", "return 'from package'"},
    });
    // A loose file under patch/ takes the place of the same path in the package.
    m_tree.Loose("patch/script/p.lua", "return 'from patch'");
    struct Case {
        const char* module;
        const char* result;
    } cases[] = {{"x", "x from init.dat"}, {"y", "y.lua"}, {"z", "z.dat"}, {"w", "w"}, {"p", "from patch"}};
    for (const Case& c : cases) EXPECT_EQ(c.result, Eval(std::string("require('") + c.module + "')")) << c.module;
}

TEST_F(LuaPackageSearcherTest, LoadFailuresNameTheModuleAndTheFile) {
    StartHost({{"script/empty.lua", ""}, {"script/broken.lua", "this is not lua"}});
    struct Case {
        const char* module;
        const char* prefix;
    } cases[] = {
        {"empty", "error loading module 'empty' from file 'script/empty.lua':\n\tcannot open script/empty.lua: file is "
                  "empty"},
        {"broken", "error loading module 'broken' from file 'script/broken.lua':\n\tscript/broken.lua:1:"},
    };
    for (const Case& c : cases) {
        std::string strError = RequireError(c.module);
        EXPECT_EQ(0u, strError.find(c.prefix)) << strError;
    }
    // A package.path that is not a string makes every require fail with this message.
    Run("package.path = {}");
    EXPECT_EQ(0u, RequireError("any").find("'package.path' must be a string")) << RequireError("any");
}

TEST_F(LuaPackageSearcherTest, PrecompiledChunksFromThePatchAreRefusedUnlessAllowed) {
    // A precompiled chunk made by this Lua, shipped in the package and in the patch.
    lua_State* tmp = luaL_newstate();
    luaL_openlibs(tmp);
    ASSERT_EQ(0, luaL_dostring(tmp, "return string.dump(function() return 'compiled' end)"));
    size_t uLen = 0;
    const char* p = lua_tolstring(tmp, -1, &uLen);
    std::string strChunk(p, uLen);
    lua_close(tmp);

    StartHost({{"script/shipped.dat", strChunk}});
    m_tree.Loose("patch/script/patched.dat", strChunk);
    m_tree.Loose("patch/script/source.dat", "return 'source in patch'");
    // A precompiled chunk inside the package loads, and so does source text in the patch.
    EXPECT_EQ("compiled", Eval("require('shipped')"));
    EXPECT_EQ("source in patch", Eval("require('source')"));
    rztest::LogCapture log;
    // The same chunk placed in the patch is refused, and exactly one log line names its file.
    std::string strError = RequireError("patched");
    EXPECT_NE(std::string::npos, strError.find("precompiled chunk refused from the patch directory")) << strError;
    ASSERT_EQ(1u, rztest::WholeMessages(log).size());
    EXPECT_NE(std::string::npos, rztest::WholeMessages(log)[0].find("script/patched.dat"));
    // The packages read a backslash as a slash: the same file named that way is refused too.
    m_tree.Loose("patch/script/sub/patched.dat", strChunk);
    // The Lua literal holds a single backslash, which the packages read as a slash, so the lookup
    // reaches script/sub/patched.dat in the patch and is refused as well.
    strError = RequireError("sub\\\\patched");
    EXPECT_NE(std::string::npos, strError.find("precompiled chunk refused from the patch directory")) << strError;

    // Once patch bytecode is allowed, the same chunk loads. TearDown turns the flag off again.
    CVxLua::SetAllowPatchBytecode(true);
    EXPECT_EQ("compiled", Eval("require('patched')"));
}

}  // namespace
