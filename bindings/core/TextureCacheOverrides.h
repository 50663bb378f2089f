// Quad atlas and texture cache bindings: quads and indices from scripts are checked
// against what the atlas holds before the engine touches its buffer, and the atlas
// never takes a script's value as its own buffer.
#pragma once

#include "BindingChecks.h"
#include "support/CCImage.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureAtlas.h"
#include "textures/CCTextureCache.h"

using namespace e2d;

namespace rzbind {

// The atlas keeps its own buffer: the quad given is copied into its first slot. A quad
// the atlas gave out (getQuads) is that slot already.
inline void setQuads(CCTextureAtlas* self, lua_State* L, ccV3F_C4B_T2F_Quad* pQuads) {
    require(L, pQuads != nullptr, "setQuads", "no quad");
    require(L, self->getCapacity() > 0, "setQuads", "the atlas holds no quads");
    ccV3F_C4B_T2F_Quad* pOwn = self->getQuads();
    if (pQuads == pOwn) return;
    const ccV3F_C4B_T2F_Quad sCopy = *pQuads;
    self->updateQuad(const_cast<ccV3F_C4B_T2F_Quad*>(&sCopy), 0);
}

inline void updateQuad(CCTextureAtlas* self, lua_State* L, ccV3F_C4B_T2F_Quad* pQuad, unsigned int uIndex) {
    require(L, pQuad != nullptr, "updateQuad", "no quad");
    requireRange(L, uIndex, 1, self->getCapacity(), "updateQuad");
    self->updateQuad(pQuad, uIndex);
}

inline void insertQuad(CCTextureAtlas* self, lua_State* L, ccV3F_C4B_T2F_Quad* pQuad, unsigned int uIndex) {
    require(L, pQuad != nullptr, "insertQuad", "no quad");
    requireRange(L, uIndex, 0, self->getTotalQuads(), "insertQuad");
    requireRange(L, self->getTotalQuads(), 1, self->getCapacity(), "insertQuad");
    self->insertQuad(pQuad, uIndex);
}

inline void insertQuadFromIndex(CCTextureAtlas* self, lua_State* L, unsigned int uFrom, unsigned int uNew) {
    requireRange(L, uFrom, 1, self->getTotalQuads(), "insertQuadFromIndex");
    requireRange(L, uNew, 1, self->getTotalQuads(), "insertQuadFromIndex");
    self->insertQuadFromIndex(uFrom, uNew);
}

inline void removeQuadAtIndex(CCTextureAtlas* self, lua_State* L, unsigned int uIndex) {
    requireRange(L, uIndex, 1, self->getTotalQuads(), "removeQuadAtIndex");
    self->removeQuadAtIndex(uIndex);
}

inline void drawNumberOfQuads(CCTextureAtlas* self, lua_State* L, unsigned int uCount, unsigned int uStart) {
    requireRange(L, uStart, uCount, self->getCapacity(), "drawNumberOfQuads");
    self->drawNumberOfQuads(uCount, uStart);
}

inline void drawNumberOfQuads(CCTextureAtlas* self, lua_State* L, unsigned int uCount) {
    drawNumberOfQuads(self, L, uCount, 0);
}

inline void increaseTotalQuadsWith(CCTextureAtlas* self, lua_State* L, unsigned int uAmount) {
    requireRange(L, self->getTotalQuads(), uAmount, self->getCapacity(), "increaseTotalQuadsWith");
    self->increaseTotalQuadsWith(uAmount);
}

inline void moveQuadsFromIndex(CCTextureAtlas* self, lua_State* L, unsigned int uOld, unsigned int uAmount,
                               unsigned int uNew) {
    requireRange(L, uOld, uAmount, self->getTotalQuads(), "moveQuadsFromIndex");
    requireRange(L, uNew, uAmount, self->getTotalQuads(), "moveQuadsFromIndex");
    self->moveQuadsFromIndex(uOld, uAmount, uNew);
}

inline void moveQuadsFromIndex(CCTextureAtlas* self, lua_State* L, unsigned int uIndex, unsigned int uNew) {
    requireRange(L, uIndex, 0, self->getTotalQuads(), "moveQuadsFromIndex");
    requireRange(L, uNew, self->getTotalQuads() - uIndex, self->getCapacity(), "moveQuadsFromIndex");
    self->moveQuadsFromIndex(uIndex, uNew);
}

inline void fillWithEmptyQuadsFromIndex(CCTextureAtlas* self, lua_State* L, unsigned int uIndex, unsigned int uAmount) {
    requireRange(L, uIndex, uAmount, self->getCapacity(), "fillWithEmptyQuadsFromIndex");
    self->fillWithEmptyQuadsFromIndex(uIndex, uAmount);
}

// No target and no selector: the texture enters the cache and nothing is called back.
inline void addImageAsync(CCTextureCache* self, const char* pszPath) { self->addImageAsync(pszPath, nullptr, nullptr); }

}  // namespace rzbind

using namespace rzbind;

// getQuads: the atlas's own buffer, which goes with the atlas; the script's value dies
// with it.
#define TOLUA_DISABLE_tolua_EngineBinding_CCTextureAtlas_getQuads00
static int tolua_EngineBinding_CCTextureAtlas_getQuads00(lua_State* tolua_S) {
    return rz_tolua_inner_result<CCTextureAtlas>(
        tolua_S, "CCTextureAtlas", "getQuads", [](CCTextureAtlas* self) { return self->getQuads(); },
        "ccV3F_C4B_T2F_Quad");
}
