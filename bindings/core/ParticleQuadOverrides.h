// Particle quad, batch node and preset bindings: the quad system's own forms of
// the particle system's checked functions.
#pragma once

#include "core/ParticleSystemOverrides.h"
#include "particles/CCParticleExamples.h"
#include "particles/CCParticleSystemQuad.h"
#include "sprites/CCSpriteFrame.h"

inline void rz_CCParticleSystemQuad_updateQuadWithParticle(CCParticleSystemQuad* self, lua_State* L,
                                                           tCCParticle* pParticle, const CCPoint& newPosition) {
    requireParticle(L, pParticle, "updateQuadWithParticle");
    self->updateQuadWithParticle(pParticle, newPosition);
}

inline void rz_CCParticleSystemQuad_setBatchNode(CCParticleSystemQuad* self, lua_State* L, CCParticleBatchNode* pBatch) {
    requireOwnBatch(L, self, pBatch);
    self->setBatchNode(pBatch);
}
