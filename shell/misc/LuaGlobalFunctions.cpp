// The shell's plain Lua globals, checked like the generated bindings: a bad argument
// raises "#ferror in function '<name>'." through the binding run time, a null object
// "invalid 'self' in function '<name>'".
#include "misc/LuaGlobalFunctions.h"

#include <tolua++.h>
#include <lua.hpp>

#include "CVxUtil.h"
#include "KFDBSystem.h"
#include "VxCodec.h"
#include "VxPackages.h"
#include "net/CNetMgr.h"
#include "net/NetFrame.h"

namespace {

// True when the argument is a string or a number; otherwise fills the error record
// as the binding run time does.
bool IsString(lua_State* L, int lo, tolua_Error* pErr) {
    int nType = lua_type(L, lo);
    if (nType == LUA_TSTRING || nType == LUA_TNUMBER) return true;
    pErr->index = lo;
    pErr->array = 0;
    pErr->type = "string";
    return false;
}

// The argument's bytes, full length.
StringT<char> ToBytes(lua_State* L, int lo) {
    size_t uLen = 0;
    const char* p = lua_tolstring(L, lo, &uLen);
    return StringT<char>(p, uLen);
}

void PushBytes(lua_State* L, const StringT<char>& str) { lua_pushlstring(L, str.data(), str.size()); }

// ===== table database =====

int KFDBGetRecord(lua_State* L) {
    KFDBSystem* pSystem = KFDBGetSystem();
    return pSystem != nullptr ? pSystem->LuaGetRecord(L) : 0;
}

int KFDBGetRecordAmt(lua_State* L) {
    KFDBSystem* pSystem = KFDBGetSystem();
    return pSystem != nullptr ? pSystem->LuaGetRecordAmt(L) : 0;
}

int KFDBGetRecordByIdx(lua_State* L) {
    KFDBSystem* pSystem = KFDBGetSystem();
    return pSystem != nullptr ? pSystem->LuaGetRecordByIdx(L) : 0;
}

int CheckDeviceIsSupportETC1(lua_State* L) {
    lua_pushboolean(L, 0);
    return 1;
}

// ===== string functions: (string) -> result, input =====

typedef StringT<char> (*StringCodec)(const StringT<char>&);

// Checks (string) and pushes the codec's result, then the input up to its first zero.
int CodecCall(lua_State* L, StringCodec pfnCodec, const char* pszError) {
    tolua_Error err;
    if (!IsString(L, 1, &err) || !tolua_isnoobj(L, 2, &err)) {
        tolua_error(L, pszError, &err);
        return 0;
    }
    {
        StringT<char> strIn = ToBytes(L, 1);
        PushBytes(L, pfnCodec(strIn));
        lua_pushstring(L, strIn.c_str());
    }
    return 2;
}

StringT<char> ZlibDeflate(const StringT<char>& s) { return Vx::Zlib::Deflate(s); }
StringT<char> ZlibInflate(const StringT<char>& s) { return Vx::Zlib::Inflate(s); }
StringT<char> BlockLZDeflate(const StringT<char>& s) { return Vx::BlockLZ::Deflate(s); }
StringT<char> BlockLZInflate(const StringT<char>& s) { return Vx::BlockLZ::Inflate(s); }

int VxZlibDeflate(lua_State* L) { return CodecCall(L, ZlibDeflate, "#ferror in function 'Deflate'."); }
int VxZlibInflate(lua_State* L) { return CodecCall(L, ZlibInflate, "#ferror in function 'Inflate'."); }
int VxBlockLZDeflate(lua_State* L) { return CodecCall(L, BlockLZDeflate, "#ferror in function 'Deflate'."); }
int VxBlockLZInflate(lua_State* L) { return CodecCall(L, BlockLZInflate, "#ferror in function 'Inflate'."); }
int CVxFilePackOpen(lua_State* L) { return CodecCall(L, CVxFilePack::Open, "#ferror in function 'Open'."); }

// ===== member functions: (object, string) -> result, input =====

// Checks (object of the type, string); null when it raised (then it does not return).
template <class T>
T* CheckSelf(lua_State* L, const char* pszType, const char* pszName) {
    tolua_Error err;
    if (!tolua_isusertype(L, 1, pszType, 0, &err) || !IsString(L, 2, &err) || !tolua_isnoobj(L, 3, &err)) {
        char szMsg[96];
        snprintf(szMsg, sizeof szMsg, "#ferror in function '%s'.", pszName);
        tolua_error(L, szMsg, &err);
        return nullptr;
    }
    T* pSelf = static_cast<T*>(tolua_tousertype(L, 1, 0));
    if (pSelf == nullptr) {
        char szMsg[96];
        snprintf(szMsg, sizeof szMsg, "invalid 'self' in function '%s'", pszName);
        tolua_error(L, szMsg, nullptr);
    }
    return pSelf;
}

int CNetMgrSendMsg(lua_State* L) {
    CNetMgr* pSelf = CheckSelf<CNetMgr>(L, "CNetMgr", "SendMsg");
    if (pSelf == nullptr) return 0;
    {
        StringT<char> strPayload = ToBytes(L, 2);
        lua_pushboolean(L, pSelf->SendMsg(strPayload) ? 1 : 0);
        lua_pushstring(L, strPayload.c_str());
    }
    return 2;
}

int UtilCall(lua_State* L, const char* pszName, bool bEncrypt) {
    CVxUtil* pSelf = CheckSelf<CVxUtil>(L, "CVxUtil", pszName);
    if (pSelf == nullptr) return 0;
    {
        StringT<char> strIn = ToBytes(L, 2);
        PushBytes(L, bEncrypt ? pSelf->Encrypt(strIn) : pSelf->Decrypt(strIn));
        lua_pushstring(L, strIn.c_str());
    }
    return 2;
}

int CVxUtilEncrypt(lua_State* L) { return UtilCall(L, "Encrypt", true); }
int CVxUtilDecrypt(lua_State* L) { return UtilCall(L, "Decrypt", false); }

int BPHash(lua_State* L) {
    size_t uLen = 0;
    const char* p = luaL_checklstring(L, 1, &uLen);
    lua_pushnumber(L, (lua_Number)NetFrame::BPHash(p, uLen));
    return 1;
}

}  // namespace

void RegisterLuaGlobals(lua_State* L) {
    // The object types may not be bound yet; declaring them again is harmless.
    tolua_open(L);
    tolua_usertype(L, "CNetMgr");
    tolua_usertype(L, "CVxUtil");
    static const luaL_Reg kGlobals[] = {
        {"KFDBGetRecord", KFDBGetRecord},
        {"KFDBGetRecordAmt", KFDBGetRecordAmt},
        {"KFDBGetRecordByIdx", KFDBGetRecordByIdx},
        {"CheckDeviceIsSupportETC1", CheckDeviceIsSupportETC1},
        {"CNetMgrSendMsg", CNetMgrSendMsg},
        {"VxZlibDeflate", VxZlibDeflate},
        {"VxZlibInflate", VxZlibInflate},
        {"VxBlockLZDeflate", VxBlockLZDeflate},
        {"VxBlockLZInflate", VxBlockLZInflate},
        {"CVxFilePackOpen", CVxFilePackOpen},
        {"CVxUtilEncrypt", CVxUtilEncrypt},
        {"CVxUtilDecrypt", CVxUtilDecrypt},
        {"BPHash", BPHash},
    };
    for (const luaL_Reg& reg : kGlobals) lua_register(L, reg.name, reg.func);
}
