// User defaults, notification centre and image bindings: formats and alignments
// arrive as numbers held to their enumerations; image bytes come from a Lua string
// and pixels go back bounded by the image's buffer; delete of the shared centre
// purges it, of an image the engine still holds is refused; the centre's purge takes the
// script's references of it along.
#pragma once

#include <cstring>
#include <string>

#include "BindingChecks.h"
#include "support/CCImage.h"
#include "support/CCNotificationCenter.h"
#include "support/CCUserDefault.h"

using namespace e2d;
using std::string;

namespace rzbind {

// The range an image format code can hold (the formats are 0 to 6).
constexpr int kImageFormatMax = 7;
// The range an alignment can hold (the alignments are 0x11 to 0x33).
constexpr int kImageAlignMax = 63;

inline bool initWithImageFile(CCImage* self, lua_State* L, const char* pszPath, int nFormat) {
    requireEnum(L, nFormat, 0, kImageFormatMax, "initWithImageFile");
    return self->initWithImageFile(pszPath, static_cast<CCImage::EImageFormat>(nFormat));
}

inline bool initWithImageFileThreadSafe(CCImage* self, lua_State* L, const char* pszPath, int nFormat) {
    requireEnum(L, nFormat, 0, kImageFormatMax, "initWithImageFileThreadSafe");
    return self->initWithImageFileThreadSafe(pszPath, static_cast<CCImage::EImageFormat>(nFormat));
}

inline bool initWithString(CCImage* self, lua_State* L, const char* pszText, int nWidth, int nHeight, int nAlign,
                           const char* pszFontName, int nSize) {
    requireEnum(L, nAlign, 0, kImageAlignMax, "initWithString");
    return self->initWithString(pszText, nWidth, nHeight, static_cast<CCImage::ETextAlign>(nAlign), pszFontName, nSize);
}

// Bytes of the image's pixel buffer: the engine keeps every image as 8-bit RGBA.
inline size_t imageBufferBytes(CCImage* pImage) {
    return static_cast<size_t>(pImage->getWidth()) * pImage->getHeight() * 4;
}

}  // namespace rzbind

using namespace rzbind;

// initWithImageData: the bytes are a Lua string (their length bounds the count given)
// or nil; any other userdata is refused, since nothing tells how many bytes it holds.
#define TOLUA_DISABLE_tolua_EngineBinding_CCImage_initWithImageData00
static int tolua_EngineBinding_CCImage_initWithImageData00(lua_State* tolua_S) {
    tolua_Error tolua_err;
    const bool bBytes = lua_type(tolua_S, 2) == LUA_TSTRING || lua_isnil(tolua_S, 2);
    if (!tolua_isusertype(tolua_S, 1, "CCImage", 0, &tolua_err) ||
        !(bBytes || tolua_isuserdata(tolua_S, 2, 0, &tolua_err)) || !tolua_isnumber(tolua_S, 3, 0, &tolua_err) ||
        !tolua_isnumber(tolua_S, 4, 1, &tolua_err) || !tolua_isnumber(tolua_S, 5, 1, &tolua_err) ||
        !tolua_isnumber(tolua_S, 6, 1, &tolua_err) || !tolua_isnumber(tolua_S, 7, 1, &tolua_err) ||
        !tolua_isnoobj(tolua_S, 8, &tolua_err)) {
        tolua_error(tolua_S, "#ferror in function 'initWithImageData'.", &tolua_err);
        return 0;
    }
    CCImage* self = static_cast<CCImage*>(tolua_tousertype(tolua_S, 1, 0));
    if (!self) tolua_error(tolua_S, "invalid 'self' in function 'initWithImageData'", NULL);
    require(tolua_S, bBytes, "initWithImageData", "the bytes must be a string");
    size_t uHave = 0;
    const char* pBytes = lua_isnil(tolua_S, 2) ? nullptr : lua_tolstring(tolua_S, 2, &uHave);
    const int nLength = toInt(tolua_S, 3, 0);
    const int nFormat = toInt(tolua_S, 4, CCImage::kFmtUnKnown);
    const int nWidth = toInt(tolua_S, 5, 0);
    const int nHeight = toInt(tolua_S, 6, 0);
    const int nBits = toInt(tolua_S, 7, 8);
    const int nUsable = nLength < 0 ? 0 : (static_cast<size_t>(nLength) > uHave ? static_cast<int>(uHave) : nLength);
    requireEnum(tolua_S, nFormat, 0, kImageFormatMax, "initWithImageData");
    const bool bRet = self->initWithImageData(const_cast<char*>(pBytes), nUsable,
                                              static_cast<CCImage::EImageFormat>(nFormat), nWidth, nHeight, nBits);
    tolua_pushboolean(tolua_S, bRet);
    return 1;
}

// getData: the pixels up to their first zero byte, never past the buffer.
#define TOLUA_DISABLE_tolua_EngineBinding_CCImage_getData00
static int tolua_EngineBinding_CCImage_getData00(lua_State* tolua_S) {
    CCImage* self = static_cast<CCImage*>(checkSelfOnly(tolua_S, "CCImage", "getData"));
    if (!self) return 0;
    const char* pData = reinterpret_cast<const char*>(self->getData());
    if (!pData) {
        lua_pushnil(tolua_S);
        return 1;
    }
    const size_t uBytes = imageBufferBytes(self);
    const void* pZero = std::memchr(pData, 0, uBytes);
    lua_pushlstring(tolua_S, pData, pZero ? static_cast<size_t>(static_cast<const char*>(pZero) - pData) : uBytes);
    return 1;
}

// delete: the shared centre is purged (its getter makes a new one), any other centre
// destroyed unless the engine still holds it.
#define TOLUA_DISABLE_tolua_EngineBinding_CCNotificationCenter_delete00
static int tolua_EngineBinding_CCNotificationCenter_delete00(lua_State* tolua_S) {
    CCNotificationCenter* self = static_cast<CCNotificationCenter*>(tolua_tousertype(tolua_S, 1, 0));
    if (self && lua_gettop(tolua_S) == 1 && self == CCNotificationCenter::sharedNotificationCenter() &&
        self->retainCount() == 1) {
        CCNotificationCenter::purgeNotificationCenter();
        return 0;
    }
    return deleteScriptObject<CCNotificationCenter>(tolua_S, "CCNotificationCenter");
}

#define TOLUA_DISABLE_tolua_EngineBinding_CCImage_delete00
static int tolua_EngineBinding_CCImage_delete00(lua_State* tolua_S) {
    return deleteScriptObject<CCImage>(tolua_S, "CCImage");
}

#define TOLUA_DISABLE_tolua_EngineBinding_CCNotificationCenter_new00
static int tolua_EngineBinding_CCNotificationCenter_new00(lua_State* tolua_S) {
    return newObject<CCNotificationCenter>(tolua_S, "CCNotificationCenter", false);
}
#define TOLUA_DISABLE_tolua_EngineBinding_CCNotificationCenter_new00_local
static int tolua_EngineBinding_CCNotificationCenter_new00_local(lua_State* tolua_S) {
    return newObject<CCNotificationCenter>(tolua_S, "CCNotificationCenter", true);
}

#define TOLUA_DISABLE_tolua_EngineBinding_CCImage_new00
static int tolua_EngineBinding_CCImage_new00(lua_State* tolua_S) {
    return newObject<CCImage>(tolua_S, "CCImage", false);
}
#define TOLUA_DISABLE_tolua_EngineBinding_CCImage_new00_local
static int tolua_EngineBinding_CCImage_new00_local(lua_State* tolua_S) {
    return newObject<CCImage>(tolua_S, "CCImage", true);
}

inline void rz_purgeNotificationCenter(lua_State* L) {
    rz_tolua_purge_shared(L, &CCNotificationCenter::sharedNotificationCenter,
                          &CCNotificationCenter::purgeNotificationCenter);
}
