// Sprite frame and frame cache bindings: the purge of the shared cache, which takes the
// script's references of it along.
#pragma once

#include "core/EngineBindingSupport.h"
#include "sprites/CCSpriteFrame.h"
#include "sprites/CCSpriteFrameCache.h"
#include "textures/CCTexture2D.h"

inline void rz_purgeSharedSpriteFrameCache(lua_State* L) {
    rz_tolua_purge_shared(L, &CCSpriteFrameCache::sharedSpriteFrameCache,
                          &CCSpriteFrameCache::purgeSharedSpriteFrameCache);
}
