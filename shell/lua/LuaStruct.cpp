// The struct Lua module: pack, unpack and size of binary records described by a
// format string. Letters: > < = byte order (big, little, native); !n maximum
// alignment (n a power of 2, native when omitted); x a zero byte; b B h H l L T i I
// integers (i and I take an optional size in bytes, 1 to 8); f d floats; s a string
// ending at a zero byte; cn n bytes (c0: the whole string in pack, the size given by
// the previous integer in unpack); spaces are ignored. Unknown letters are errors.
#include <float.h>
#include <limits.h>
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <lua.hpp>

#include "lua/LuaModules.h"

namespace {

const int kMaxIntSize = 8;

// The native alignment of doubles, the default of "!".
struct AlignProbe {
    char c;
    double d;
};

struct FormatState {
    bool bLittle;  // byte order of integers and floats
    int nAlign;    // maximum alignment
};

bool nativeLittle() {
    const uint16_t u = 1;
    return *reinterpret_cast<const unsigned char*>(&u) == 1;
}

// Reads a decimal count at *ppFmt, or returns nDefault when there is none.
int readCount(lua_State* L, const char** ppFmt, int nDefault) {
    if (!(**ppFmt >= '0' && **ppFmt <= '9')) return nDefault;
    int n = 0;
    do {
        if (n > (INT_MAX - 9) / 10) luaL_error(L, "integral size overflow");
        n = n * 10 + (*(*ppFmt)++ - '0');
    } while (**ppFmt >= '0' && **ppFmt <= '9');
    return n;
}

// Size of the item the option names (0 for those without a fixed size).
size_t optionSize(lua_State* L, char opt, const char** ppFmt) {
    switch (opt) {
        case 'B':
        case 'b':
        case 'x': return 1;
        case 'H':
        case 'h': return sizeof(short);
        case 'L':
        case 'l': return sizeof(long);
        case 'T': return sizeof(size_t);
        case 'f': return sizeof(float);
        case 'd': return sizeof(double);
        case 'c': return (size_t)readCount(L, ppFmt, 1);
        case 'i':
        case 'I': {
            int n = readCount(L, ppFmt, (int)sizeof(int));
            if (n < 1 || n > kMaxIntSize) luaL_error(L, "integral size %d is outside 1 to %d", n, kMaxIntSize);
            return (size_t)n;
        }
        default: return 0;
    }
}

// Padding that aligns uPos for an item of uSize under the state's alignment. An
// item aligned on its own size must have a power-of-2 size (i3 under "!4" is refused).
size_t alignPadding(lua_State* L, const FormatState& st, size_t uPos, char opt, size_t uSize) {
    if (opt == 'c' || opt == 's' || opt == 'x') return 0;
    size_t uAlign = uSize < (size_t)st.nAlign ? uSize : (size_t)st.nAlign;
    if (uAlign <= 1) return 0;
    if ((uAlign & (uAlign - 1)) != 0) luaL_error(L, "alignment %d is not a power of 2", (int)uAlign);
    return (uAlign - (uPos & (uAlign - 1))) & (uAlign - 1);
}

// Handles byte-order and alignment letters; true when the letter was one of them.
bool controlOption(lua_State* L, char opt, const char** ppFmt, FormatState& st) {
    switch (opt) {
        case ' ': return true;
        case '>': st.bLittle = false; return true;
        case '<': st.bLittle = true; return true;
        case '=': st.bLittle = nativeLittle(); return true;
        case '!': {
            int n = readCount(L, ppFmt, (int)offsetof(AlignProbe, d));
            if (n <= 0 || (n & (n - 1)) != 0) luaL_error(L, "alignment %d is not a power of 2", n);
            st.nAlign = n;
            return true;
        }
        default: return false;
    }
}

void invalidOption(lua_State* L, char opt) { luaL_error(L, "invalid format option '%c'", opt); }

bool isIntegerOption(char opt) { return strchr("bBhHlLTiI", opt) != nullptr; }

bool isSignedOption(char opt) { return strchr("bhli", opt) != nullptr; }

// ===== pack =====

uint64_t numberToBits(lua_Number n) {
    if (!(n == n)) return 0;  // NaN
    if (n < 0) {
        if (n <= -9223372036854775808.0) return (uint64_t)INT64_MIN;
        return (uint64_t)(int64_t)n;
    }
    if (n >= 18446744073709551615.0) return UINT64_MAX;
    return (uint64_t)n;
}

void putInteger(luaL_Buffer* b, uint64_t v, bool bLittle, size_t uSize) {
    char buf[kMaxIntSize];
    for (size_t i = 0; i < uSize; ++i) {
        buf[bLittle ? i : uSize - 1 - i] = (char)(v & 0xFF);
        v >>= 8;
    }
    luaL_addlstring(b, buf, uSize);
}

// Copies a float or double into the byte order asked for.
void copyOrdered(void* pOut, const void* pIn, size_t uSize, bool bLittle) {
    unsigned char buf[sizeof(double)];
    memcpy(buf, pIn, uSize);
    if (bLittle != nativeLittle()) {
        for (size_t i = 0; i < uSize / 2; ++i) {
            unsigned char t = buf[i];
            buf[i] = buf[uSize - 1 - i];
            buf[uSize - 1 - i] = t;
        }
    }
    memcpy(pOut, buf, uSize);
}

void putBytes(luaL_Buffer* b, const void* p, size_t uSize, bool bLittle) {
    char buf[sizeof(double)];
    copyOrdered(buf, p, uSize, bLittle);
    luaL_addlstring(b, buf, uSize);
}

int structPack(lua_State* L) {
    const char* pFmt = luaL_checkstring(L, 1);
    FormatState st = {nativeLittle(), 1};
    int nArg = 2;
    size_t uTotal = 0;
    luaL_Buffer b;
    luaL_buffinit(L, &b);
    while (*pFmt != '\0') {
        char opt = *pFmt++;
        if (controlOption(L, opt, &pFmt, st)) continue;
        size_t uSize = optionSize(L, opt, &pFmt);
        for (size_t uPad = alignPadding(L, st, uTotal, opt, uSize); uPad > 0; --uPad, ++uTotal) luaL_addchar(&b, '\0');
        if (isIntegerOption(opt)) {
            putInteger(&b, numberToBits(luaL_checknumber(L, nArg++)), st.bLittle, uSize);
        } else if (opt == 'x') {
            luaL_addchar(&b, '\0');
        } else if (opt == 'f') {
            float f = (float)luaL_checknumber(L, nArg++);
            putBytes(&b, &f, sizeof f, st.bLittle);
        } else if (opt == 'd') {
            double d = (double)luaL_checknumber(L, nArg++);
            putBytes(&b, &d, sizeof d, st.bLittle);
        } else if (opt == 'c' || opt == 's') {
            size_t uLen = 0;
            const char* s = luaL_checklstring(L, nArg++, &uLen);
            if (opt == 's') {
                uSize = uLen + 1;  // with its terminating zero
            } else if (uSize == 0) {
                uSize = uLen;
            } else if (uLen < uSize) {
                luaL_argerror(L, nArg - 1, "string too short");
            }
            luaL_addlstring(&b, s, uSize);
        } else {
            invalidOption(L, opt);
        }
        uTotal += uSize;
    }
    luaL_pushresult(&b);
    return 1;
}

// ===== unpack =====

lua_Number getInteger(const unsigned char* p, bool bLittle, bool bSigned, size_t uSize) {
    uint64_t v = 0;
    for (size_t i = 0; i < uSize; ++i) v = (v << 8) | p[bLittle ? uSize - 1 - i : i];
    if (bSigned && uSize < 8 && (v >> (uSize * 8 - 1)) != 0) v |= ~(uint64_t)0 << (uSize * 8);
    return bSigned ? (lua_Number)(int64_t)v : (lua_Number)v;
}

void checkRoom(lua_State* L, size_t uPos, size_t uSize, size_t uLen) {
    if (uSize > uLen || uPos > uLen - uSize) luaL_argerror(L, 2, "data string too short");
}

int structUnpack(lua_State* L) {
    const char* pFmt = luaL_checkstring(L, 1);
    size_t uLen = 0;
    const unsigned char* pData = reinterpret_cast<const unsigned char*>(luaL_checklstring(L, 2, &uLen));
    lua_Integer nInit = luaL_optinteger(L, 3, 1);
    luaL_argcheck(L, nInit >= 1 && (size_t)(nInit - 1) <= uLen, 3, "offset out of range");
    size_t uPos = (size_t)(nInit - 1);
    FormatState st = {nativeLittle(), 1};
    int nResults = 0;
    lua_settop(L, 2);
    while (*pFmt != '\0') {
        char opt = *pFmt++;
        if (controlOption(L, opt, &pFmt, st)) continue;
        size_t uSize = optionSize(L, opt, &pFmt);
        uPos += alignPadding(L, st, uPos, opt, uSize);
        luaL_checkstack(L, 2, "too many results");
        if (opt == 'c' && uSize == 0) {
            // The size is the integer unpacked just before.
            if (nResults == 0 || !lua_isnumber(L, -1)) luaL_error(L, "format 'c0' needs a previous size");
            lua_Number n = lua_tonumber(L, -1);
            lua_pop(L, 1);
            --nResults;
            if (!(n >= 0 && n <= (lua_Number)uLen)) luaL_argerror(L, 2, "data string too short");
            uSize = (size_t)n;
        }
        if (opt == 's') {
            uSize = 0;
            if (uPos > uLen) luaL_argerror(L, 2, "data string too short");
            const void* pZero = memchr(pData + uPos, 0, uLen - uPos);
            if (pZero == nullptr) luaL_argerror(L, 2, "unfinished string in data");
            size_t uStr = (size_t)(static_cast<const unsigned char*>(pZero) - (pData + uPos));
            lua_pushlstring(L, reinterpret_cast<const char*>(pData + uPos), uStr);
            ++nResults;
            uPos += uStr + 1;
            continue;
        }
        checkRoom(L, uPos, uSize, uLen);
        if (isIntegerOption(opt)) {
            lua_pushnumber(L, getInteger(pData + uPos, st.bLittle, isSignedOption(opt), uSize));
            ++nResults;
        } else if (opt == 'f') {
            float f;
            copyOrdered(&f, pData + uPos, sizeof f, st.bLittle);
            lua_pushnumber(L, f);
            ++nResults;
        } else if (opt == 'd') {
            double d;
            copyOrdered(&d, pData + uPos, sizeof d, st.bLittle);
            lua_pushnumber(L, d);
            ++nResults;
        } else if (opt == 'c') {
            lua_pushlstring(L, reinterpret_cast<const char*>(pData + uPos), uSize);
            ++nResults;
        } else if (opt != 'x') {
            invalidOption(L, opt);
        }
        uPos += uSize;
    }
    lua_pushinteger(L, (lua_Integer)(uPos + 1));
    return nResults + 1;
}

// ===== size =====

int structSize(lua_State* L) {
    const char* pFmt = luaL_checkstring(L, 1);
    FormatState st = {nativeLittle(), 1};
    size_t uPos = 0;
    while (*pFmt != '\0') {
        char opt = *pFmt++;
        if (controlOption(L, opt, &pFmt, st)) continue;
        size_t uSize = optionSize(L, opt, &pFmt);
        if (opt == 's' || (opt == 'c' && uSize == 0)) luaL_argerror(L, 1, "options 's' and 'c0' have no fixed size");
        if (uSize == 0) invalidOption(L, opt);
        uPos += alignPadding(L, st, uPos, opt, uSize) + uSize;
    }
    lua_pushnumber(L, (lua_Number)uPos);
    return 1;
}

const luaL_Reg kFunctions[] = {
    {"pack", structPack}, {"unpack", structUnpack}, {"size", structSize}, {nullptr, nullptr}};

}  // namespace

int luaopen_struct(lua_State* L) {
    luaL_register(L, "struct", kFunctions);
    return 1;
}
