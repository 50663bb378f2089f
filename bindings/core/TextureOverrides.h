// Texture bindings: pixel formats arrive as numbers; no script-given address is freed;
// a nil parameter block is refused.
#pragma once

#include "BindingChecks.h"
#include "textures/CCTexture2D.h"

using namespace e2d;

namespace rzbind {

// The engine would free the address with the process allocator; an address a script
// holds is never one it may free, so the binding frees nothing.
inline void releaseData(CCTexture2D*, void*) {}

inline void setTexParameters(CCTexture2D* self, lua_State* L, ccTexParams* pParams) {
    require(L, pParams != nullptr, "setTexParameters", "no parameter block");
    self->setTexParameters(pParams);
}

// The size of a format code; all ones for a code outside the table.
inline unsigned int bitsPerPixelForFormat(CCTexture2D*, int nFormat) {
    if (nFormat < kCCTexture2DPixelFormat_RGBA8888 || nFormat > kCCTexture2DPixelFormat_PVRTC2) return 0xFFFFFFFFu;
    return static_cast<unsigned int>(CCTexture2D::bitsPerPixelForFormat(static_cast<CCTexture2DPixelFormat>(nFormat)));
}

inline void setDefaultAlphaPixelFormat(int nFormat) {
    CCTexture2D::setDefaultAlphaPixelFormat(static_cast<CCTexture2DPixelFormat>(nFormat));
}

}  // namespace rzbind

using namespace rzbind;
