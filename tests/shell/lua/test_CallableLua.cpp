// Lua callables and the shared pointer: calls, the final call with true, coroutines,
// copies, and callables that outlive a reload.
#include "LuaHostFixture.h"
#include "lua/CallableLua.h"

namespace {

using Vx::Scene::Callable;
using CallablePtr = VxSharedPtr<Callable>;

// Each test starts the host and defines record, which appends tostring of its argument to calls.
// An ordinary Call shows as "false" and the final call as "true".
class CallableLuaTest : public rztest::LuaHostFixture {
protected:
    void SetUp() override {
        StartHost({});
        Run("calls = {} function record(final) calls[#calls + 1] = tostring(final) end");
    }
    // A callable for the value of the Lua expression.
    CallablePtr Make(const char* expr) {
        // The value is wrapped from index -1 and then the stack is cleared, so the callable must
        // keep its own reference rather than the stack slot.
        luaL_dostring(L, (std::string("return ") + expr).c_str());
        CallablePtr ptr;
        MakeCallableLua(ptr, L, -1);
        lua_settop(L, 0);
        return ptr;
    }
    std::string Calls() { return Eval("table.concat(calls, ',')"); }
};

TEST_F(CallableLuaTest, CallsThenFinalCallOnce) {
    {
        CallablePtr ptr = Make("record");
        ptr->Call();
        ptr->Call();
        EXPECT_EQ("false,false", Calls());
        CallablePtr copy = ptr;
        // Copies share one callable with two owners, and the final call waits for the last of
        // them.
        EXPECT_EQ(2, ptr.use_count());
    }
    // Leaving the scope dropped both pointers, and the function was then called once more with
    // true.
    EXPECT_EQ("false,false,true", Calls());
    int n = 0;
    // Counts the entries of the reference table. Popping only the value keeps the key that
    // lua_next needs for its next step.
    lua_getfield(L, LUA_REGISTRYINDEX, "tolua_refid_func_mapping");
    lua_pushnil(L);
    while (lua_next(L, -2)) {
        ++n;
        lua_pop(L, 1);
    }
    lua_settop(L, 0);
    EXPECT_EQ(0, n);  // the entry went with the callable
}

TEST_F(CallableLuaTest, TwoCopiesKeepTheEntryUntilTheLast) {
    // Heap-allocated so the order of destruction is explicit: deleting the first copy makes no
    // call at all.
    CallablePtr* pFirst = new CallablePtr(Make("record"));
    CallablePtr* pSecond = new CallablePtr(*pFirst);
    delete pFirst;
    EXPECT_EQ("", Calls());
    (*pSecond)->Call();
    EXPECT_EQ("false", Calls());
    delete pSecond;
    EXPECT_EQ("false,true", Calls());
}

TEST_F(CallableLuaTest, NonFunctionsHoldNothing) {
    // A non-function value still yields a callable object, but it holds nothing, and Call on it
    // records nothing.
    for (const char* expr : {"42", "nil", "{}"}) {
        CallablePtr ptr = Make(expr);
        ASSERT_NE(nullptr, ptr.get());
        EXPECT_FALSE(static_cast<Vx::Scene::CallableLua*>(ptr.get())->HoldsFunction());
        ptr->Call();
    }
    // An index beyond the top.
    Vx::Scene::CallableLua beyond(L, 5);
    EXPECT_FALSE(beyond.HoldsFunction());
    EXPECT_EQ("", Calls());

    // An empty pointer copies as empty, with a use count of 0.
    CallablePtr empty;
    CallablePtr copy = empty;
    EXPECT_EQ(0, copy.use_count());
    EXPECT_EQ(nullptr, copy.get());
}

TEST_F(CallableLuaTest, MadeInsideACoroutineOutlivesIt) {
    // Static so that the lambda without captures can store the callable. The lambda receives the
    // coroutine's own state co, where argument 1 is the closure.
    static CallablePtr* s_pKept = nullptr;
    lua_register(L, "keep", [](lua_State* co) -> int {
        s_pKept = new CallablePtr();
        MakeCallableLua(*s_pKept, co, 1);
        return 0;
    });
    Run("local co = coroutine.create(function() local n = 5\n"
        "  keep(function(final) calls[#calls + 1] = n .. tostring(final) end) end)\n"
        "coroutine.resume(co) co = nil collectgarbage()");
    (*s_pKept)->Call();
    // The coroutine was dropped and collected, yet the closure still runs with its upvalue n = 5.
    EXPECT_EQ("5false", Calls());
    delete s_pKept;
    EXPECT_EQ("5false,5true", Calls());
}

TEST_F(CallableLuaTest, ErrorsAreLoggedAndTheCallableSurvives) {
    CallablePtr ptr = Make("function(final) n = (n or 0) + 1 error('callback failed ' .. n) end");
    rztest::LogCapture log;
    ptr->Call();
    ptr->Call();
    // Each failing call logs one message and leaves the stack empty, and the callable stays usable
    // for the second call.
    EXPECT_EQ(2u, rztest::WholeMessages(log).size());
    EXPECT_EQ(0, lua_gettop(L));
}

TEST_F(CallableLuaTest, AfterAReloadCallsAreRefusedWithALogLine) {
    CallablePtr ptr = Make("record");
    CVxLua::ReleaseSingleton();  // a reload closes the state
    ASSERT_TRUE(CVxLua::CreateSingleton());
    ASSERT_TRUE(SINGLETON(CVxLua).Init());
    L = SINGLETON(CVxLua).GetLuaState();
    rztest::LogCapture log;
    // The callable belongs to the closed state, so its Call is refused with a log line and nothing
    // reaches the new state.
    ptr->Call();
    ptr = CallablePtr();
    // One line: the destructor's refusal repeats it and the log drops repeats.
    auto lines = rztest::WholeMessages(log);
    ASSERT_EQ(1u, lines.size());
    EXPECT_NE(std::string::npos, lines[0].find("call refused"));
    // The new state has no calls table, because record and calls were defined only in the closed
    // state.
    EXPECT_EQ("", Eval("calls and table.concat(calls, ',') or ''"));
}

TEST_F(CallableLuaTest, CheckFunctionArg) {
    Run("function f() end");
    lua_getglobal(L, "f");
    tolua_Error err = {};
    // Index 1 holds the function. Index 2 is beyond the top, so the check fails and err.type is
    // set to "[not function]".
    EXPECT_TRUE(CheckFunctionArg(L, 1, &err));
    EXPECT_FALSE(CheckFunctionArg(L, 2, &err));
    EXPECT_STREQ("[not function]", err.type);
    lua_settop(L, 0);
}

}  // namespace
