// Animation bindings: the arrays a script hands to an animation hold only what the
// engine reads from them (animation frames, or sprite frames), an animation keeps an
// array of frames, and delete refuses a frame an animation still holds; the purge of the
// shared cache takes the script's references of it along.
#pragma once

#include "BindingChecks.h"
#include "base/CCArray.h"
#include "base/CCDictionary.h"
#include "sprites/CCAnimation.h"
#include "sprites/CCAnimationCache.h"
#include "sprites/CCSpriteFrame.h"
#include "textures/CCTexture2D.h"

using namespace e2d;

namespace rzbind {

// Raises "<function>: element <i> is not a <type>" for the first element of another kind.
template <class T>
inline void requireElements(lua_State* L, CCArray* pArray, const char* pszFunction, const char* pszType) {
    if (!pArray) return;
    for (unsigned int i = 0; i < pArray->count(); ++i) {
        if (!dynamic_cast<T*>(pArray->objectAtIndex(i))) {
            luaL_error(L, "%s: element %d is not a %s", pszFunction, static_cast<int>(i + 1), pszType);
        }
    }
}

inline CCAnimation* rz_CCAnimation_create(lua_State* L, CCArray* pFrames, float delayPerUnit, unsigned int loops) {
    requireElements<CCAnimationFrame>(L, pFrames, "create", "CCAnimationFrame");
    return CCAnimation::create(pFrames, delayPerUnit, loops);
}

inline CCAnimation* rz_CCAnimation_createWithSpriteFrames(lua_State* L, CCArray* pFrames, float delay = 0) {
    requireElements<CCSpriteFrame>(L, pFrames, "createWithSpriteFrames", "CCSpriteFrame");
    return CCAnimation::createWithSpriteFrames(pFrames, delay);
}

inline void rz_CCAnimation_setFrames(CCAnimation* self, lua_State* L, CCArray* pFrames) {
    require(L, pFrames != nullptr, "setFrames", "an animation needs an array of frames");
    requireElements<CCAnimationFrame>(L, pFrames, "setFrames", "CCAnimationFrame");
    self->setFrames(pFrames);
}

}  // namespace rzbind

using namespace rzbind;

#define TOLUA_DISABLE_tolua_EngineBinding_CCAnimationFrame_delete00
static int tolua_EngineBinding_CCAnimationFrame_delete00(lua_State* tolua_S) {
    return deleteObject<CCAnimationFrame>(tolua_S, "CCAnimationFrame");
}

inline void rz_purgeSharedAnimationCache(lua_State* L) {
    rz_tolua_purge_shared(L, &CCAnimationCache::sharedAnimationCache, &CCAnimationCache::purgeSharedAnimationCache);
}
