// The base64 Lua module: RFC 4648 encoding with "=" padding, and a lenient decoder
// that skips white space and stops at "=" or the end of the text.
#include <string.h>

#include <lua.hpp>

#include "lua/LuaModules.h"

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

void encodeGroup(luaL_Buffer* b, unsigned c1, unsigned c2, unsigned c3, int n) {
    unsigned long tuple = c3 + 256UL * (c2 + 256UL * c1);
    char s[4];
    for (int i = 0; i < 4; ++i) {
        s[3 - i] = kAlphabet[tuple % 64];
        tuple /= 64;
    }
    for (int i = n + 1; i < 4; ++i) s[i] = '=';
    luaL_addlstring(b, s, 4);
}

int encode(lua_State* L) {
    size_t uLen = 0;
    const unsigned char* s = reinterpret_cast<const unsigned char*>(luaL_checklstring(L, 1, &uLen));
    luaL_Buffer b;
    luaL_buffinit(L, &b);
    size_t i = 0;
    for (; i + 3 <= uLen; i += 3) encodeGroup(&b, s[i], s[i + 1], s[i + 2], 3);
    if (uLen - i == 2) encodeGroup(&b, s[i], s[i + 1], 0, 2);
    if (uLen - i == 1) encodeGroup(&b, s[i], 0, 0, 1);
    luaL_pushresult(&b);
    return 1;
}

// Emits the bytes of n pending values (n = 4 gives three bytes, 3 two, 2 one).
void decodeGroup(luaL_Buffer* b, const int* v, int n) {
    unsigned long tuple = 0;
    for (int i = 0; i < 4; ++i) tuple = tuple * 64 + (i < n ? v[i] : 0);
    char s[3] = {(char)(tuple >> 16), (char)(tuple >> 8), (char)tuple};
    if (n > 1) luaL_addlstring(b, s, n - 1);
}

int decode(lua_State* L) {
    const char* s = luaL_checkstring(L, 1);
    luaL_Buffer b;
    luaL_buffinit(L, &b);
    int v[4];
    int n = 0;
    for (;; ++s) {
        int c = (unsigned char)*s;
        if (c == 0) break;  // pending values of an incomplete group are dropped
        if (c == '=') {
            decodeGroup(&b, v, n);
            break;
        }
        if (c == 8 || c == 9 || c == 10 || c == 12 || c == 13 || c == 32) continue;
        const char* p = strchr(kAlphabet, c);
        if (p == nullptr) return 0;
        v[n++] = (int)(p - kAlphabet);
        if (n == 4) {
            decodeGroup(&b, v, 4);
            n = 0;
        }
    }
    luaL_pushresult(&b);
    return 1;
}

const luaL_Reg kFunctions[] = {{"encode", encode}, {"decode", decode}, {nullptr, nullptr}};

}  // namespace

int luaopen_base64(lua_State* L) {
    luaL_register(L, "base64", kFunctions);
    lua_pushliteral(L, "base64 library for Lua 5.1 / Mar 2010");
    lua_setfield(L, -2, "version");
    return 1;
}
