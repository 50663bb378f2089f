// CCLuaStack: owns the one main Lua state and offers the push and protected-call
// primitives through which the engine talks to Lua.
#pragma once

#include <set>
#include <string>
#include <vector>

#include <lua.hpp>

#include "base/CCObject.h"
#include "script/CCLuaValue.h"
#include "script/tolua_fix.h"

namespace e2d {

class CCArray;

typedef int (*ccLuaLoader)(lua_State* L);
// Opens a binding module (or adds glue to one) in a new main state; the result is not used.
typedef int (*ccLuaModuleOpener)(lua_State* L);

class CCLuaStack final : public CCObject {
public:
    // A new stack with its state built; autoreleased.
    static CCLuaStack* create();
    ~CCLuaStack() override;

    // The binding modules' openers, run in order on every main state built after the
    // call; the layer above the bindings hands them over at start-up. Replaces the list
    // set before; a state built with none has the libraries and the binding run time only.
    static void setModuleOpeners(const std::vector<ccLuaModuleOpener>& openers);
    static const std::vector<ccLuaModuleOpener>& getModuleOpeners();

    // Builds the state: libraries, the binding run time and the module openers, registry
    // tables, silent print and the engine's module loader. True unless out of memory.
    virtual bool init();
    lua_State* getLuaState() { return m_pState; }

    // package.path = old .. ";" .. path .. "/?.lua".
    virtual void addSearchPath(const char* path);
    // Inserts the loader at position 2 of package.loaders; null does nothing.
    virtual void addLuaLoader(ccLuaLoader func);
    // Forgets the object's Lua identity.
    virtual void removeScriptObjectByCCObject(CCObject* pObj);
    // Forgets the values of the object's parts (its storage moved); the object's stays.
    virtual void removeScriptObjectParts(CCObject* pObj);
    virtual void removeScriptHandler(int nHandler);
    // Stores the handler's function under a new id; -1 when there is none. Leaves the
    // stack as it found it either way.
    virtual int reallocateScriptHandler(int nHandler);
    // Compiles and runs the text; the function's integer result, 0 when it does not compile.
    virtual int executeString(const char* codes);
    // 0 on success, 1 on a load or run error.
    virtual int executeScriptFile(const char* filename);
    virtual int executeGlobalFunction(const char* functionName);
    // Empties the Lua stack.
    virtual void clean();
    // The plain pushes, inline: they run before every engine event.
    virtual void pushInt(int intValue) { lua_pushinteger(m_pState, intValue); }
    virtual void pushFloat(float floatValue) { lua_pushnumber(m_pState, floatValue); }
    virtual void pushBoolean(bool boolValue) { lua_pushboolean(m_pState, boolValue); }
    virtual void pushString(const char* stringValue) { lua_pushstring(m_pState, stringValue); }
    virtual void pushString(const char* stringValue, int length) { lua_pushlstring(m_pState, stringValue, length); }
    virtual void pushNil() { lua_pushnil(m_pState); }
    // Pushes the text as a string this state keeps: a text pushed before from the same
    // address, that still reads the same, comes from the registry without being hashed
    // and looked up again (an event name, most often a literal). The first
    // kInternedTexts addresses are kept; any other text is pushed as pushString does.
    void pushInternedString(const char* pszText);
    // Pushes the object as a bound value of the type (nil when the type is unknown).
    virtual void pushCCObject(CCObject* objectValue, const char* typeName);
    virtual void pushLuaValue(const CCLuaStackValue& value);
    virtual void pushLuaValueDict(const CCLuaValueDict& dict);
    virtual void pushLuaValueArray(const CCLuaValueArray& array);
    // Pushes the handler's function; false (nothing pushed) when there is none.
    virtual bool pushFunctionByHandler(int nHandler);
    // Calls the function below the n arguments on top; its integer result, 0 on error.
    virtual int executeFunction(int numArgs);
    // Calls the handler with the n arguments on top; its integer result, 0 on error.
    // Always leaves the stack as it was below the arguments (empty when they were all
    // it held). Inline below: the hot path of every engine event.
    virtual int executeFunctionByHandler(int nHandler, int numArgs);
    // Appends numResults results to pResultArray, last result first.
    virtual bool executeFunctionReturnArray(int nHandler, int numArgs, int numResults, CCArray* pResultArray);
    // Calls the function below the n arguments on top under the engine's message
    // handler; true with its numResults results on top, false when it raised (the
    // error reported, nothing left). The function and its arguments are gone either way.
    virtual bool callWithReport(int numArgs, int numResults);
    // Raises a Lua error when a call runs through this stack; false otherwise.
    virtual bool handleAssert(const char* msg);

    int getCallDepth() const { return m_nCallDepth; }

protected:
    friend class CCLuaEngine;
    CCLuaStack();
    // Pushes the message handler of the engine's calls (LuaErrorReport.h).
    void pushHandler();
    // Reports the error value on top and pops it.
    void reportAndPop();
    // Logs, once per id, a call through a handler id issued for an earlier state.
    void reportStaleHandler(int nHandler);
    // executeFunctionByHandler once the n arguments are known to be on the stack, with
    // room for their copies.
    int callHandler(int nHandler, int numArgs);
    // executeFunctionByHandler for a count it cannot take as it is: clamped to what the
    // stack holds, the arguments dropped when the stack cannot grow to hold their copies.
    int callHandlerWithFittedArguments(int nHandler, int numArgs);
    // The result on top as an integer (resultAsInteger) when it converts to 0: false as
    // 0, true as 1.
    int zeroOrBoolean();
    // Reports the error on top of a failed handler call; 0, the call's result.
    int reportFailedCall();

    // Handler calls with up to this many arguments fit in the free stack slots that the
    // Lua API guarantees; more make room first.
    static constexpr int kArgsWithinMinStack = 8;
    // Addresses pushInternedString keeps.
    static constexpr size_t kInternedTexts = 32;

    // A text pushInternedString keeps: its address, what it read and the registry slot
    // of its string.
    struct InternedText {
        const char* pszAddress;
        std::string strText;
        int nRef;
    };

    lua_State* m_pState;
    int m_nCallDepth;
    int m_nFirstHandler;      // first handler id issued while this state lives
    int m_nHandlerRef;        // registry ref of the message handler
    int m_nFunctionTableRef;  // registry ref of the handler function table
    std::set<int> m_setStaleReported;
    std::vector<InternedText> m_vecInterned;
};

inline int CCLuaStack::executeFunctionByHandler(int nHandler, int numArgs) {
    if (static_cast<unsigned>(numArgs) > static_cast<unsigned>(kArgsWithinMinStack) ||
        (numArgs > 0 && numArgs > lua_gettop(m_pState))) {
        return callHandlerWithFittedArguments(nHandler, numArgs);
    }
    return callHandler(nHandler, numArgs);
}

inline int CCLuaStack::callHandler(int nHandler, int numArgs) {
    // The stack is emptied down to the arguments at the end, so nothing is rotated into
    // place: the function lies above the message handler and gets copies of the
    // arguments above it.
    lua_State* L = m_pState;
    lua_rawgeti(L, LUA_REGISTRYINDEX, m_nHandlerRef);                        // args, message handler
    lua_rawgeti(L, LUA_REGISTRYINDEX, toluafix_function_key(nHandler));  // args, message handler, function
    int nRet = 0;
    if (lua_type(L, -1) == LUA_TFUNCTION) {
        for (int i = 0; i < numArgs; ++i) lua_pushvalue(L, -(numArgs + 2));
        ++m_nCallDepth;
        const int nError = lua_pcall(L, numArgs, 1, -(numArgs + 2));
        --m_nCallDepth;
        if (nError != 0) {
            nRet = reportFailedCall();
        } else {
            nRet = static_cast<int>(lua_tointeger(L, -1));
            if (nRet == 0) nRet = zeroOrBoolean();
        }
    } else {
        reportStaleHandler(nHandler);
    }
    lua_settop(L, -(numArgs + 3));  // the arguments, the handler and the result
    return nRet;
}

}  // namespace e2d
