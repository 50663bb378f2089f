// Particle system bindings: a particle record cannot be made from a script, so
// the nil that reaches initParticle and updateQuadWithParticle is refused; and a
// system joins a batch node only as its child (the batch node gives it a range).
#pragma once

#include "BindingChecks.h"
#include "particles/CCParticleBatchNode.h"
#include "particles/CCParticleSystem.h"
#include "textures/CCTexture2D.h"

using namespace e2d;

namespace rzbind {

inline void requireParticle(lua_State* L, const tCCParticle* pParticle, const char* pszFunction) {
    require(L, pParticle != nullptr, pszFunction, "a particle record is needed (nil given)");
}

// A batch node other than nil must be the system's parent.
inline void requireOwnBatch(lua_State* L, CCNode* self, CCParticleBatchNode* pBatch) {
    require(L, pBatch == nullptr || self->getParent() == pBatch, "setBatchNode",
            "the system is not a child of that batch node (add it with addChild)");
}

}  // namespace rzbind

using namespace rzbind;

inline void rz_CCParticleSystem_initParticle(CCParticleSystem* self, lua_State* L, tCCParticle* pParticle) {
    requireParticle(L, pParticle, "initParticle");
    self->initParticle(pParticle);
}

inline void rz_CCParticleSystem_updateQuadWithParticle(CCParticleSystem* self, lua_State* L, tCCParticle* pParticle,
                                                       const CCPoint& newPosition) {
    requireParticle(L, pParticle, "updateQuadWithParticle");
    self->updateQuadWithParticle(pParticle, newPosition);
}

inline void rz_CCParticleSystem_setBatchNode(CCParticleSystem* self, lua_State* L, CCParticleBatchNode* pBatch) {
    requireOwnBatch(L, self, pBatch);
    self->setBatchNode(pBatch);
}
