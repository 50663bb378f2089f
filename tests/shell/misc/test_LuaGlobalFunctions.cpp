// The plain script globals: full-length strings through the codecs, the scrambler
// and the file read, the echo cut at the first zero byte, the packet hash, and the
// binding run time's argument and self errors.
#include <tolua++.h>

#include "CVxUtil.h"
#include "LuaHostFixture.h"
#include "net/CNetMgr.h"

namespace {

// Fixture exposing the util and network singletons to Lua, plus a binary test string and a
// four-byte script file.
class LuaGlobalFunctionsTest : public rztest::LuaHostFixture {
protected:
    void SetUp() override {
        // data.bin holds 'P', 0, 'Q', 0, so its length and first byte can be checked.
        StartHost({{"script/data.bin", std::string("P\0Q\0", 4)}});
        ASSERT_TRUE(CVxUtil::CreateSingleton());
        ASSERT_TRUE(CNetMgr::CreateSingleton());
        // The singletons are pushed as tolua user types under the globals util and net, and the
        // binding functions take them as their first argument.
        tolua_pushusertype(L, CVxUtil::GetSingletonPtr(), "CVxUtil");
        lua_setglobal(L, "util");
        tolua_pushusertype(L, CNetMgr::GetSingletonPtr(), "CNetMgr");
        lua_setglobal(L, "net");
        // bin has a zero as its second byte and many more after it: 3 + 900 + 3 = 906 bytes.
        Run("bin = 'a\\0b' .. string.rep('\\0\\1\\2', 300) .. 'end'");
    }
    void TearDown() override {
        // The host is torn down first, then the singletons are released in reverse order of
        // creation.
        LuaHostFixture::TearDown();
        CNetMgr::ReleaseSingleton();
        CVxUtil::ReleaseSingleton();
    }
};

TEST_F(LuaGlobalFunctionsTest, BinaryDataSurvivesEveryCodecAndTheEchoStopsAtTheFirstZero) {
    // Each pair is a packing function and its inverse. The packing function also returns a second
    // value, the input cut at its first zero byte, which for bin is "a".
    const char* const pairs[][2] = {
        {"VxZlibDeflate", "VxZlibInflate"},
        {"VxBlockLZDeflate", "VxBlockLZInflate"},
        {"function(s) return CVxUtilEncrypt(util, s) end", "function(s) return CVxUtilDecrypt(util, s) end"},
    };
    for (const auto& p : pairs) {
        // The expression checks three things: the round trip gives bin back, the echo is "a", and
        // the packed form is non-empty and differs from bin.
        std::string expr =
            std::string("(function() local pack, echo = (") + p[0] +
            ")(bin) "
            "local back = (" +
            p[1] +
            ")(pack) "
            "return tostring(back == bin) .. ' ' .. echo .. ' ' .. tostring(#pack > 0 and pack ~= bin) end)()";
        EXPECT_EQ("true a true", Eval(expr)) << p[0];
    }
    EXPECT_EQ("true a", Eval("(function() local d, e = VxZlibDeflate(bin) return tostring(#VxZlibInflate(d) == #bin) "
                             ".. ' ' .. e end)()"));
    // The opened file comes back as its bytes and its path; byte 1 is 80, the code of 'P'.
    EXPECT_EQ("4 80 script/data.bin", Eval("(function() local d, p = CVxFilePackOpen('script/data.bin') "
                                           "return #d .. ' ' .. d:byte(1) .. ' ' .. p end)()"));
    // A missing file gives an empty string, not an error.
    EXPECT_EQ("0", Eval("#CVxFilePackOpen('script/missing.bin')"));
    EXPECT_EQ("2", Eval("select('#', VxZlibDeflate(12))"));  // a number is taken as its text
}

TEST_F(LuaGlobalFunctionsTest, PacketHashAndFixedAnswers) {
    // Each hash is printed as an unsigned 32-bit value, and the number 12 is hashed as its text.
    const char* const cases[][2] = {
        {"BPHash('')", "0"},
        {"BPHash('abc')", "1601891"},
        {"BPHash('\\255')", "4294967295"},
        {"BPHash('a\\128')", "4294954752"},
        {"BPHash(12)", "6322"},
        {"CheckDeviceIsSupportETC1()", "false"},
        {"select('#', KFDBGetRecord('NoSuchTable', 1))", "0"},
        {"select('#', KFDBGetRecordAmt('NoSuchTable'))", "0"},
        {"select('#', KFDBGetRecordByIdx('NoSuchTable', 1))", "0"},
    };
    for (const auto& c : cases) EXPECT_EQ(c[1], Eval(c[0])) << c[0];
    // A table argument raises a standard argument error that names the expected and the actual
    // type.
    std::string msg = Eval("select(2, pcall(BPHash, {}))");
    EXPECT_NE(std::string::npos, msg.find("bad argument #1")) << msg;
    EXPECT_NE(std::string::npos, msg.find("string expected, got table")) << msg;
}

TEST_F(LuaGlobalFunctionsTest, SendWithoutAConnectionAnswersFalseAndEchoesThePayload) {
    // With no connection, SendMsg answers false but still echoes the payload, cut at its zero
    // byte.
    EXPECT_EQ("false ab",
              Eval("(function() local ok, p = CNetMgrSendMsg(net, 'ab\\0cd') return tostring(ok) .. ' ' .. p end)()"));
}

// Each tolua binding names its C++ method and the argument at fault. A null self gets an "invalid
// 'self'" message instead.
TEST_F(LuaGlobalFunctionsTest, ArgumentAndSelfErrorsNameTheFunction) {
    const char* const cases[][2] = {
        {"CNetMgrSendMsg(util, 'x')",
         "error in function 'SendMsg'.\n     argument #1 is 'CVxUtil'; 'CNetMgr' expected."},
        {"CNetMgrSendMsg(net, 'x', 3)",
         "error in function 'SendMsg'.\n     argument #3 is 'number'; '[no object]' expected."},
        {"CNetMgrSendMsg(net, {})", "error in function 'SendMsg'.\n     argument #2 is 'table'; 'string' expected."},
        {"VxZlibDeflate()", "error in function 'Deflate'.\n     argument #1 is '[no object]'; 'string' expected."},
        {"VxBlockLZDeflate(true)", "error in function 'Deflate'."},
        {"VxZlibInflate('a', 'b')", "error in function 'Inflate'."},
        {"VxBlockLZInflate(nil)", "error in function 'Inflate'."},
        {"CVxFilePackOpen({})", "error in function 'Open'."},
        {"CVxUtilEncrypt(net, 'x')", "error in function 'Encrypt'."},
        {"CVxUtilDecrypt(util)", "error in function 'Decrypt'."},
        {"CNetMgrSendMsg(nullNet, 'x')", "invalid 'self' in function 'SendMsg'"},
        {"CVxUtilEncrypt(nullUtil, 'x')", "invalid 'self' in function 'Encrypt'"},
        {"CVxUtilDecrypt(nullUtil, 'x')", "invalid 'self' in function 'Decrypt'"},
    };
    // tolua pushes nil for a null pointer; a userdata holding null is what a dead object looks like.
    void** ppNull = static_cast<void**>(lua_newuserdata(L, sizeof(void*)));
    *ppNull = nullptr;
    // The userdata holds a null pointer but carries the CNetMgr metatable, so it passes the type
    // check and fails on self.
    luaL_getmetatable(L, "CNetMgr");
    lua_setmetatable(L, -2);
    lua_setglobal(L, "nullNet");
    ppNull = static_cast<void**>(lua_newuserdata(L, sizeof(void*)));
    *ppNull = nullptr;
    luaL_getmetatable(L, "CVxUtil");
    lua_setmetatable(L, -2);
    lua_setglobal(L, "nullUtil");
    for (const auto& c : cases) {
        std::string msg = Eval(std::string("select(2, pcall(function() return ") + c[0] + " end))");
        EXPECT_NE(std::string::npos, msg.find(c[1])) << c[0] << " -> " << msg;
    }
}

}  // namespace
