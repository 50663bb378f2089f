// Atlas node and camera bindings: the count of quads to draw stays within the atlas.
#pragma once

#include "BindingChecks.h"
#include "nodes/CCCamera.h"
#include "sprites/CCAtlasNode.h"
#include "textures/CCTextureAtlas.h"

using namespace e2d;

namespace rzbind {

inline void setQuadsToDraw(CCAtlasNode* self, lua_State* L, unsigned int uQuads) {
    CCTextureAtlas* pAtlas = self->getTextureAtlas();
    requireRange(L, 0, uQuads, pAtlas ? pAtlas->getCapacity() : 0, "setQuadsToDraw");
    self->setQuadsToDraw(uQuads);
}

}  // namespace rzbind

using namespace rzbind;
