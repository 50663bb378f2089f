// CCParticleSystemQuad: the particle system that draws each live particle as a
// textured, coloured, optionally rotated square, all in one draw call, or writes
// its quads into a particle batch node's atlas. Main (GL) thread only.
#pragma once

#include "gl/CCGL.h"
#include "particles/CCParticleSystem.h"
#include "textures/ccQuadTypes.h"

namespace e2d {

class CCSpriteFrame;

class CCParticleSystemQuad : public CCParticleSystem {
public:
    // Most particles a quad system draws: their vertices must be reachable by 16-bit indices.
    static constexpr unsigned int kMaxQuads = 65536 / 4;

    CCParticleSystemQuad();
    // Frees the quads and indices and deletes the GL objects (when not batched).
    ~CCParticleSystemQuad() override;

    // Autoreleased, or null.
    static CCParticleSystemQuad* create();
    static CCParticleSystemQuad* create(const char* plistFile);
    static CCParticleSystemQuad* createWithTotalParticles(unsigned int numberOfParticles);

    // At most kMaxQuads; a batched system cannot grow beyond its range.
    bool initWithTotalParticles(unsigned int numberOfParticles) override;
    // Sets the texture (unless it has the current one's GL name) and the texture
    // coordinates of every quad from rect (points). A null texture is ignored.
    void setTextureWithRect(CCTexture2D* texture, const CCRect& rect);
    // The whole texture.
    void setTexture(CCTexture2D* texture) override;
    // The frame's texture; its rectangle is not applied.
    void setDisplayFrame(CCSpriteFrame* spriteFrame);
    // Grows the arrays when needed (live particles are lost), then resets.
    // Refused while batched when it would grow the system's range.
    void setTotalParticles(unsigned int n) override;
    void setBatchNode(CCParticleBatchNode* batchNode) override;
    void updateQuadWithParticle(tCCParticle* particle, const CCPoint& newPosition) override;
    // Uploads the whole quad array.
    void postStep() override;
    void draw() override;

    ccV3F_C4B_T2F_Quad* getQuads() { return m_pQuads; }
    const GLushort* getIndices() const { return m_pIndices; }

private:
    bool allocMemory();
    void freeMemory();
    void initIndices();
    void initTexCoordsWithRect(const CCRect& rect);
    void setupVBOandVAO();
    void deleteGLObjects();
    void resizeWithinBatch(unsigned int n);
    // The quads of this system: its own, or its range of the batch node's atlas.
    ccV3F_C4B_T2F_Quad* quadRange();

    ccV3F_C4B_T2F_Quad* m_pQuads;  // owned, total particles of them; null while batched
    GLushort* m_pIndices;          // owned, 6 per quad
    GLuint m_uVAOname;
    GLuint m_pBuffersVBO[2];  // vertices, indices
};

}  // namespace e2d
