// CCTextureAtlas: creation, the quad edits (block moves in the one array) and
// resizing. The GL side is in CCTextureAtlasGL.cpp.
#include "textures/CCTextureAtlas.h"

#include <cstdlib>
#include <cstring>

#include "base/ccMisuse.h"
#include "platform/CCCommon.h"
#include "script/CCScriptSupport.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"

namespace e2d {

namespace {
constexpr size_t kQuadSize = sizeof(ccV3F_C4B_T2F_Quad);
// Each quad's four vertices are drawn as two triangles, hence six indices.
constexpr size_t kIndicesPerQuad = 6;

// The quads a script was given (getQuads) lay in the buffer a resize moves or frees:
// their values die with it, whether or not the block kept its address.
void forgetScriptParts(CCObject* pAtlas) {
    // An atlas never handed to a script has no parts to forget.
    if (pAtlas->m_nLuaID == 0) return;
    if (CCScriptEngineProtocol* pEngine = CCScriptEngineManager::sharedManager()->getScriptEngine()) {
        pEngine->removeScriptObjectParts(pAtlas);
    }
}
}  // namespace

// ===== creation =====

CCTextureAtlas::CCTextureAtlas()
    : m_pIndices(nullptr),
      m_uVAOname(0),
      m_pBuffersVBO{0, 0},
      m_bDirty(false),
      m_uTotalQuads(0),
      m_uCapacity(0),
      m_pTexture(nullptr),
      m_pQuads(nullptr),
      m_uUploadedQuads(0),
      m_bUseVAO(false),
      m_bUseMapBuffer(false) {}

// On success the caller gets an autoreleased atlas. On failure the half-built one is released and
// null returned.
CCTextureAtlas* CCTextureAtlas::create(const char* file, unsigned int capacity) {
    CCTextureAtlas* pAtlas = new CCTextureAtlas();
    if (pAtlas->initWithFile(file, capacity)) {
        pAtlas->autorelease();
        return pAtlas;
    }
    pAtlas->release();
    return nullptr;
}

CCTextureAtlas* CCTextureAtlas::createWithTexture(CCTexture2D* texture, unsigned int capacity) {
    CCTextureAtlas* pAtlas = new CCTextureAtlas();
    if (pAtlas->initWithTexture(texture, capacity)) {
        pAtlas->autorelease();
        return pAtlas;
    }
    pAtlas->release();
    return nullptr;
}

bool CCTextureAtlas::initWithFile(const char* file, unsigned int capacity) {
    // The texture comes from the shared cache, so atlases made from the same file share one
    // texture.
    CCTexture2D* pTexture = CCTextureCache::sharedTextureCache()->addImage(file);
    if (pTexture == nullptr) {
        CCLog("CCTextureAtlas: [%s] no texture", file != nullptr ? file : "");
        return false;
    }
    return initWithTexture(pTexture, capacity);
}

bool CCTextureAtlas::initWithTexture(CCTexture2D* texture, unsigned int capacity) {
    // Capacities above kMaxCapacity are refused before anything is allocated or retained.
    if (capacity > kMaxCapacity) {
        CCLog("CCTextureAtlas: capacity %u is beyond %u quads", capacity, kMaxCapacity);
        return false;
    }
    m_uTotalQuads = 0;
    m_uCapacity = capacity;
    CC_SAFE_RETAIN(texture);
    m_pTexture = texture;
    // At least one element is allocated, so a zero capacity still yields non-null blocks. calloc
    // zeroes them, so unused quads start empty.
    m_pQuads = static_cast<ccV3F_C4B_T2F_Quad*>(std::calloc(capacity > 0 ? capacity : 1, kQuadSize));
    m_pIndices = static_cast<GLushort*>(std::calloc(capacity > 0 ? capacity * kIndicesPerQuad : 1, sizeof(GLushort)));
    // If either allocation fails, both blocks and the texture are let go and the atlas is left
    // with no storage.
    if (m_pQuads == nullptr || m_pIndices == nullptr) {
        std::free(m_pQuads);
        std::free(m_pIndices);
        m_pQuads = nullptr;
        m_pIndices = nullptr;
        CC_SAFE_RELEASE_NULL(m_pTexture);
        m_uCapacity = 0;
        return false;
    }
    setupIndices();
    setupGLObjects();
    // Marked dirty like every quad edit below.
    m_bDirty = true;
    return true;
}

void CCTextureAtlas::setTexture(CCTexture2D* texture) {
    // Retaining before releasing keeps the texture alive when the same one is set again.
    CC_SAFE_RETAIN(texture);
    CC_SAFE_RELEASE(m_pTexture);
    m_pTexture = texture;
}

ccV3F_C4B_T2F_Quad* CCTextureAtlas::getQuads() {
    // Marked dirty because the caller may write quads through the returned pointer.
    m_bDirty = true;
    return m_pQuads;
}

void CCTextureAtlas::setupIndices() {
    for (unsigned int i = 0; i < m_uCapacity; ++i) {
        GLushort* p = m_pIndices + i * kIndicesPerQuad;
        // Quad i uses vertices 4i to 4i+3 as triangles (v, v+1, v+2) and (v+3, v+2, v+1), so quad
        // 2 gives 8, 9, 10, 11, 10, 9.
        const GLushort v = static_cast<GLushort>(i * 4);
        p[0] = v;
        p[1] = static_cast<GLushort>(v + 1);
        p[2] = static_cast<GLushort>(v + 2);
        p[3] = static_cast<GLushort>(v + 3);
        p[4] = static_cast<GLushort>(v + 2);
        p[5] = static_cast<GLushort>(v + 1);
    }
}

// ===== edits =====

bool CCTextureAtlas::badRange(const char* where, unsigned int index, unsigned int amount, unsigned int limit) {
    // The sum is taken in 64 bits, so index + amount cannot wrap around and pass the check.
    if (static_cast<unsigned long long>(index) + amount <= limit) return false;
    // Reports the last index the range would touch: index 5 and amount 3 against a limit of 6
    // reports 7. An empty range reports the index itself.
    ccReportBadIndex(where, index + (amount > 0 ? amount - 1 : 0), limit);
    return true;
}

void CCTextureAtlas::updateQuad(ccV3F_C4B_T2F_Quad* quad, unsigned int index) {
    if (ccMisuseNull("CCTextureAtlas::updateQuad", quad) ||
        ccMisuseIndex("CCTextureAtlas::updateQuad", index, m_uCapacity)) {
        return;
    }
    // The index is checked against capacity, not the count, so writing past the end extends the
    // count. Updating index 9 with 3 quads makes the count 10 and leaves quads 3 to 8 as they
    // were.
    if (index + 1 > m_uTotalQuads) m_uTotalQuads = index + 1;
    m_pQuads[index] = *quad;
    m_bDirty = true;
}

void CCTextureAtlas::insertQuad(ccV3F_C4B_T2F_Quad* quad, unsigned int index) {
    // The index may equal the count, which appends; the capacity check demands room for one more
    // quad.
    if (ccMisuseNull("CCTextureAtlas::insertQuad", quad) ||
        ccMisuseIndex("CCTextureAtlas::insertQuad", index, m_uTotalQuads + 1) ||
        badRange("CCTextureAtlas::insertQuad", m_uTotalQuads, 1, m_uCapacity)) {
        return;
    }
    const unsigned int uOldTotal = m_uTotalQuads++;
    if (index != uOldTotal) {
        // Shifts the tail up one slot: inserting at 1 with 4 quads moves quads 1 to 3 into slots 2
        // to 4.
        std::memmove(&m_pQuads[index + 1], &m_pQuads[index], (uOldTotal - index) * kQuadSize);
    }
    m_pQuads[index] = *quad;
    m_bDirty = true;
}

void CCTextureAtlas::insertQuadFromIndex(unsigned int fromIndex, unsigned int newIndex) {
    if (ccMisuseIndex("CCTextureAtlas::insertQuadFromIndex", fromIndex, m_uTotalQuads) ||
        ccMisuseIndex("CCTextureAtlas::insertQuadFromIndex", newIndex, m_uTotalQuads) || fromIndex == newIndex) {
        return;
    }
    // The quad is copied out first because the shift overwrites its slot.
    const ccV3F_C4B_T2F_Quad tSaved = m_pQuads[fromIndex];
    if (fromIndex > newIndex) {
        // Moving 5 to 2: quads 2 to 4 shift up to 3 to 5, then the saved quad lands at 2.
        std::memmove(&m_pQuads[newIndex + 1], &m_pQuads[newIndex], (fromIndex - newIndex) * kQuadSize);
    } else {
        // Moving forward: the quads after fromIndex up to newIndex shift down one slot.
        std::memmove(&m_pQuads[fromIndex], &m_pQuads[fromIndex + 1], (newIndex - fromIndex) * kQuadSize);
    }
    m_pQuads[newIndex] = tSaved;
    m_bDirty = true;
}

void CCTextureAtlas::removeQuadAtIndex(unsigned int index) {
    if (ccMisuseIndex("CCTextureAtlas::removeQuadAtIndex", index, m_uTotalQuads)) return;
    // Number of quads after the removed one; removing the last quad moves nothing.
    const unsigned int uAfter = m_uTotalQuads - index - 1;
    if (uAfter > 0) std::memmove(&m_pQuads[index], &m_pQuads[index + 1], uAfter * kQuadSize);
    --m_uTotalQuads;
    m_bDirty = true;
}

void CCTextureAtlas::removeQuadsAtIndex(unsigned int index, unsigned int amount) {
    // The whole range must lie within the current count. An amount of 0 only marks the atlas
    // dirty.
    if (badRange("CCTextureAtlas::removeQuadsAtIndex", index, amount, m_uTotalQuads)) return;
    const unsigned int uOldTotal = m_uTotalQuads;
    m_uTotalQuads -= amount;
    // A range ending at the old count is simply cut off.
    if (index + amount != uOldTotal) {
        std::memmove(&m_pQuads[index], &m_pQuads[index + amount], (uOldTotal - index - amount) * kQuadSize);
    }
    m_bDirty = true;
}

void CCTextureAtlas::increaseTotalQuadsWith(unsigned int amount) {
    if (badRange("CCTextureAtlas::increaseTotalQuadsWith", m_uTotalQuads, amount, m_uCapacity)) return;
    // Only the count grows. The newly counted quads keep whatever the buffer holds, and the dirty
    // flag is left as it is.
    m_uTotalQuads += amount;
}

void CCTextureAtlas::moveQuadsFromIndex(unsigned int oldIndex, unsigned int amount, unsigned int newIndex) {
    // Both ranges are checked against capacity rather than the count.
    if (badRange("CCTextureAtlas::moveQuadsFromIndex", oldIndex, amount, m_uCapacity) ||
        badRange("CCTextureAtlas::moveQuadsFromIndex", newIndex, amount, m_uCapacity) || oldIndex == newIndex ||
        amount == 0) {
        return;
    }
    // The block is copied aside because the shift below overwrites part of its source.
    ccV3F_C4B_T2F_Quad* pBlock = static_cast<ccV3F_C4B_T2F_Quad*>(std::malloc(amount * kQuadSize));
    if (pBlock == nullptr) return;
    std::memcpy(pBlock, &m_pQuads[oldIndex], amount * kQuadSize);
    if (newIndex < oldIndex) {
        std::memmove(&m_pQuads[newIndex + amount], &m_pQuads[newIndex], (oldIndex - newIndex) * kQuadSize);
    } else {
        // Example with old 2, amount 3, new 6: quads 5 to 8 slide to 2 to 5, and the block lands
        // in 6 to 8.
        std::memmove(&m_pQuads[oldIndex], &m_pQuads[oldIndex + amount], (newIndex - oldIndex) * kQuadSize);
    }
    std::memcpy(&m_pQuads[newIndex], pBlock, amount * kQuadSize);
    std::free(pBlock);
    m_bDirty = true;
}

void CCTextureAtlas::moveQuadsFromIndex(unsigned int index, unsigned int newIndex) {
    // The index may equal the count, which moves nothing.
    if (index > m_uTotalQuads) {
        ccReportBadIndex("CCTextureAtlas::moveQuadsFromIndex", index, m_uTotalQuads);
        return;
    }
    const unsigned int uAmount = m_uTotalQuads - index;
    if (badRange("CCTextureAtlas::moveQuadsFromIndex", newIndex, uAmount, m_uCapacity)) return;
    // memmove allows overlapping ranges. The count and dirty flag stay unchanged, and vacated
    // slots keep their old quads.
    std::memmove(&m_pQuads[newIndex], &m_pQuads[index], uAmount * kQuadSize);
}

void CCTextureAtlas::fillWithEmptyQuadsFromIndex(unsigned int index, unsigned int amount) {
    if (badRange("CCTextureAtlas::fillWithEmptyQuadsFromIndex", index, amount, m_uCapacity)) return;
    // Zeroes the range without changing the count or the dirty flag.
    std::memset(&m_pQuads[index], 0, amount * kQuadSize);
}

// ===== resizing =====

bool CCTextureAtlas::resizeCapacity(unsigned int newCapacity) {
    // An unchanged capacity returns at once, without touching script parts or buffers.
    if (newCapacity == m_uCapacity) return true;
    if (newCapacity > kMaxCapacity) {
        CCLog("CCTextureAtlas: capacity %u is beyond %u quads", newCapacity, kMaxCapacity);
        return false;
    }
    const unsigned int uOldCapacity = m_uCapacity;
    // Script views are dropped before realloc can move or free the block.
    forgetScriptParts(this);
    // Shrinking below the count drops the quads past the new end: 7 quads at capacity 4 leaves 4.
    if (m_uTotalQuads > newCapacity) m_uTotalQuads = newCapacity;
    // At least one quad of storage: realloc to 0 bytes would free the block.
    const size_t nQuads = newCapacity > 0 ? newCapacity : 1;
    void* pQuads = std::realloc(m_pQuads, nQuads * kQuadSize);
    if (pQuads != nullptr) m_pQuads = static_cast<ccV3F_C4B_T2F_Quad*>(pQuads);
    // The index block is resized only when the quad block was. After a failed quad realloc the old
    // block is still valid and is freed below.
    void* pIndices =
        pQuads != nullptr ? std::realloc(m_pIndices, nQuads * kIndicesPerQuad * sizeof(GLushort)) : nullptr;
    if (pIndices != nullptr) m_pIndices = static_cast<GLushort*>(pIndices);
    // After any failure the atlas has no storage, a capacity of 0 and no quads, and returns false.
    if (pQuads == nullptr || pIndices == nullptr) {
        std::free(m_pQuads);
        std::free(m_pIndices);
        m_pQuads = nullptr;
        m_pIndices = nullptr;
        m_uCapacity = 0;
        m_uTotalQuads = 0;
        return false;
    }
    m_uCapacity = newCapacity;
    if (newCapacity > uOldCapacity) {
        // realloc leaves grown space uninitialised, so the new quad slots are zeroed.
        std::memset(&m_pQuads[uOldCapacity], 0, (newCapacity - uOldCapacity) * kQuadSize);
    }
    // Every index is rebuilt for the new capacity before refreshBuffers runs.
    setupIndices();
    refreshBuffers();
    m_bDirty = true;
    return true;
}

}  // namespace e2d
