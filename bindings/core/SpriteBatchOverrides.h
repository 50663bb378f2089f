// Sprite batch node bindings: the engine refuses children that are no sprites and
// indices past its children with a log line; the atlas-index walks down a sprite's
// children want a sprite (nil, or a value whose sprite is gone, is a Lua error).
#pragma once

#include "EngineBindingSupport.h"
#include "base/CCArray.h"
#include "sprites/CCSprite.h"
#include "sprites/CCSpriteBatchNode.h"
#include "textures/CCTextureAtlas.h"

namespace rzbind {

inline unsigned int rz_CCSpriteBatchNode_highestAtlasIndexInChild(e2d::CCSpriteBatchNode* self, lua_State* L,
                                                                  e2d::CCSprite* sprite) {
    if (!sprite) rz_tolua_argument_error(L, 2, "highestAtlasIndexInChild", "CCSprite");
    return self->highestAtlasIndexInChild(sprite);
}

inline unsigned int rz_CCSpriteBatchNode_lowestAtlasIndexInChild(e2d::CCSpriteBatchNode* self, lua_State* L,
                                                                 e2d::CCSprite* sprite) {
    if (!sprite) rz_tolua_argument_error(L, 2, "lowestAtlasIndexInChild", "CCSprite");
    return self->lowestAtlasIndexInChild(sprite);
}

}  // namespace rzbind

using namespace rzbind;
