// CCTexturePVR: a PowerVR texture file (version 2 or 3, plain, ".ccz" or ".gz")
// prepared on any thread (read, unwrapped, header checked, mipmap levels found)
// and finished on the GL thread (levels uploaded into one GL texture).
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/CCObject.h"
#include "gl/CCGL.h"
#include "textures/CCTexture2D.h"

namespace e2d {

// Most mipmap levels a file may hold.
constexpr unsigned int CC_PVRMIPMAP_MAX = 16;

struct ccPVRMipmap {
    const unsigned char* address;
    unsigned int len;
};

// One supported pixel layout of a PVR file.
struct ccPVRTexturePixelFormatInfo {
    GLenum internalFormat;
    GLenum format;
    GLenum type;
    uint32_t bpp;
    bool compressed;
    bool alpha;
    CCTexture2DPixelFormat ccPixelFormat;
};

// The extension under which GLES takes BGRA pixels with a BGRA internal format.
constexpr const char* kBGRAExtension = "GL_EXT_texture_format_BGRA8888";

// What the parser asks of the GPU; normally the engine configuration's answers.
struct CCTexturePVRCaps {
    bool npot;
    bool pvrtc;
    bool bgra8888;
};

class CCTexturePVR : public CCObject {
public:
    CCTexturePVR();
    // Deletes the GL texture unless the name is retained; frees the file data.
    ~CCTexturePVR() override;

    // Prepares: reads and unwraps the file, checks the header, finds the levels. No GL.
    bool initWithContentsOfFile(const char* path);
    // Prepares from bytes already in memory (copied). No GL.
    bool initWithData(const unsigned char* data, size_t length);
    // Creates the GL texture from the prepared levels; on failure frees the data.
    bool finishTexture();
    // Prepares and finishes; on failure releases this object (-1 reference) and answers false.
    bool initWithContentsOfFileAndFinish(const char* path);
    // Uploads every level; true without a texture when there are no levels.
    bool createGLTexture();

    // Header checks and level table of a version 2 or 3 file held in the object's data.
    bool unpackPVRv2Data(const unsigned char* data, size_t len);
    bool unpackPVRv3Data(const unsigned char* data, size_t len);

    GLuint getName() const { return m_uName; }
    unsigned int getWidth() const { return m_uWidth; }
    unsigned int getHeight() const { return m_uHeight; }
    bool hasAlpha() const { return m_bHasAlpha; }
    bool hasPremultipliedAlpha() const { return m_bHasPremultipliedAlpha; }
    bool isForcedPremultipliedAlpha() const { return m_bForcePremultipliedAlpha; }
    unsigned int getNumberOfMipmaps() const { return m_uNumberOfMipmaps; }
    const ccPVRMipmap& getMipmap(unsigned int level) const { return m_asMipmaps[level]; }
    CCTexture2DPixelFormat getFormat() const { return m_eFormat; }
    bool isRetainName() const { return m_bRetainName; }
    // When true, destruction leaves the GL texture alone (its new owner deletes it).
    void setRetainName(bool retainName) { m_bRetainName = retainName; }

    // The GPU answers the parser uses: the override when one is set, else the
    // engine configuration's. The override (null clears it) serves tests and tools.
    static CCTexturePVRCaps capabilities();
    static void setCapabilitiesOverride(const CCTexturePVRCaps* caps);
    // Loader-thread entry installed into CCImage: a prepared +1 object or null.
    static CCObject* prepareForLoader(const char* path);

private:
    void resetFields();
    void freeData();
    // Walks levels from offset start up to limit; at most maxLevels when given.
    bool walkLevels(const unsigned char* data, size_t start, size_t limit, unsigned int maxLevels, bool bgra,
                    const CCTexturePVRCaps& caps);

    unsigned char* m_pData;  // the whole unpacked file
    bool m_bDataFromMalloc;  // inflated buffers come from malloc, file reads from new[]
    ccPVRMipmap m_asMipmaps[CC_PVRMIPMAP_MAX];
    unsigned int m_uNumberOfMipmaps;
    unsigned int m_uWidth;
    unsigned int m_uHeight;
    GLuint m_uName;
    bool m_bHasAlpha;
    bool m_bHasPremultipliedAlpha;
    bool m_bForcePremultipliedAlpha;
    bool m_bRetainName;
    CCTexture2DPixelFormat m_eFormat;
    const ccPVRTexturePixelFormatInfo* m_pPixelFormatInfo;
};

}  // namespace e2d
