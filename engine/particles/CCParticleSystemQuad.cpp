// CCParticleSystemQuad: quad and index arrays, the GL buffers, texture
// coordinates, one quad per live particle, and the draw call.
#include "particles/CCParticleSystemQuad.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "director/CCDirector.h"
#include "gl/CCGLProgram.h"
#include "gl/CCShaderCache.h"
#include "gl/ccGLStateCache.h"
#include "particles/CCParticleBatchNode.h"
#include "platform/CCCommon.h"
#include "sprites/CCSpriteFrame.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureAtlas.h"

namespace e2d {

namespace {

// One vertex per stride, so position, colour and texture coordinates interleave within each
// ccV3F_C4B_T2F.
constexpr GLsizei kStride = sizeof(ccV3F_C4B_T2F);

// A colour channel as a byte; values outside 0..1 are clamped.
GLubyte channelByte(float value) {
    // The negated comparison also sends NaN to 0. Values in between are truncated: 0.5 becomes
    // 127.
    if (!(value > 0)) return 0;
    if (value >= 1) return 255;
    return static_cast<GLubyte>(value * 255);
}

// The offsets are relative to whichever GL_ARRAY_BUFFER is bound, so the quad buffer must be bound
// first, as setupVBOandVAO and draw both do. The colour bytes are normalised, so 0..255 reach the
// shader as 0..1.
void bindQuadLayout() {
    glVertexAttribPointer(kCCVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, kStride,
                          reinterpret_cast<GLvoid*>(offsetof(ccV3F_C4B_T2F, vertices)));
    glVertexAttribPointer(kCCVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, kStride,
                          reinterpret_cast<GLvoid*>(offsetof(ccV3F_C4B_T2F, colors)));
    glVertexAttribPointer(kCCVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, kStride,
                          reinterpret_cast<GLvoid*>(offsetof(ccV3F_C4B_T2F, texCoords)));
}

// A vertex array object is used only when both entry points exist; without one, draw binds the
// layout again on every call.
bool hasVAO() { return ccGLExtensions().genVertexArrays != nullptr && ccGLExtensions().bindVertexArray != nullptr; }

}  // namespace

// {=== Construction

CCParticleSystemQuad::CCParticleSystemQuad()
    : m_pQuads(nullptr), m_pIndices(nullptr), m_uVAOname(0), m_pBuffersVBO{0, 0} {}

// A batched system has no quads or GL objects of its own, because setBatchNode freed them when it
// joined, so there is nothing to free.
CCParticleSystemQuad::~CCParticleSystemQuad() {
    if (m_pBatchNode == nullptr) {
        freeMemory();
        deleteGLObjects();
    }
}

// Each create returns an autoreleased object on success; on failure it deletes the object and
// returns null.
CCParticleSystemQuad* CCParticleSystemQuad::create() {
    CCParticleSystemQuad* pRet = new CCParticleSystemQuad();
    if (pRet->init()) {
        pRet->autorelease();
        return pRet;
    }
    delete pRet;
    return nullptr;
}

CCParticleSystemQuad* CCParticleSystemQuad::create(const char* plistFile) {
    CCParticleSystemQuad* pRet = new CCParticleSystemQuad();
    if (pRet->initWithFile(plistFile)) {
        pRet->autorelease();
        return pRet;
    }
    delete pRet;
    return nullptr;
}

CCParticleSystemQuad* CCParticleSystemQuad::createWithTotalParticles(unsigned int numberOfParticles) {
    CCParticleSystemQuad* pRet = new CCParticleSystemQuad();
    if (pRet->initWithTotalParticles(numberOfParticles)) {
        pRet->autorelease();
        return pRet;
    }
    delete pRet;
    return nullptr;
}

bool CCParticleSystemQuad::initWithTotalParticles(unsigned int numberOfParticles) {
    // The limit is checked before anything is allocated.
    if (numberOfParticles > kMaxQuads) {
        CCLog("CCParticleSystemQuad: %u particles asked for, at most %u", numberOfParticles, kMaxQuads);
        return false;
    }
    // A batched system may only shrink or keep its size within its range of the batch atlas.
    if (m_pBatchNode != nullptr) {
        // The quads are the batch node's: the system keeps within its range there.
        if (numberOfParticles > m_uTotalParticles) {
            CCLog("CCParticleSystemQuad: a batched system cannot grow from %u to %u particles", m_uTotalParticles,
                  numberOfParticles);
            return false;
        }
        if (numberOfParticles != m_uTotalParticles) resizeWithinBatch(numberOfParticles);
        return CCParticleSystem::initWithTotalParticles(numberOfParticles);
    }
    // The order matters: the base call sets m_uAllocatedParticles, which sizes the quads and
    // indices, and the GL buffers are then filled from those arrays.
    if (!CCParticleSystem::initWithTotalParticles(numberOfParticles)) return false;
    if (!allocMemory()) return false;
    initIndices();
    setupVBOandVAO();
    setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor));
    return true;
}

// {=== Memory and GL objects

void CCParticleSystemQuad::freeMemory() {
    // Freeing and then nulling the pointers makes repeated calls harmless.
    std::free(m_pQuads);
    std::free(m_pIndices);
    m_pQuads = nullptr;
    m_pIndices = nullptr;
}

// The quads and indices match the particle records, not the current total: a
// total may go back up to the records' number without a new allocation.
bool CCParticleSystemQuad::allocMemory() {
    freeMemory();
    // At least one quad is allocated even for zero particles, so both pointers are non-null on
    // success; calloc zero-fills every quad.
    const size_t n = m_uAllocatedParticles ? m_uAllocatedParticles : 1;
    m_pQuads = static_cast<ccV3F_C4B_T2F_Quad*>(std::calloc(n, sizeof(ccV3F_C4B_T2F_Quad)));
    m_pIndices = static_cast<GLushort*>(std::calloc(n * 6, sizeof(GLushort)));
    if (m_pQuads == nullptr || m_pIndices == nullptr) {
        CCLog("CCParticleSystemQuad: no memory for %u quads", m_uAllocatedParticles);
        freeMemory();
        return false;
    }
    return true;
}

// Each quad has four vertices (bl, br, tl, tr as 0..3) and two triangles, 0-1-2 and 3-2-1. For
// quad 2 the vertices are 8..11 and the indices are 8, 9, 10, 11, 10, 9.
void CCParticleSystemQuad::initIndices() {
    if (m_pIndices == nullptr) return;
    for (unsigned int i = 0; i < m_uAllocatedParticles; ++i) {
        const unsigned int i6 = i * 6;
        const GLushort i4 = static_cast<GLushort>(i * 4);
        m_pIndices[i6 + 0] = i4;
        m_pIndices[i6 + 1] = static_cast<GLushort>(i4 + 1);
        m_pIndices[i6 + 2] = static_cast<GLushort>(i4 + 2);
        m_pIndices[i6 + 3] = static_cast<GLushort>(i4 + 3);
        m_pIndices[i6 + 4] = static_cast<GLushort>(i4 + 2);
        m_pIndices[i6 + 5] = static_cast<GLushort>(i4 + 1);
    }
}

// Both buffers are deleted in a single call when either is set; the vertex array object is unbound
// before it is deleted.
void CCParticleSystemQuad::deleteGLObjects() {
    if (m_pBuffersVBO[0] != 0 || m_pBuffersVBO[1] != 0) glDeleteBuffers(2, m_pBuffersVBO);
    m_pBuffersVBO[0] = m_pBuffersVBO[1] = 0;
    ccGLBindVAO(0);
    if (m_uVAOname != 0 && ccGLExtensions().deleteVertexArrays != nullptr) {
        ccGLExtensions().deleteVertexArrays(1, &m_uVAOname);
    }
    m_uVAOname = 0;
}

void CCParticleSystemQuad::setupVBOandVAO() {
    // Deleting first means that calling this again, for example after growing, does not leave the
    // old buffers behind.
    deleteGLObjects();
    const bool bVAO = hasVAO();
    if (bVAO) {
        ccGLExtensions().genVertexArrays(1, &m_uVAOname);
        // Bound before the buffers, so the attribute layout and the element buffer binding are
        // recorded in the vertex array object.
        ccGLBindVAO(m_uVAOname);
    }
    glGenBuffers(2, m_pBuffersVBO);
    glBindBuffer(GL_ARRAY_BUFFER, m_pBuffersVBO[0]);
    // Sized by the allocated records rather than the current total, so a total may rise back up to
    // that number without a new buffer.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(ccV3F_C4B_T2F_Quad) * m_uAllocatedParticles),
                 m_pQuads, GL_DYNAMIC_DRAW);
    if (bVAO) {
        glEnableVertexAttribArray(kCCVertexAttrib_Position);
        glEnableVertexAttribArray(kCCVertexAttrib_Color);
        glEnableVertexAttribArray(kCCVertexAttrib_TexCoords);
        bindQuadLayout();
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_pBuffersVBO[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(GLushort) * 6 * m_uAllocatedParticles),
                 m_pIndices, GL_STATIC_DRAW);
    // The vertex array object is unbound before the element buffer, so that unbinding the element
    // buffer does not clear the binding recorded in it.
    if (bVAO) ccGLBindVAO(0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// {=== Texture

ccV3F_C4B_T2F_Quad* CCParticleSystemQuad::quadRange() {
    // Alone, the system uses its own array; batched, it uses its slice of the atlas starting at
    // m_uAtlasIndex. Index 100 with a total of 50 in a 120-quad atlas would pass the capacity, so
    // the result is null.
    if (m_pBatchNode == nullptr) return m_pQuads;
    CCTextureAtlas* pAtlas = m_pBatchNode->getTextureAtlas();
    if (pAtlas == nullptr || m_uAtlasIndex + m_uTotalParticles > pAtlas->getCapacity()) return nullptr;
    return pAtlas->getQuads() + m_uAtlasIndex;
}

void CCParticleSystemQuad::initTexCoordsWithRect(const CCRect& rect) {
    // The rect is in points; scaling by the content factor and dividing by the texture's pixel
    // size gives 0..1. Example: a 32x32 rect at factor 2 on a 64-pixel texture gives right = 1 and
    // top = 1.
    const float s = CCDirector::sharedDirector()->getContentScaleFactor();
    const float x = rect.origin.x * s, y = rect.origin.y * s;
    const float w = rect.size.width * s, h = rect.size.height * s;
    float wide = rect.size.width, high = rect.size.height;
    if (m_pTexture) {
        wide = static_cast<float>(m_pTexture->getPixelsWide());
        high = static_cast<float>(m_pTexture->getPixelsHigh());
    }
    const float left = x / wide, bottom = y / high;
    const float right = w / wide + left, top = h / high + bottom;
    ccV3F_C4B_T2F_Quad* pQuads = quadRange();
    if (pQuads == nullptr) return;
    // Alone, every quad of the records: the total may go back up without new quads.
    const unsigned int nQuads = m_pBatchNode ? m_uTotalParticles : m_uAllocatedParticles;
    for (unsigned int i = 0; i < nQuads; ++i) {
        // The bottom vertices take t = top, the larger value, and the top vertices take t =
        // bottom.
        pQuads[i].bl.texCoords = {left, top};
        pQuads[i].br.texCoords = {right, top};
        pQuads[i].tl.texCoords = {left, bottom};
        pQuads[i].tr.texCoords = {right, bottom};
    }
}

void CCParticleSystemQuad::setTextureWithRect(CCTexture2D* texture, const CCRect& rect) {
    if (texture == nullptr) return;
    // The base setTexture, which retains the new texture and updates the blend function, runs only
    // when the GL name differs; the coordinates are recomputed in every case.
    if (m_pTexture == nullptr || m_pTexture->getName() != texture->getName()) CCParticleSystem::setTexture(texture);
    initTexCoordsWithRect(rect);
}

void CCParticleSystemQuad::setTexture(CCTexture2D* texture) {
    if (texture == nullptr) return;
    const CCSize size = texture->getContentSize();
    // Routing through setTextureWithRect with the whole texture means every texture change also
    // rewrites the texture coordinates.
    setTextureWithRect(texture, CCRect(0, 0, size.width, size.height));
}

// Only the frame's texture is used, not its rect, and a texture with the same GL name is ignored.
void CCParticleSystemQuad::setDisplayFrame(CCSpriteFrame* spriteFrame) {
    if (spriteFrame == nullptr || spriteFrame->getTexture() == nullptr) return;
    CCTexture2D* pTexture = spriteFrame->getTexture();
    if (m_pTexture == nullptr || pTexture->getName() != m_pTexture->getName()) setTexture(pTexture);
}

// {=== Per-frame quads

void CCParticleSystemQuad::updateQuadWithParticle(tCCParticle* particle, const CCPoint& newPosition) {
    if (particle == nullptr) return;
    ccV3F_C4B_T2F_Quad* pQuad = nullptr;
    // Batched, the quad is found by the particle's own atlasIndex within the slice; alone, it is
    // the quad at m_uParticleIdx, whatever the particle's atlasIndex holds.
    if (m_pBatchNode) {
        ccV3F_C4B_T2F_Quad* pRange = quadRange();
        if (pRange == nullptr || particle->atlasIndex >= m_uTotalParticles) return;
        pQuad = pRange + particle->atlasIndex;
    } else {
        if (m_pQuads == nullptr || m_uParticleIdx >= m_uTotalParticles) return;
        pQuad = m_pQuads + m_uParticleIdx;
    }

    const ccColor4F& c = particle->color;
    const float a = c.a;
    // With opacity-modified colours, RGB is scaled by alpha: (1, 0.5, 0, 0.5) becomes the bytes
    // (127, 63, 0, 127).
    const float k = m_bOpacityModifyRGB ? a : 1.0f;
    const ccColor4B colour = {channelByte(c.r * k), channelByte(c.g * k), channelByte(c.b * k), channelByte(a)};
    pQuad->bl.colors = pQuad->br.colors = pQuad->tl.colors = pQuad->tr.colors = colour;

    const float x = newPosition.x, y = newPosition.y;
    const float half = particle->size * 0.5f;
    // An unrotated particle skips the trigonometry.
    if (particle->rotation != 0) {
        // The factor turns the rotation's degrees into the radians that std::cos and std::sin
        // take; the negated sine makes a positive rotation turn clockwise.
        const float cr = std::cos(particle->rotation * 0.017453292f);
        const float sr = std::sin(particle->rotation * -0.017453292f);
        // At rotation 0 the formulas reduce to the corners of the unrotated branch; at 90 degrees,
        // bl moves to (x - half, y + half).
        const float m = half * sr, f = half * cr;
        pQuad->bl.vertices.x = x + (m - f);
        pQuad->bl.vertices.y = y + (-m - f);
        pQuad->br.vertices.x = x + (f + m);
        pQuad->br.vertices.y = y + (m - f);
        pQuad->tl.vertices.x = x + (-m - f);
        pQuad->tl.vertices.y = y + (f - m);
        pQuad->tr.vertices.x = x + (f - m);
        pQuad->tr.vertices.y = y + (f + m);
    } else {
        pQuad->bl.vertices.x = x - half;
        pQuad->bl.vertices.y = y - half;
        pQuad->br.vertices.x = x + half;
        pQuad->br.vertices.y = y - half;
        pQuad->tl.vertices.x = x - half;
        pQuad->tl.vertices.y = y + half;
        pQuad->tr.vertices.x = x + half;
        pQuad->tr.vertices.y = y + half;
    }
}

void CCParticleSystemQuad::postStep() {
    // A batched system has no quad array or buffer of its own, so nothing is uploaded. Only the
    // first m_uTotalParticles quads are sent.
    if (m_pBuffersVBO[0] == 0 || m_pQuads == nullptr) return;
    glBindBuffer(GL_ARRAY_BUFFER, m_pBuffersVBO[0]);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(sizeof(ccV3F_C4B_T2F_Quad) * m_uTotalParticles),
                    m_pQuads);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void CCParticleSystemQuad::draw() {
    // A batched system is drawn by its batch node. m_uParticleIdx serves as the number of quads to
    // draw, so zero live particles draws nothing.
    if (m_pTexture == nullptr || m_pBatchNode != nullptr || m_pBuffersVBO[0] == 0 || m_uParticleIdx == 0 ||
        m_pShaderProgram == nullptr) {
        return;
    }
    ccGLEnable(static_cast<ccGLServerState>(m_eGLServerState));
    m_pShaderProgram->use();
    m_pShaderProgram->setUniformsForBuiltins();
    ccGLBindTexture2D(m_pTexture->getName());
    ccGLBlendFunc(m_tBlendFunc.src, m_tBlendFunc.dst);
    // Six indices per quad: 10 live particles give 60 indices.
    const GLsizei nIndices = static_cast<GLsizei>(m_uParticleIdx * 6);
    // The vertex array object replays the recorded bindings; without it, the buffers and layout
    // are bound again and unbound afterwards.
    if (m_uVAOname != 0) {
        ccGLBindVAO(m_uVAOname);
        glDrawElements(GL_TRIANGLES, nIndices, GL_UNSIGNED_SHORT, nullptr);
    } else {
        ccGLEnableVertexAttribs(kCCVertexAttribFlag_PosColorTex);
        glBindBuffer(GL_ARRAY_BUFFER, m_pBuffersVBO[0]);
        bindQuadLayout();
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_pBuffersVBO[1]);
        glDrawElements(GL_TRIANGLES, nIndices, GL_UNSIGNED_SHORT, nullptr);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }
    CC_INCREMENT_GL_DRAWS(1);
}

// {=== Size and batching

void CCParticleSystemQuad::setTotalParticles(unsigned int n) {
    // Only growth beyond the allocated records reallocates. Each realloc result is kept when it is
    // non-null, so every pointer stays valid even when a later realloc fails.
    if (n > m_uAllocatedParticles) {
        if (m_pBatchNode != nullptr) {
            // Growing would write over the neighbours' ranges in the batch atlas.
            CCLog("CCParticleSystemQuad: a batched system cannot grow from %u to %u particles", m_uAllocatedParticles, n);
            return;
        }
        if (n > kMaxQuads) {
            CCLog("CCParticleSystemQuad: %u particles asked for, at most %u", n, kMaxQuads);
            return;
        }
        void* pParticles = std::realloc(m_pParticles, sizeof(tCCParticle) * n);
        if (pParticles) m_pParticles = static_cast<tCCParticle*>(pParticles);
        void* pQuads = std::realloc(m_pQuads, sizeof(ccV3F_C4B_T2F_Quad) * n);
        if (pQuads) m_pQuads = static_cast<ccV3F_C4B_T2F_Quad*>(pQuads);
        void* pIndices = std::realloc(m_pIndices, sizeof(GLushort) * 6 * n);
        if (pIndices) m_pIndices = static_cast<GLushort*>(pIndices);
        if (!pParticles || !pQuads || !pIndices) {
            CCLog("CCParticleSystemQuad: no memory to grow to %u particles", n);
            return;
        }
        // Every record, quad and index is reset, so all live particles are lost.
        for (unsigned int i = 0; i < n; ++i) m_pParticles[i] = tCCParticle();
        std::memset(m_pQuads, 0, sizeof(ccV3F_C4B_T2F_Quad) * n);
        std::memset(m_pIndices, 0, sizeof(GLushort) * 6 * n);
        m_uParticleCount = 0;
        m_uAllocatedParticles = m_uTotalParticles = n;
        initIndices();
        setupVBOandVAO();
        // Reapplying the texture writes coordinates into every allocated quad, the new ones
        // included.
        if (m_pTexture) setTexture(m_pTexture);  // texture coordinates of the new quads
    } else if (m_pBatchNode != nullptr && n != m_uTotalParticles) {
        resizeWithinBatch(n);
    } else {
        m_uTotalParticles = n;
    }
    // Every resize that gets this far restarts emission; the paths that log and return leave the
    // system untouched.
    resetSystem();
}

void CCParticleSystemQuad::resizeWithinBatch(unsigned int n) {
    // The batch node sizes each child's range of its atlas by the child's total:
    // leave the batch and enter it again, so that the ranges stay packed.
    CCParticleBatchNode* pBatch = m_pBatchNode;
    // The z order and tag are saved so the re-added child keeps them.
    const int nZ = getZOrder(), nTag = getTag();
    // The extra reference keeps the system alive between its removal and the re-add.
    retain();
    pBatch->removeChild(this, false);
    m_uTotalParticles = n;
    m_uParticleCount = 0;  // live particles are lost, as with any new total
    pBatch->addChild(this, nZ, nTag);
    release();
}

void CCParticleSystemQuad::setBatchNode(CCParticleBatchNode* batchNode) {
    // Three cases follow: leaving a batch rebuilds the system's own quads and buffers; joining a
    // batch from standing alone copies the quads into the atlas and frees them; moving from one
    // batch to another only updates the base pointer.
    if (m_pBatchNode == batchNode) return;
    CCParticleBatchNode* pOld = m_pBatchNode;
    CCParticleSystem::setBatchNode(batchNode);
    if (batchNode == nullptr) {
        allocMemory();
        initIndices();
        if (pOld && pOld->getTexture()) {
            // Forces the texture coordinates of the new quads.
            CCTexture2D* pTexture = pOld->getTexture();
            const CCSize size = pTexture->getContentSize();
            CCParticleSystem::setTexture(pTexture);
            initTexCoordsWithRect(CCRect(0, 0, size.width, size.height));
        }
        // The buffers are built after the texture coordinates are written, so the upload includes
        // them.
        setupVBOandVAO();
    } else if (pOld == nullptr) {
        CCTextureAtlas* pAtlas = batchNode->getTextureAtlas();
        // The copy happens only when the system's range fits within the atlas capacity; its own
        // memory and buffers are freed either way.
        if (m_pQuads && pAtlas && m_uAtlasIndex + m_uTotalParticles <= pAtlas->getCapacity()) {
            std::memcpy(pAtlas->getQuads() + m_uAtlasIndex, m_pQuads, sizeof(ccV3F_C4B_T2F_Quad) * m_uTotalParticles);
        }
        freeMemory();
        deleteGLObjects();
    }
}

}  // namespace e2d
