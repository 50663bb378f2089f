// Render texture bindings: pixel formats held to their enumeration, and the files a
// script saves kept inside the writable directory.
#pragma once

#include <filesystem>
#include <string>

#include "BindingChecks.h"
#include "misc/CCRenderTexture.h"
#include "platform/CCCommon.h"
#include "sprites/CCSprite.h"
#include "support/CCFileUtils.h"
#include "support/CCImage.h"

using namespace e2d;

namespace rzbind {

// The path a script may write: a relative one is taken inside the writable
// directory; an absolute one must lie inside it. Empty when refused.
inline std::string confinedToWritable(const char* pszPath) {
    const std::string writable = CCFileUtils::sharedFileUtils()->getWritablePath();
    if (!pszPath || !*pszPath || writable.empty()) return std::string();
    const std::filesystem::path root = std::filesystem::path(writable).lexically_normal();
    std::filesystem::path wanted(pszPath);
    if (wanted.is_relative()) wanted = root / wanted;
    wanted = wanted.lexically_normal();
    const std::filesystem::path rest = wanted.lexically_relative(root);
    if (rest.empty() || *rest.begin() == ".." || *rest.begin() == "." || wanted.filename().empty()) {
        return std::string();
    }
    return wanted.string();
}

// saveToFile(path): the flipped image with alpha, at a path inside the writable
// directory; false (and a log line) for any other.
inline bool saveToWritablePath(CCRenderTexture* self, lua_State*, const char* pszPath) {
    const std::string path = confinedToWritable(pszPath);
    if (path.empty()) {
        CCLog("CCRenderTexture:saveToFile: \"%s\" is outside the writable directory", pszPath ? pszPath : "");
        return false;
    }
    return self->saveToFile(path.c_str());
}

// saveToFile(name, format): the engine confines the name itself.
inline bool saveToWritableName(CCRenderTexture* self, lua_State*, const char* pszName, int nFormat) {
    return self->saveToFile(pszName, nFormat);
}

// create: the pixel format held to the texture formats.
inline CCRenderTexture* renderTextureWithDepth(lua_State* L, int w, int h, int nFormat, GLuint uDepth) {
    requireEnum(L, nFormat, kCCTexture2DPixelFormat_RGBA8888, kCCTexture2DPixelFormat_PVRTC2, "create");
    return CCRenderTexture::create(w, h, static_cast<CCTexture2DPixelFormat>(nFormat), uDepth);
}

inline CCRenderTexture* renderTextureWithFormat(lua_State* L, int w, int h, int nFormat) {
    return renderTextureWithDepth(L, w, h, nFormat, 0);
}

inline CCRenderTexture* renderTexture(lua_State* L, int w, int h) { return renderTextureWithDepth(L, w, h, 0, 0); }

}  // namespace rzbind

using namespace rzbind;
