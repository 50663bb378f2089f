// TextureETC: PKM file to GL texture through the CPU ETC1 decoder.
#include "textures/TextureETC.h"

#include <new>

#include "gl/CCConfiguration.h"
#include "gl/ccGLStateCache.h"
#include "platform/CCCommon.h"
#include "support/CCFileUtils.h"
#include "textures/ccETC1.h"

namespace e2d {

// The name stays 0 until loadTexture succeeds.
TextureETC::TextureETC() : m_uName(0), m_nWidth(0), m_nHeight(0) {}

TextureETC::~TextureETC() = default;

bool TextureETC::initWithFile(const char* file) {
    if (file == nullptr) return false;
    std::string strFull = CCFileUtils::sharedFileUtils()->fullPathForFilename(file);
    return loadTexture(strFull.c_str());
}

unsigned char* TextureETC::decodePKM(const unsigned char* data, unsigned long size, int* pWidth, int* pHeight) {
    // The size is checked against the header length before the header is read, so short data gives
    // null without any read past its end.
    if (data == nullptr || size < ETC_PKM_HEADER_SIZE || !ccPKMHeaderIsValid(data)) return nullptr;
    const unsigned int uWidth = ccPKMWidth(data);
    const unsigned int uHeight = ccPKMHeight(data);
    if (uWidth == 0 || uHeight == 0) return nullptr;
    // Whole 4 x 4 blocks of 8 bytes each: a 5 x 3 image needs 2 x 1 blocks, so 16 bytes after the
    // header.
    const size_t nBlocks = ccETC1EncodedDataSize(uWidth, uHeight);
    // size is at least the header length here, so this subtraction cannot wrap.
    if (size - ETC_PKM_HEADER_SIZE < nBlocks) {
        CCLog("ETC: %lu bytes hold less than the %zu bytes of blocks of %u x %u pixels", size, nBlocks, uWidth,
              uHeight);
        return nullptr;
    }
    // Only the visible pixels are kept, because ccETC1DecodeImage drops the parts of edge blocks
    // past the width and height.
    const size_t nOut = static_cast<size_t>(uWidth) * 3 * uHeight;
    unsigned char* pPixels = new (std::nothrow) unsigned char[nOut]();
    if (pPixels == nullptr) return nullptr;
    ccETC1DecodeImage(data + ETC_PKM_HEADER_SIZE, pPixels, uWidth, uHeight, 3, uWidth * 3);
    *pWidth = static_cast<int>(uWidth);
    *pHeight = static_cast<int>(uHeight);
    return pPixels;
}

bool TextureETC::loadTexture(const char* fullPath) {
    unsigned long uSize = 0;
    unsigned char* pData = CCFileUtils::sharedFileUtils()->getFileData(fullPath, "rb", &uSize);
    if (pData == nullptr || uSize == 0) {
        delete[] pData;
        return false;
    }
    // When the configuration reports ETC support, this loader declines and answers false without
    // creating a texture.
    if (CCConfiguration::sharedConfiguration()->supportsETC()) {
        delete[] pData;
        return false;
    }
    int nWidth = 0;
    int nHeight = 0;
    unsigned char* pPixels = decodePKM(pData, uSize, &nWidth, &nHeight);
    // The file bytes are freed before any GL work, since the decoded pixels no longer depend on
    // them.
    delete[] pData;
    if (pPixels == nullptr) return false;

    m_nWidth = nWidth;
    m_nHeight = nHeight;
    glGenTextures(1, &m_uName);
    ccGLBindTexture2D(m_uName);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Rows are exactly width x 3 bytes apart.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, nWidth, nHeight, 0, GL_RGB, GL_UNSIGNED_BYTE, pPixels);
    // Unbinding through the state cache keeps its record of the bound texture in step with GL.
    ccGLBindTexture2D(0);
    delete[] pPixels;
    return true;
}

}  // namespace e2d
