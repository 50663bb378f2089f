// CCTexture2D: construction, raw and image uploads, PVR and ETC1 adoption,
// drawing and sampling parameters. Text rendering is in CCTexture2DText.cpp and
// the pixel conversions in CCTexture2DConvert.cpp.
#include "textures/CCTexture2D.h"

#include <cstdlib>
#include <cstring>

#include "director/CCDirector.h"
#include "gl/CCConfiguration.h"
#include "gl/CCGLProgram.h"
#include "gl/CCShaderCache.h"
#include "gl/ccGLStateCache.h"
#include "support/CCImage.h"
#include "textures/CCTexturePVR.h"
#include "textures/TextureETC.h"

namespace e2d {

namespace {

// Format used for images with alpha in initPremultipliedATextureWithImage. It is changed by
// setDefaultAlphaPixelFormat and readConfigurationDefaults, and it applies to every texture
// created afterwards.
CCTexture2DPixelFormat s_eDefaultAlphaPixelFormat = kCCTexture2DPixelFormat_Default;
// Copied into m_bHasPremultipliedAlpha by adoptPVR, so changing it affects only PVR textures
// adopted later.
bool s_bPVRHaveAlphaPremultiplied = true;

// One row per pixel format: its display name, the bits per pixel reported by
// bitsPerPixelForFormat, and the GL format and type passed to glTexImage2D.
struct FormatRow {
    const char* pszName;
    int nBitsPerPixel;
    GLenum eFormat;  // also the internal format
    GLenum eType;
};

// Indexed by CCTexture2DPixelFormat; the PVRTC rows upload nothing here.
const FormatRow kFormats[] = {
    {"RGBA8888", 32, GL_RGBA, GL_UNSIGNED_BYTE},
    {"RGB888", 32, GL_RGB, GL_UNSIGNED_BYTE},
    {"RGB565", 16, GL_RGB, GL_UNSIGNED_SHORT_5_6_5},
    {"A8", 8, GL_ALPHA, GL_UNSIGNED_BYTE},
    {"I8", 8, GL_LUMINANCE, GL_UNSIGNED_BYTE},
    {"AI88", 16, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE},
    {"RGBA4444", 16, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4},
    {"RGB5A1", 16, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1},
    {"PVRTC4", 4, 0, 0},
    {"PVRTC2", 2, 0, 0},
};
// Bound for every table lookup. Formats at or past it have no row, so the lookups below return -1
// or null for them.
constexpr unsigned int kFormatCount = sizeof(kFormats) / sizeof(kFormats[0]);
// initWithData uploads only formats up to this one. The PVRTC rows after it have a zero GL format
// and type.
constexpr unsigned int kLastUploadable = kCCTexture2DPixelFormat_RGB5A1;

// Picks the largest of 8, 4, 2 and 1 that divides the byte length of one row, so GL reads the rows
// without padding. A 10-pixel RGBA8888 row is 40 bytes and gets 8; a 5-pixel RGB888 row is 15
// bytes and gets 1.
GLint unpackAlignmentForRow(unsigned int bytesPerRow) {
    if (bytesPerRow % 8 == 0) return 8;
    if (bytesPerRow % 4 == 0) return 4;
    if (bytesPerRow % 2 == 0) return 2;
    return 1;
}

}  // namespace

// ===== construction =====

CCTexture2D::CCTexture2D()
    : m_ePixelFormat(kCCTexture2DPixelFormat_Default),
      m_uPixelsWide(0),
      m_uPixelsHigh(0),
      m_uName(0),
      m_fMaxS(0),
      m_fMaxT(0),
      m_tContentSize(0, 0),
      m_bHasPremultipliedAlpha(false),
      m_bHasMipmaps(false),
      m_pShaderProgram(nullptr) {}

// The program is released before the name is deleted. A name of 0 means no GL texture was ever
// made or adopted.
CCTexture2D::~CCTexture2D() {
    CC_SAFE_RELEASE(m_pShaderProgram);
    if (m_uName != 0) {
        ccGLDeleteTexture(m_uName);
    }
}

// ===== raw pixels and images =====

bool CCTexture2D::initWithData(const void* data, CCTexture2DPixelFormat pixelFormat, unsigned int pixelsWide,
                               unsigned int pixelsHigh, const CCSize& contentSize) {
    unsigned int uFormat = static_cast<unsigned int>(pixelFormat);
    // RGB888 is read as 3 bytes per pixel here, though its table row reports 32 bits, so the
    // unpack alignment is worked out from 24. Formats outside the table keep 0 bits, giving a
    // 0-byte row and alignment 8.
    unsigned int uBits = pixelFormat == kCCTexture2DPixelFormat_RGB888 ? 24 : 0;
    if (uBits == 0 && uFormat < kFormatCount) uBits = static_cast<unsigned int>(kFormats[uFormat].nBitsPerPixel);
    glPixelStorei(GL_UNPACK_ALIGNMENT, unpackAlignmentForRow(pixelsWide * uBits / 8));

    // Re-initialising deletes the previous GL texture first, so each object holds at most one
    // name.
    if (m_uName != 0) ccGLDeleteTexture(m_uName);
    glGenTextures(1, &m_uName);
    ccGLBindTexture2D(m_uName);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    bool bUploaded = false;
    if (uFormat <= kLastUploadable) {
        // Drains errors left by earlier GL calls, so the check after glTexImage2D reports only
        // this upload.
        while (glGetError() != GL_NO_ERROR) {}
        const FormatRow& row = kFormats[uFormat];
        // A null data pointer still allocates the texture storage, with undefined contents.
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(row.eFormat), static_cast<GLsizei>(pixelsWide),
                     static_cast<GLsizei>(pixelsHigh), 0, row.eFormat, row.eType, data);
        bUploaded = glGetError() == GL_NO_ERROR;
    }

    // The fields are set even when nothing was uploaded, so a failed or compressed-format call
    // still records the requested sizes and format.
    m_tContentSize = contentSize;
    m_uPixelsWide = pixelsWide;
    m_uPixelsHigh = pixelsHigh;
    m_ePixelFormat = pixelFormat;
    // Fraction of the texture the content covers: content 100 wide in a 128-pixel texture gives
    // 0.78125. A zero side gives 0 instead of dividing by zero.
    m_fMaxS = pixelsWide != 0 ? contentSize.width / static_cast<float>(pixelsWide) : 0;
    m_fMaxT = pixelsHigh != 0 ? contentSize.height / static_cast<float>(pixelsHigh) : 0;
    m_bHasPremultipliedAlpha = false;
    m_bHasMipmaps = false;
    // Each call replaces any program set earlier with the position-texture program.
    setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTexture));
    // False for PVRTC and out-of-range formats, which skip the upload, and for any GL error the
    // upload raised.
    return bUploaded;
}

bool CCTexture2D::initWithImage(CCImage* uiImage) {
    if (uiImage == nullptr) return false;
    // A PVR image carries its own GL texture, which is finished and adopted instead of uploading
    // decoded pixels.
    if (CCTexturePVR* pPVR = static_cast<CCTexturePVR*>(uiImage->getTexturePVR())) {
        if (!pPVR->finishTexture()) return false;
        adoptPVR(pPVR);
        return true;
    }
    unsigned int uWidth = uiImage->getWidth();
    unsigned int uHeight = uiImage->getHeight();
    unsigned int uMax = static_cast<unsigned int>(CCConfiguration::sharedConfiguration()->getMaxTextureSize());
    // Images larger than the GL maximum on either side, or with no decoded pixels, are refused
    // before any GL work.
    if (uWidth > uMax || uHeight > uMax || uiImage->getData() == nullptr) return false;
    return initPremultipliedATextureWithImage(uiImage, uWidth, uHeight);
}

bool CCTexture2D::initPremultipliedATextureWithImage(CCImage* image, unsigned int width, unsigned int height) {
    const bool bHasAlpha = image->hasAlpha();
    // Images with alpha use the class default format. Opaque ones use RGB888 for components of 8
    // bits or more, and RGB565 otherwise.
    CCTexture2DPixelFormat eFormat = s_eDefaultAlphaPixelFormat;
    if (!bHasAlpha) {
        eFormat = image->getBitsPerComponent() >= 8 ? kCCTexture2DPixelFormat_RGB888 : kCCTexture2DPixelFormat_RGB565;
    }
    const unsigned char* pPixels = image->getData();
    unsigned char* pConverted = ccConvertImagePixels(pPixels, static_cast<size_t>(width) * height, bHasAlpha, eFormat);
    CCSize tContent(static_cast<float>(image->getWidth()), static_cast<float>(image->getHeight()));
    // When the converter returns null, the image's own bytes are uploaded as they are.
    bool bOk = initWithData(pConverted != nullptr ? pConverted : pPixels, eFormat, width, height, tContent);
    // delete[] of null does nothing, so the unconverted case needs no branch.
    delete[] pConverted;
    // This is set after initWithData because initWithData clears the flag.
    m_bHasPremultipliedAlpha = image->isPremultipliedAlpha();
    return bOk;
}

// ===== PVR and ETC1 =====

void CCTexture2D::adoptPVR(CCTexturePVR* pvr) {
    // After this the PVR's GL name becomes this texture's, deleted later by the destructor or by
    // re-initialisation.
    pvr->setRetainName(true);
    // The old name is deleted unless it is the very name being adopted; deleting that one would
    // destroy the new texture.
    if (m_uName != 0 && m_uName != pvr->getName()) ccGLDeleteTexture(m_uName);
    m_uName = pvr->getName();
    // PVR data fills the whole texture, so the content size equals the pixel size and the
    // coordinates run to 1.
    m_fMaxS = 1.0f;
    m_fMaxT = 1.0f;
    m_uPixelsWide = pvr->getWidth();
    m_uPixelsHigh = pvr->getHeight();
    m_tContentSize = CCSize(static_cast<float>(m_uPixelsWide), static_cast<float>(m_uPixelsHigh));
    // Taken from the class setting at adoption time; initWithPVRFile may override it afterwards.
    m_bHasPremultipliedAlpha = s_bPVRHaveAlphaPremultiplied;
    m_ePixelFormat = pvr->getFormat();
    // A single level counts as no mipmaps, so the alias and anti-alias setters choose
    // non-mipmapped filters.
    m_bHasMipmaps = pvr->getNumberOfMipmaps() > 1;
    adoptDefaultProgram();
}

bool CCTexture2D::initWithPVRFile(const char* file) {
    if (file == nullptr) return false;
    CCTexturePVR* pPVR = new CCTexturePVR();
    if (!pPVR->initWithContentsOfFileAndFinish(file)) {
        return false;  // the PVR object has released itself
    }
    adoptPVR(pPVR);
    // Drops the local reference once the name and sizes have been copied.
    pPVR->release();
    // Paths containing "data/bg/" are marked as not premultiplied. This must follow adoptPVR,
    // which sets the flag from the class setting.
    if (std::strstr(file, "data/bg/") != nullptr) {
        m_bHasPremultipliedAlpha = false;
    }
    return true;
}

bool CCTexture2D::initWithETCFile(const char* file) {
    TextureETC* pETC = new TextureETC();
    bool bOk = pETC->initWithFile(file);
    if (bOk) {
        // The old texture is replaced only on success; on failure this object keeps its previous
        // name and fields.
        if (m_uName != 0) ccGLDeleteTexture(m_uName);
        m_uName = pETC->getName();
        m_fMaxS = 1.0f;
        m_fMaxT = 1.0f;
        m_uPixelsWide = static_cast<unsigned int>(pETC->getWidth());
        m_uPixelsHigh = static_cast<unsigned int>(pETC->getHeight());
        m_tContentSize = CCSize(static_cast<float>(m_uPixelsWide), static_cast<float>(m_uPixelsHigh));
        // ETC1 textures are always marked premultiplied, whatever the PVR class setting says.
        m_bHasPremultipliedAlpha = true;
        // The GL data is 8-bit RGB; the format field says so.
        m_ePixelFormat = kCCTexture2DPixelFormat_RGB888;
        adoptDefaultProgram();
    }
    // Released on both paths, after its name and size have been copied on success.
    pETC->release();
    return bOk;
}

// ===== drawing =====

// PVR and ETC1 textures draw with the program raw pixels get, unless one is set.
void CCTexture2D::adoptDefaultProgram() {
    if (m_pShaderProgram == nullptr) {
        setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTexture));
    }
}

void CCTexture2D::drawQuad(const GLfloat* vertices) {
    // Without a program nothing is drawn and no GL state changes.
    if (m_pShaderProgram == nullptr) return;
    // Coordinates follow the strip order bottom-left, bottom-right, top-left, top-right. The
    // bottom corners sample t = maxT and the top corners t = 0, so the first uploaded row shows at
    // the top, and only the content part up to (maxS, maxT) is sampled.
    const GLfloat coordinates[] = {0.0f, m_fMaxT, m_fMaxS, m_fMaxT, 0.0f, 0.0f, m_fMaxS, 0.0f};
    ccGLEnableVertexAttribs(kCCVertexAttribFlag_Position | kCCVertexAttribFlag_TexCoords);
    m_pShaderProgram->use();
    m_pShaderProgram->setUniformsForBuiltins();
    ccGLBindTexture2D(m_uName);
    // Unbinds any array buffer, so the two attribute pointers below are read as client memory
    // addresses rather than offsets into a buffer.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glVertexAttribPointer(kCCVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, 0, vertices);
    glVertexAttribPointer(kCCVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, 0, coordinates);
    // GL reads the client arrays during this call, so the local coordinates array only has to
    // outlive it.
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

void CCTexture2D::drawAtPoint(const CCPoint& point) {
    // Width of the content in pixels: a 128-pixel texture with maxS 0.78125 draws 100 units wide.
    GLfloat fWidth = static_cast<GLfloat>(m_uPixelsWide) * m_fMaxS;
    GLfloat fHeight = static_cast<GLfloat>(m_uPixelsHigh) * m_fMaxT;
    const GLfloat vertices[] = {point.x, point.y,           fWidth + point.x, point.y,
                                point.x, fHeight + point.y, fWidth + point.x, fHeight + point.y};
    drawQuad(vertices);
}

void CCTexture2D::drawInRect(const CCRect& rect) {
    // Stretches the whole content over rect, whatever its pixel size, in the corner order drawQuad
    // expects.
    const GLfloat vertices[] = {rect.origin.x,
                                rect.origin.y,
                                rect.origin.x + rect.size.width,
                                rect.origin.y,
                                rect.origin.x,
                                rect.origin.y + rect.size.height,
                                rect.origin.x + rect.size.width,
                                rect.origin.y + rect.size.height};
    drawQuad(vertices);
}

// ===== mipmaps and sampling =====

void CCTexture2D::generateMipmap() {
    // Binds first, because GL generates mipmaps for the texture bound to the active unit.
    ccGLBindTexture2D(m_uName);
    glGenerateMipmap(GL_TEXTURE_2D);
    // Recorded so later calls to the alias and anti-alias setters pick mipmapped filters.
    m_bHasMipmaps = true;
}

void CCTexture2D::setTexParameters(ccTexParams* texParams) {
    // A null pointer changes nothing and binds nothing.
    if (texParams == nullptr) return;
    ccGLBindTexture2D(m_uName);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(texParams->minFilter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(texParams->magFilter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<GLint>(texParams->wrapS));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<GLint>(texParams->wrapT));
}

void CCTexture2D::setAntiAliasTexParameters() {
    ccGLBindTexture2D(m_uName);
    // A mipmapped filter is used only when levels exist, since a mipmap filter on a single-level
    // texture leaves it incomplete in GL.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, m_bHasMipmaps ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

void CCTexture2D::setAliasTexParameters() {
    ccGLBindTexture2D(m_uName);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, m_bHasMipmaps ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

// ===== accessors and class settings =====

CCSize CCTexture2D::getContentSize() {
    // Without a director the scale is 1, and the check below also turns a zero, negative or NaN
    // factor into 1. So 200 pixels at scale 2 give 100 points, and the divisor is always positive.
    float fScale = CCDirector::hasSharedDirector() ? CCDirector::sharedDirector()->getContentScaleFactor() : 1.0f;
    if (!(fScale > 0)) fScale = 1.0f;
    return CCSize(m_tContentSize.width / fScale, m_tContentSize.height / fScale);
}

void CCTexture2D::setShaderProgram(CCGLProgram* program) {
    // Retaining before releasing keeps the program alive when the same one is set again.
    CC_SAFE_RETAIN(program);
    CC_SAFE_RELEASE(m_pShaderProgram);
    m_pShaderProgram = program;
}

int CCTexture2D::bitsPerPixelForFormat() { return bitsPerPixelForFormat(m_ePixelFormat); }

int CCTexture2D::bitsPerPixelForFormat(CCTexture2DPixelFormat format) {
    unsigned int uFormat = static_cast<unsigned int>(format);
    // Values outside the table, including negative ones cast to large unsigned numbers, give -1.
    // RGB888 reports 32 here, though initWithData uploads it as 24.
    return uFormat < kFormatCount ? kFormats[uFormat].nBitsPerPixel : -1;
}

const char* CCTexture2D::stringForFormat() {
    unsigned int uFormat = static_cast<unsigned int>(m_ePixelFormat);
    // The same bound as the bits lookup: out-of-table formats give null.
    return uFormat < kFormatCount ? kFormats[uFormat].pszName : nullptr;
}

// Meant for malloc-family buffers, not for the new[] buffers ccConvertImagePixels returns.
void CCTexture2D::releaseData(void* data) { std::free(data); }

// The length is ignored.
void* CCTexture2D::keepData(void* data, unsigned int) { return data; }

void CCTexture2D::setDefaultAlphaPixelFormat(CCTexture2DPixelFormat format) { s_eDefaultAlphaPixelFormat = format; }

CCTexture2DPixelFormat CCTexture2D::defaultAlphaPixelFormat() { return s_eDefaultAlphaPixelFormat; }

void CCTexture2D::PVRImagesHavePremultipliedAlpha(bool haveAlphaPremultiplied) {
    s_bPVRHaveAlphaPremultiplied = haveAlphaPremultiplied;
}

bool CCTexture2D::PVRImagesHavePremultipliedAlpha() { return s_bPVRHaveAlphaPremultiplied; }

void CCTexture2D::readConfigurationDefaults() {
    CCConfiguration* pConf = CCConfiguration::sharedConfiguration();
    const char* pszFormat = pConf->stringValueForKey("engine.texture.pixel_format_for_png", "rgba8888");
    // A string matching none of the three names leaves the current default alpha format unchanged.
    if (std::strcmp(pszFormat, "rgba8888") == 0) {
        setDefaultAlphaPixelFormat(kCCTexture2DPixelFormat_RGBA8888);
    } else if (std::strcmp(pszFormat, "rgba4444") == 0) {
        setDefaultAlphaPixelFormat(kCCTexture2DPixelFormat_RGBA4444);
    } else if (std::strcmp(pszFormat, "rgba5551") == 0) {
        setDefaultAlphaPixelFormat(kCCTexture2DPixelFormat_RGB5A1);
    }
    // The PVR flag is always overwritten here, with false passed as the fallback for the key.
    PVRImagesHavePremultipliedAlpha(pConf->boolValueForKey("engine.texture.pvrv2_has_alpha_premultiplied", false));
}

}  // namespace e2d
