// CCTexturePVR: life cycle and finishing (the GL upload of the prepared levels).
#include "textures/CCTexturePVR.h"

#include <cstdlib>

#include "gl/CCConfiguration.h"
#include "gl/ccGLStateCache.h"
#include "platform/CCCommon.h"

namespace e2d {

// Starts empty, with no data, no levels and GL name 0. m_bDataFromMalloc is true, so the
// destructor's freeData frees a null pointer, which does nothing.
CCTexturePVR::CCTexturePVR()
    : m_pData(nullptr),
      m_bDataFromMalloc(true),
      m_asMipmaps(),
      m_uNumberOfMipmaps(0),
      m_uWidth(0),
      m_uHeight(0),
      m_uName(0),
      m_bHasAlpha(false),
      m_bHasPremultipliedAlpha(false),
      m_bForcePremultipliedAlpha(false),
      m_bRetainName(false),
      m_eFormat(kCCTexture2DPixelFormat_RGBA8888),
      m_pPixelFormatInfo(nullptr) {}

CCTexturePVR::~CCTexturePVR() {
    // A retained name belongs to whoever took it through setRetainName, so only a nonzero name
    // that is not retained is deleted here.
    if (m_uName != 0 && !m_bRetainName) {
        ccGLDeleteTexture(m_uName);
    }
    freeData();
}

bool CCTexturePVR::finishTexture() {
    // On success the prepared file data stays with the object until destruction or the next
    // prepare; on failure it is freed at once.
    bool bOk = createGLTexture();
    if (!bOk) freeData();
    return bOk;
}

bool CCTexturePVR::initWithContentsOfFileAndFinish(const char* path) {
    // Both steps must succeed. After a false answer the caller's reference is gone and the object
    // may already be destroyed, so it must not be touched again.
    if (initWithContentsOfFile(path) && finishTexture()) return true;
    release();
    return false;
}

bool CCTexturePVR::createGLTexture() {
    // Zero levels (a version 3 header declaring none, or an empty version 2 data block) counts as
    // finished, with no GL texture and name 0.
    if (m_uNumberOfMipmaps == 0) return true;
    if (m_pData == nullptr || m_pPixelFormatInfo == nullptr) return false;
    const ccPVRTexturePixelFormatInfo& info = *m_pPixelFormatInfo;
    if (info.compressed && !capabilities().pvrtc) return false;
    // Finishing again replaces the earlier texture instead of leaving its name behind.
    if (m_uName != 0) ccGLDeleteTexture(m_uName);

    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glGenTextures(1, &m_uName);
    // Through the state cache, so that its idea of the bound texture stays true.
    ccGLBindTexture2D(m_uName);
    // A single level gets plain linear filtering, because a mipmap filter over a texture holding
    // only its base level would leave it incomplete in GL.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    m_uNumberOfMipmaps == 1 ? GL_LINEAR : GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Drains errors left by earlier GL calls, so each glGetError after an upload reports on that
    // level alone.
    while (glGetError() != GL_NO_ERROR) {}

    // Without the platform's own BGRA support GL takes BGRA data only as BGRA.
    GLenum eInternal = info.internalFormat;
    if (info.format == GL_BGRA_EXT && !CCConfiguration::sharedConfiguration()->supportsBGRA8888()) {
        eInternal = GL_BGRA_EXT;
    }
    unsigned long long uWidth = m_uWidth;
    unsigned long long uHeight = m_uHeight;
    for (unsigned int i = 0; i < m_uNumberOfMipmaps; ++i) {
        const ccPVRMipmap& level = m_asMipmaps[i];
        const GLsizei nWidth = static_cast<GLsizei>(uWidth);
        const GLsizei nHeight = static_cast<GLsizei>(uHeight);
        if (info.compressed) {
            glCompressedTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i), info.internalFormat, nWidth, nHeight, 0,
                                   static_cast<GLsizei>(level.len), level.address);
        } else {
            // GL reads a whole level: a level the file cut short is refused.
            if (uWidth * uHeight * info.bpp / 8 > level.len) {
                // For example, an 8 x 4 RGB565 level needs 8 * 4 * 16 / 8 = 64 bytes, so a level
                // holding 60 bytes is refused here.
                CCLog("PVR: level %u has %u of its %llu bytes", i, level.len, uWidth * uHeight * info.bpp / 8);
                return false;
            }
            glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i), static_cast<GLint>(eInternal), nWidth, nHeight, 0,
                         info.format, info.type, level.address);
        }
        // A failed level leaves the earlier levels uploaded and the name in m_uName, so the
        // destructor still deletes it unless the name is retained.
        GLenum eError = glGetError();
        if (eError != GL_NO_ERROR) {
            CCLog("PVR: GL error 0x%04X uploading level %u of %d x %d", eError, i, nWidth, nHeight);
            return false;
        }
        // Halving stops at 1, so a 16 x 4 chain runs 16x4, 8x2, 4x1, 2x1, 1x1; walkLevels uses the
        // same rule to size the levels.
        uWidth = uWidth / 2 > 0 ? uWidth / 2 : 1;
        uHeight = uHeight / 2 > 0 ? uHeight / 2 : 1;
    }
    return true;
}

}  // namespace e2d
