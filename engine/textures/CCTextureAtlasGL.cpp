// CCTextureAtlas on GL: the vertex and index buffers, the vertex array object
// where the context has one, uploads through a mapped buffer or glBufferSubData,
// and the one draw call per run of quads.
#include <EGL/egl.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "gl/ccGLStateCache.h"
#include "platform/CCCommon.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureAtlas.h"

namespace e2d {

namespace {

// Read only by setupGLObjects, so a change through allowGLExtensions affects only atlases set up
// afterwards; each atlas keeps the choice it made.
bool s_bAllowVAO = true;
bool s_bAllowMapBuffer = true;

struct MapBufferProcs {
    PFNGLMAPBUFFEROESPROC map;
    PFNGLUNMAPBUFFEROESPROC unmap;
};

// The buffer-mapping entry points of the current context, or nulls.
MapBufferProcs mapBufferProcs() {
    MapBufferProcs procs = {nullptr, nullptr};
    if (ccGLHasExtension("GL_OES_mapbuffer")) {
        procs.map = reinterpret_cast<PFNGLMAPBUFFEROESPROC>(eglGetProcAddress("glMapBufferOES"));
        procs.unmap = reinterpret_cast<PFNGLUNMAPBUFFEROESPROC>(eglGetProcAddress("glUnmapBufferOES"));
    }
    // Both entry points or neither: a context that offers mapping without unmapping is treated as
    // offering none, so callers need test only map.
    if (procs.map == nullptr || procs.unmap == nullptr) procs = {nullptr, nullptr};
    return procs;
}

// Shared by every atlas and only ever overwritten with a found pair, so an atlas that chose
// mapping never sees it turn null.
MapBufferProcs s_mapProcs = {nullptr, nullptr};

// Bytes between consecutive interleaved vertices; the offsets in bindVertexLayout pick position,
// colour and texture coordinates inside each one.
constexpr GLsizei kStride = sizeof(ccV3F_C4B_T2F);

}  // namespace

void CCTextureAtlas::allowGLExtensions(bool vertexArrayObjects, bool bufferMapping) {
    s_bAllowVAO = vertexArrayObjects;
    s_bAllowMapBuffer = bufferMapping;
}

CCTextureAtlas::~CCTextureAtlas() {
    std::free(m_pQuads);
    std::free(m_pIndices);
    if (m_pBuffersVBO[0] != 0 || m_pBuffersVBO[1] != 0) glDeleteBuffers(2, m_pBuffersVBO);
    if (m_uVAOname != 0 && ccGLExtensions().deleteVertexArrays != nullptr) {
        ccGLExtensions().deleteVertexArrays(1, &m_uVAOname);
    }
    ccGLBindVAO(0);
    CC_SAFE_RELEASE(m_pTexture);
}

// Points the three attributes at whatever GL_ARRAY_BUFFER is bound: once into the vertex array
// object at setup, or before every draw without one.
void CCTextureAtlas::bindVertexLayout() {
    glVertexAttribPointer(kCCVertexAttrib_Position, 3, GL_FLOAT, GL_FALSE, kStride,
                          reinterpret_cast<GLvoid*>(offsetof(ccV3F_C4B_T2F, vertices)));
    glVertexAttribPointer(kCCVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, kStride,
                          reinterpret_cast<GLvoid*>(offsetof(ccV3F_C4B_T2F, colors)));
    glVertexAttribPointer(kCCVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, kStride,
                          reinterpret_cast<GLvoid*>(offsetof(ccV3F_C4B_T2F, texCoords)));
}

void CCTextureAtlas::setupGLObjects() {
    const CCGLExtensionProcs& ext = ccGLExtensions();
    // Both procedures must exist; with either missing, the atlas sets its attributes up on every
    // draw instead.
    m_bUseVAO = s_bAllowVAO && ext.genVertexArrays != nullptr && ext.bindVertexArray != nullptr;
    // The procedures stay loaded for atlases made earlier; each atlas keeps its choice.
    const MapBufferProcs procs = mapBufferProcs();
    if (procs.map != nullptr) s_mapProcs = procs;
    m_bUseMapBuffer = s_bAllowMapBuffer && procs.map != nullptr;
    static bool s_bReported = false;
    if (!s_bReported) {
        s_bReported = true;
        CCLog("CCTextureAtlas: %s, %s", m_bUseVAO ? "vertex array objects" : "no vertex array objects",
              m_bUseMapBuffer ? "mapped vertex buffers" : "vertex buffers by glBufferSubData");
    }

    // Sized for the whole capacity: at kMaxCapacity of 16384 quads the index buffer takes 16384 *
    // 6 * 2 = 196608 bytes.
    const GLsizeiptr nQuadBytes = static_cast<GLsizeiptr>(m_uCapacity * sizeof(ccV3F_C4B_T2F_Quad));
    const GLsizeiptr nIndexBytes = static_cast<GLsizeiptr>(m_uCapacity * 6 * sizeof(GLushort));
    if (m_bUseVAO) {
        ext.genVertexArrays(1, &m_uVAOname);
        ccGLBindVAO(m_uVAOname);
    }
    glGenBuffers(2, m_pBuffersVBO);
    glBindBuffer(GL_ARRAY_BUFFER, m_pBuffersVBO[0]);
    glBufferData(GL_ARRAY_BUFFER, nQuadBytes, m_pQuads, GL_DYNAMIC_DRAW);
    if (m_bUseVAO) {
        glEnableVertexAttribArray(kCCVertexAttrib_Position);
        glEnableVertexAttribArray(kCCVertexAttrib_Color);
        glEnableVertexAttribArray(kCCVertexAttrib_TexCoords);
        bindVertexLayout();
    }
    // Bound while the vertex array object is still bound, so the object records this index buffer
    // for its later draws.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_pBuffersVBO[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, nIndexBytes, m_pIndices, GL_STATIC_DRAW);
    // The vertex array object is unbound before the index buffer, since unbinding
    // GL_ELEMENT_ARRAY_BUFFER while it is bound would erase the binding it just recorded.
    if (m_bUseVAO) ccGLBindVAO(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    m_uUploadedQuads = m_uCapacity;
}

void CCTextureAtlas::refreshBuffers() {
    if (m_pBuffersVBO[0] == 0) return;
    // Unbinds any vertex array object first, so rebinding the index buffer below cannot change
    // what one has recorded.
    ccGLBindVAO(0);
    glBindBuffer(GL_ARRAY_BUFFER, m_pBuffersVBO[0]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_uCapacity * sizeof(ccV3F_C4B_T2F_Quad)), m_pQuads,
                 GL_DYNAMIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_pBuffersVBO[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_uCapacity * 6 * sizeof(GLushort)), m_pIndices,
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    m_uUploadedQuads = m_uCapacity;
}

// Orphans the vertex buffer at count quads and copies the first count quads in.
void CCTextureAtlas::uploadQuads(unsigned int count) {
    const GLsizeiptr nBytes = static_cast<GLsizeiptr>(count * sizeof(ccV3F_C4B_T2F_Quad));
    glBindBuffer(GL_ARRAY_BUFFER, m_pBuffersVBO[0]);
    // A null source reallocates the storage at exactly count quads, so the driver need not wait on
    // draws reading the old contents; the buffer name, which a vertex array object refers to,
    // stays the same.
    glBufferData(GL_ARRAY_BUFFER, nBytes, nullptr, GL_DYNAMIC_DRAW);
    // Mapping may yield null; the copy then falls back to glBufferSubData into the freshly sized
    // storage.
    void* pMapped = m_bUseMapBuffer ? s_mapProcs.map(GL_ARRAY_BUFFER, GL_WRITE_ONLY_OES) : nullptr;
    if (pMapped != nullptr) {
        std::memcpy(pMapped, m_pQuads, static_cast<size_t>(nBytes));
        s_mapProcs.unmap(GL_ARRAY_BUFFER);
    } else {
        glBufferSubData(GL_ARRAY_BUFFER, 0, nBytes, m_pQuads);
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    m_uUploadedQuads = count;
    m_bDirty = false;
}

void CCTextureAtlas::drawQuads() { drawNumberOfQuads(m_uTotalQuads, 0); }

void CCTextureAtlas::drawNumberOfQuads(unsigned int n) { drawNumberOfQuads(n, 0); }

void CCTextureAtlas::drawNumberOfQuads(unsigned int n, unsigned int start) {
    // An empty draw returns before the range check, so an n of zero is never reported.
    if (n == 0) return;
    // Checked against the capacity, not the total, so quads past the total can be drawn with
    // whatever they hold.
    if (m_pTexture == nullptr || m_pQuads == nullptr ||
        badRange("CCTextureAtlas::drawNumberOfQuads", start, n, m_uCapacity)) {
        return;
    }
    ccGLBindTexture2D(m_pTexture->getName());
    // The upload always starts at quad 0: with start 5, n 10 and 8 quads in the buffer, 15 quads
    // are uploaded.
    if (m_bDirty || start + n > m_uUploadedQuads) uploadQuads(start + n);

    // Byte offset of the first index in the bound index buffer: start 5 gives 5 * 6 * 2 = 60.
    const GLvoid* pFirstIndex = reinterpret_cast<GLvoid*>(static_cast<size_t>(start) * 6 * sizeof(GLushort));
    if (m_bUseVAO) {
        ccGLBindVAO(m_uVAOname);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(n * 6), GL_UNSIGNED_SHORT, pFirstIndex);
    } else {
        // Without a vertex array object the attribute pointers are set again on each draw, as
        // other draws may have changed them.
        ccGLEnableVertexAttribs(kCCVertexAttribFlag_PosColorTex);
        glBindBuffer(GL_ARRAY_BUFFER, m_pBuffersVBO[0]);
        bindVertexLayout();
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_pBuffersVBO[1]);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(n * 6), GL_UNSIGNED_SHORT, pFirstIndex);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }
    CC_INCREMENT_GL_DRAWS(1);
}

}  // namespace e2d
