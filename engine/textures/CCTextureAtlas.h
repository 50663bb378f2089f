// CCTextureAtlas: an array of textured quads sharing one texture, kept in main
// memory and in a GL vertex buffer, drawn a run at a time with one draw call.
// Main (GL) thread only.
#pragma once

#include "base/CCObject.h"
#include "gl/CCGL.h"
#include "textures/ccQuadTypes.h"

namespace e2d {

class CCTexture2D;

class CCTextureAtlas : public CCObject {
public:
    // Most quads an atlas holds: their vertices must be reachable by 16-bit indices.
    static constexpr unsigned int kMaxCapacity = 65536 / 4;

    CCTextureAtlas();
    // Frees the arrays, deletes the buffers and the vertex array object, releases the texture.
    ~CCTextureAtlas() override;

    // Autoreleased, or null when initialisation fails.
    static CCTextureAtlas* create(const char* file, unsigned int capacity);
    static CCTextureAtlas* createWithTexture(CCTexture2D* texture, unsigned int capacity);
    // The texture from the texture cache; false when there is none.
    bool initWithFile(const char* file, unsigned int capacity);
    // Arrays of capacity quads and their indices, the GL buffers; false when the
    // memory cannot be had or the capacity is beyond kMaxCapacity.
    bool initWithTexture(CCTexture2D* texture, unsigned int capacity);

    virtual unsigned int getTotalQuads() { return m_uTotalQuads; }
    virtual unsigned int getCapacity() { return m_uCapacity; }
    virtual CCTexture2D* getTexture() { return m_pTexture; }
    // Retains the new texture, then releases the old one.
    virtual void setTexture(CCTexture2D* texture);
    // The quad array (capacity quads); marks the atlas dirty, as the caller may write.
    virtual ccV3F_C4B_T2F_Quad* getQuads();
    // Replaces the array pointer (the atlas frees it later); nothing else.
    virtual void setQuads(ccV3F_C4B_T2F_Quad* quads) { m_pQuads = quads; }

    // Edits. An index or range outside the capacity (or the quads in use, where
    // the edit reads them) is reported and ignored.
    void updateQuad(ccV3F_C4B_T2F_Quad* quad, unsigned int index);
    void insertQuad(ccV3F_C4B_T2F_Quad* quad, unsigned int index);
    void insertQuadFromIndex(unsigned int fromIndex, unsigned int newIndex);
    void removeQuadAtIndex(unsigned int index);
    void removeQuadsAtIndex(unsigned int index, unsigned int amount);
    void removeAllQuads() { m_uTotalQuads = 0; }
    // Grows or shrinks the arrays and buffers; false (leaving an empty atlas) when
    // the memory cannot be had, false (unchanged) beyond kMaxCapacity.
    bool resizeCapacity(unsigned int newCapacity);
    void increaseTotalQuadsWith(unsigned int amount);
    void moveQuadsFromIndex(unsigned int oldIndex, unsigned int amount, unsigned int newIndex);
    // Moves the quads from index to the total so that they start at newIndex.
    void moveQuadsFromIndex(unsigned int index, unsigned int newIndex);
    void fillWithEmptyQuadsFromIndex(unsigned int index, unsigned int amount);

    // One glDrawElements of the quads [start, start + n); uploads them first when
    // dirty or beyond what the buffer holds.
    void drawQuads();
    void drawNumberOfQuads(unsigned int n);
    void drawNumberOfQuads(unsigned int n, unsigned int start);

    bool isDirty() const { return m_bDirty; }
    void setDirty(bool bDirty) { m_bDirty = bDirty; }
    // The index array (six per quad of capacity).
    const GLushort* getIndices() const { return m_pIndices; }
    // Whether this atlas draws through a vertex array object and a mapped buffer.
    bool usesVAO() const { return m_bUseVAO; }
    bool usesBufferMapping() const { return m_bUseMapBuffer; }

    // Restricts what new atlases use of the context (both allowed at start: then
    // whatever the context offers); the plain GLES 2.0 path otherwise.
    static void allowGLExtensions(bool vertexArrayObjects, bool bufferMapping);

private:
    void setupIndices();
    void setupGLObjects();
    void refreshBuffers();
    void uploadQuads(unsigned int count);
    void bindVertexLayout();
    // True (reported) unless [index, index + amount) lies within limit.
    static bool badRange(const char* where, unsigned int index, unsigned int amount, unsigned int limit);

    GLushort* m_pIndices;
    GLuint m_uVAOname;
    GLuint m_pBuffersVBO[2];
    bool m_bDirty;
    unsigned int m_uTotalQuads;
    unsigned int m_uCapacity;
    CCTexture2D* m_pTexture;
    ccV3F_C4B_T2F_Quad* m_pQuads;
    unsigned int m_uUploadedQuads;  // quads the vertex buffer holds since the last upload
    bool m_bUseVAO;
    bool m_bUseMapBuffer;
};

}  // namespace e2d
