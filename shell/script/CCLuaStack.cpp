// The main Lua state: building it, pushing values and protected calls into Lua.
#include "script/CCLuaStack.h"

#include <tolua++.h>
#include <cstring>
#include <lua.hpp>

#include "VxLog.h"
#include "base/CCArray.h"
#include "base/CCString.h"
#include "base/CCValue.h"
#include "script/CCLuaModuleLoader.h"
#include "script/LuaErrorReport.h"
#include "script/LuaGlobals.h"
#include "script/tolua_fix.h"
#include "support/CCFileUtils.h"

namespace e2d {

namespace {

// The state's print: accepts anything, writes nothing.
int silentPrint(lua_State*) { return 0; }

std::vector<ccLuaModuleOpener>& moduleOpeners() {
    static std::vector<ccLuaModuleOpener> s_vecOpeners;
    return s_vecOpeners;
}

}  // namespace

// ===== construction =====

void CCLuaStack::setModuleOpeners(const std::vector<ccLuaModuleOpener>& openers) { moduleOpeners() = openers; }

const std::vector<ccLuaModuleOpener>& CCLuaStack::getModuleOpeners() { return moduleOpeners(); }

CCLuaStack::CCLuaStack()
    : m_pState(nullptr), m_nCallDepth(0), m_nFirstHandler(0), m_nHandlerRef(0), m_nFunctionTableRef(0) {}

CCLuaStack::~CCLuaStack() {
    if (m_pState != nullptr) {
        lua_close(m_pState);
        m_pState = nullptr;
    }
}

CCLuaStack* CCLuaStack::create() {
    CCLuaStack* pStack = new CCLuaStack();
    pStack->init();
    pStack->autorelease();
    return pStack;
}

bool CCLuaStack::init() {
    if (m_pState != nullptr) return true;  // built once
    m_nFirstHandler = toluafix_last_function_id() + 1;
    m_pState = luaL_newstate();
    if (m_pState == nullptr) return false;  // out of memory
    // The message handler of every call, by an integer registry slot. Taken first, on
    // the empty registry, it gets slot 1, which the registry's next growth moves into
    // its array part (a slot the registry holds from 1 up is found there without
    // hashing): every call reads it.
    LuaPushEngineHandler(m_pState);
    m_nHandlerRef = luaL_ref(m_pState, LUA_REGISTRYINDEX);
    luaL_openlibs(m_pState);
    tolua_open(m_pState);  // the binding run time, whether or not modules follow
    toluafix_guard_cast(m_pState);
    for (ccLuaModuleOpener opener : moduleOpeners()) {
        if (opener == nullptr) continue;
        opener(m_pState);
        lua_settop(m_pState, 0);
    }
    toluafix_open_mappings(m_pState);
    lua_register(m_pState, "print", silentPrint);
    addLuaLoader(ccLuaModuleLoader);
    // The handler table by an integer registry slot: the hot path skips the named lookup.
    lua_getfield(m_pState, LUA_REGISTRYINDEX, "toluafix_refid_function_mapping");
    m_nFunctionTableRef = luaL_ref(m_pState, LUA_REGISTRYINDEX);
    lua_settop(m_pState, 0);
    return true;
}

// ===== search path and loaders =====

void CCLuaStack::addSearchPath(const char* path) {
    lua_getglobal(m_pState, "package");
    lua_getfield(m_pState, -1, "path");
    const char* pszOld = lua_tostring(m_pState, -1);
    lua_pushfstring(m_pState, "%s;%s/?.lua", pszOld ? pszOld : "", path ? path : "");
    lua_setfield(m_pState, -3, "path");
    lua_pop(m_pState, 2);
}

void CCLuaStack::addLuaLoader(ccLuaLoader func) {
    if (func == nullptr) return;
    lua_getglobal(m_pState, "package");
    lua_getfield(m_pState, -1, "loaders");
    if (!lua_istable(m_pState, -1)) {
        lua_pop(m_pState, 2);
        return;
    }
    int nCount = (int)lua_objlen(m_pState, -1);
    for (int i = nCount; i >= 2; --i) {
        lua_rawgeti(m_pState, -1, i);
        lua_rawseti(m_pState, -2, i + 1);
    }
    lua_pushcfunction(m_pState, func);
    lua_rawseti(m_pState, -2, 2);
    lua_setfield(m_pState, -2, "loaders");
    lua_pop(m_pState, 1);
}

// ===== objects and handlers =====

void CCLuaStack::removeScriptObjectByCCObject(CCObject* pObj) { toluafix_remove_ccobject(m_pState, pObj->m_nLuaID); }

void CCLuaStack::removeScriptObjectParts(CCObject* pObj) { toluafix_remove_ccobject_parts(m_pState, pObj->m_nLuaID); }

void CCLuaStack::removeScriptHandler(int nHandler) { toluafix_remove_function(m_pState, nHandler); }

int CCLuaStack::reallocateScriptHandler(int nHandler) {
    if (!pushFunctionByHandler(nHandler)) return -1;
    const int nId = toluafix_store_function(m_pState, -1, 0);
    lua_pop(m_pState, 1);  // the function it pushed: the stack is as it was
    return nId;
}

bool CCLuaStack::pushFunctionByHandler(int nHandler) {
    lua_rawgeti(m_pState, LUA_REGISTRYINDEX, m_nFunctionTableRef);
    lua_rawgeti(m_pState, -1, nHandler);
    lua_replace(m_pState, -2);
    if (lua_type(m_pState, -1) != LUA_TFUNCTION) {
        lua_pop(m_pState, 1);
        reportStaleHandler(nHandler);
        return false;
    }
    return true;
}

void CCLuaStack::reportStaleHandler(int nHandler) {
    if (nHandler <= 0 || nHandler >= m_nFirstHandler) return;
    if (!m_setStaleReported.insert(nHandler).second) return;
    WriteLog("LUA: handler %d belongs to an earlier Lua state; call refused", nHandler);
}

// ===== running code =====

int CCLuaStack::executeString(const char* codes) {
    luaL_loadstring(m_pState, codes ? codes : "");
    return executeFunction(0);
}

int CCLuaStack::executeScriptFile(const char* filename) {
    std::string strPath = CCFileUtils::sharedFileUtils()->fullPathForFilename(filename ? filename : "");
    if (luaL_loadfile(m_pState, strPath.c_str()) != 0) {
        LuaReportError(m_pState);
        lua_pop(m_pState, 1);
        return 1;
    }
    // The chunk's results stay on the stack (until clean), above the handler.
    pushHandler();
    lua_insert(m_pState, -2);
    const int nHandler = lua_gettop(m_pState) - 1;
    ++m_nCallDepth;
    int nError = lua_pcall(m_pState, 0, LUA_MULTRET, nHandler);
    --m_nCallDepth;
    if (nError != 0) reportAndPop();
    lua_remove(m_pState, nHandler);
    return nError != 0 ? 1 : 0;
}

int CCLuaStack::executeGlobalFunction(const char* functionName) {
    LuaPushGlobalSafe(m_pState, functionName);
    if (!lua_isfunction(m_pState, -1)) {
        lua_pop(m_pState, 1);
        return 0;
    }
    return executeFunction(0);
}

void CCLuaStack::clean() { lua_settop(m_pState, 0); }

// ===== pushing values =====

void CCLuaStack::pushInternedString(const char* pszText) {
    lua_State* L = m_pState;
    for (InternedText& kept : m_vecInterned) {
        if (kept.pszAddress != pszText) continue;
        if (std::strcmp(kept.strText.c_str(), pszText) == 0) {
            lua_rawgeti(L, LUA_REGISTRYINDEX, kept.nRef);
            if (lua_type(L, -1) == LUA_TSTRING) return;
            lua_pop(L, 1);  // the slot was written over (through debug.getregistry)
        }
        // The address reads another text now (a buffer written again): its string instead.
        lua_pushstring(L, pszText);
        lua_pushvalue(L, -1);
        lua_rawseti(L, LUA_REGISTRYINDEX, kept.nRef);
        kept.strText = pszText;
        return;
    }
    lua_pushstring(L, pszText);
    if (m_vecInterned.size() >= kInternedTexts) return;
    lua_pushvalue(L, -1);
    m_vecInterned.push_back({pszText, pszText, luaL_ref(L, LUA_REGISTRYINDEX)});
}

void CCLuaStack::pushCCObject(CCObject* objectValue, const char* typeName) {
    if (objectValue == nullptr) {
        lua_pushnil(m_pState);
        return;
    }
    toluafix_push_ccobject(m_pState, (int)objectValue->m_uID, &objectValue->m_nLuaID, objectValue, typeName);
}

void CCLuaStack::pushLuaValue(const CCLuaStackValue& value) {
    switch (value.getType()) {
        case CCLuaValueTypeInt: pushInt(value.intValue()); break;
        case CCLuaValueTypeFloat: pushFloat(value.floatValue()); break;
        case CCLuaValueTypeBoolean: pushBoolean(value.booleanValue()); break;
        case CCLuaValueTypeString: pushString(value.stringValue().c_str()); break;
        case CCLuaValueTypeDict: pushLuaValueDict(value.dictValue()); break;
        case CCLuaValueTypeArray: pushLuaValueArray(value.arrayValue()); break;
        case CCLuaValueTypeCCObject: pushCCObject(value.ccobjectValue(), value.getCCObjectTypename().c_str()); break;
        default: break;
    }
}

void CCLuaStack::pushLuaValueDict(const CCLuaValueDict& dict) {
    // Each level holds its table, a key and a value on the stack; a value nested
    // deeper than the stack can grow arrives as nil.
    if (!lua_checkstack(m_pState, 3)) {
        lua_pushnil(m_pState);
        return;
    }
    lua_newtable(m_pState);
    for (const auto& entry : dict) {
        lua_pushstring(m_pState, entry.first.c_str());
        pushLuaValue(entry.second);
        lua_rawset(m_pState, -3);
    }
}

void CCLuaStack::pushLuaValueArray(const CCLuaValueArray& array) {
    if (!lua_checkstack(m_pState, 3)) {
        lua_pushnil(m_pState);
        return;
    }
    lua_newtable(m_pState);
    int nIndex = 1;
    for (const auto& value : array) {
        pushLuaValue(value);
        lua_rawseti(m_pState, -2, nIndex++);
    }
}

// ===== protected calls =====

namespace {

// A call's single result as an integer: numbers and numeric strings as integers,
// booleans as 0 or 1, anything else 0.
int resultAsInteger(lua_State* L) {
    lua_Integer n = lua_tointeger(L, -1);
    if (n == 0 && lua_type(L, -1) == LUA_TBOOLEAN) return lua_toboolean(L, -1);
    return (int)n;
}

}  // namespace

void CCLuaStack::pushHandler() { lua_rawgeti(m_pState, LUA_REGISTRYINDEX, m_nHandlerRef); }

void CCLuaStack::reportAndPop() {
    LuaReportError(m_pState);
    lua_pop(m_pState, 1);
}

bool CCLuaStack::callWithReport(int numArgs, int numResults) {
    const int nHandler = lua_gettop(m_pState) - numArgs;  // the function's slot, until the insert
    pushHandler();
    lua_insert(m_pState, nHandler);
    ++m_nCallDepth;
    int nError = lua_pcall(m_pState, numArgs, numResults, nHandler);
    --m_nCallDepth;
    if (nError != 0) reportAndPop();
    lua_remove(m_pState, nHandler);
    return nError == 0;
}

int CCLuaStack::executeFunction(int numArgs) {
    if (lua_type(m_pState, -(numArgs + 1)) != LUA_TFUNCTION) {
        lua_pop(m_pState, numArgs + 1);
        return 0;
    }
    if (!callWithReport(numArgs, 1)) return 0;
    int nRet = resultAsInteger(m_pState);
    lua_pop(m_pState, 1);
    return nRet;
}

int CCLuaStack::callHandlerWithFittedArguments(int nHandler, int numArgs) {
    const int nTop = lua_gettop(m_pState);
    if (numArgs < 0) numArgs = 0;
    if (numArgs > nTop) numArgs = nTop;
    if (numArgs > kArgsWithinMinStack && !lua_checkstack(m_pState, numArgs + LUA_MINSTACK)) {
        lua_settop(m_pState, nTop - numArgs);
        return 0;
    }
    return callHandler(nHandler, numArgs);
}

int CCLuaStack::zeroOrBoolean() { return lua_type(m_pState, -1) == LUA_TBOOLEAN ? lua_toboolean(m_pState, -1) : 0; }

int CCLuaStack::reportFailedCall() {
    LuaReportError(m_pState);
    return 0;
}

namespace {

// The engine object a bound value holds, null when it holds none. Only a value bound
// as CCObject or a class derived from it counts: any other userdata a script returns
// (a file handle, a proxy, a bound value type) holds no engine object.
CCObject* boundObject(lua_State* L, int index) {
    // The binding run time pushes as it looks, and leaves two values behind when it
    // answers no for a userdata of an unrelated type.
    int nTop = lua_gettop(L);
    if (index < 0) index = nTop + index + 1;
    tolua_Error err;
    bool bObject = tolua_isusertype(L, index, "CCObject", 0, &err) != 0;
    lua_settop(L, nTop);
    return bObject ? static_cast<CCObject*>(tolua_tousertype(L, index, nullptr)) : nullptr;
}

}  // namespace

bool CCLuaStack::executeFunctionReturnArray(int nHandler, int numArgs, int numResults, CCArray* pResultArray) {
    if (pResultArray == nullptr) return false;
    int nBase = lua_gettop(m_pState) - numArgs;  // what lies below the arguments stays
    if (nBase < 0) nBase = 0;
    if (!pushFunctionByHandler(nHandler)) {
        lua_settop(m_pState, nBase);
        return true;
    }
    if (numArgs > 0) lua_insert(m_pState, -(numArgs + 1));
    if (!callWithReport(numArgs, numResults)) return false;
    if (numResults <= 0) return false;
    for (int i = 0; i < numResults; ++i) {
        int nType = lua_type(m_pState, -1);
        if (nType == LUA_TBOOLEAN) {
            pResultArray->addObject(CCBool::create(lua_toboolean(m_pState, -1) != 0));
        } else if (nType == LUA_TNUMBER) {
            pResultArray->addObject(CCDouble::create(lua_tonumber(m_pState, -1)));
        } else if (nType == LUA_TSTRING) {
            pResultArray->addObject(CCString::create(std::string(lua_tostring(m_pState, -1))));
        } else if (CCObject* pObject = boundObject(m_pState, -1)) {
            // nil and values holding no object add nothing: the array keeps no nulls.
            pResultArray->addObject(pObject);
        }
        lua_pop(m_pState, 1);
    }
    lua_settop(m_pState, nBase);
    return true;
}

bool CCLuaStack::handleAssert(const char* msg) {
    if (m_nCallDepth == 0) return false;
    lua_pushfstring(m_pState, "ASSERT FAILED ON LUA EXECUTE: %s", msg ? msg : "unknown");
    lua_error(m_pState);
    return true;
}

}  // namespace e2d
