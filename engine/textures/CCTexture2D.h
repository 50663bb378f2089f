// CCTexture2D: one GL texture with its size, pixel format and the texture
// coordinates of the content it holds; made from raw pixels, a decoded image,
// rendered text, a PVR file or an ETC1 file. Main (GL) thread only.
#pragma once

#include <cstddef>

#include "base/CCGeometry.h"
#include "base/CCObject.h"
#include "gl/CCGL.h"

namespace e2d {

class CCGLProgram;
class CCImage;
class CCTexturePVR;
struct _ccFontDefinition;

// Pixel formats of a texture (32-bit; values above 9 are no format).
typedef enum : int {
    kCCTexture2DPixelFormat_RGBA8888 = 0,
    kCCTexture2DPixelFormat_RGB888 = 1,
    kCCTexture2DPixelFormat_RGB565 = 2,
    kCCTexture2DPixelFormat_A8 = 3,
    kCCTexture2DPixelFormat_I8 = 4,
    kCCTexture2DPixelFormat_AI88 = 5,
    kCCTexture2DPixelFormat_RGBA4444 = 6,
    kCCTexture2DPixelFormat_RGB5A1 = 7,
    kCCTexture2DPixelFormat_PVRTC4 = 8,
    kCCTexture2DPixelFormat_PVRTC2 = 9,
    kCCTexture2DPixelFormat_Default = kCCTexture2DPixelFormat_RGBA8888,
} CCTexture2DPixelFormat;

// Text alignment of labels and rendered textures. Scripts may pass any int, so
// the enums hold every int value.
typedef enum : int {
    kCCTextAlignmentLeft = 0,
    kCCTextAlignmentCenter = 1,
    kCCTextAlignmentRight = 2,
} CCTextAlignment;

typedef enum : int {
    kCCVerticalTextAlignmentTop = 0,
    kCCVerticalTextAlignmentCenter = 1,
    kCCVerticalTextAlignmentBottom = 2,
} CCVerticalTextAlignment;

// Sampling parameters handed to setTexParameters, in GL's own enums.
struct ccTexParams {
    GLuint minFilter;
    GLuint magFilter;
    GLuint wrapS;
    GLuint wrapT;
};

class CCTexture2D : public CCObject {
public:
    CCTexture2D();
    // Releases the program and deletes the GL texture (through the state cache).
    ~CCTexture2D() override;

    // Uploads raw pixels (the caller keeps data); false when GL made no texture of
    // them (a compressed or unknown format, a GL error).
    bool initWithData(const void* data, CCTexture2DPixelFormat pixelFormat, unsigned int pixelsWide,
                      unsigned int pixelsHigh, const CCSize& contentSize);
    // From a decoded image, or the PVR data it keeps; false for null or too large.
    bool initWithImage(CCImage* uiImage);
    // Text in the given font, centred, top-aligned, as wide as it needs.
    bool initWithString(const char* text, const char* fontName, float fontSize);
    bool initWithString(const char* text, const char* fontName, float fontSize, const CCSize& dimensions,
                        CCTextAlignment hAlignment, CCVerticalTextAlignment vAlignment);
    bool initWithString(const char* text, _ccFontDefinition* textDefinition);
    // Reads, unpacks and uploads a PVR file.
    bool initWithPVRFile(const char* file);
    // Reads a PKM file and uploads its ETC1 blocks decoded to RGB.
    bool initWithETCFile(const char* file);

    // Draw the whole content with the texture's program (nothing without one).
    void drawAtPoint(const CCPoint& point);
    void drawInRect(const CCRect& rect);

    // Generates mipmaps of level 0 (the sides should be powers of two).
    void generateMipmap();
    void setTexParameters(ccTexParams* texParams);
    // Linear sampling (mipmapped when the texture has mipmaps).
    void setAntiAliasTexParameters();
    // Nearest sampling (mipmapped when the texture has mipmaps).
    void setAliasTexParameters();
    bool hasMipmaps() const { return m_bHasMipmaps; }

    virtual CCTexture2DPixelFormat getPixelFormat() { return m_ePixelFormat; }
    virtual unsigned int getPixelsWide() { return m_uPixelsWide; }
    virtual unsigned int getPixelsHigh() { return m_uPixelsHigh; }
    virtual GLuint getName() { return m_uName; }
    virtual GLfloat getMaxS() { return m_fMaxS; }
    virtual void setMaxS(GLfloat maxS) { m_fMaxS = maxS; }
    virtual GLfloat getMaxT() { return m_fMaxT; }
    virtual void setMaxT(GLfloat maxT) { m_fMaxT = maxT; }
    // Content size in points (pixels over the director's content scale factor).
    virtual CCSize getContentSize();
    virtual CCGLProgram* getShaderProgram() { return m_pShaderProgram; }
    // Retains the new program, then releases the old one.
    virtual void setShaderProgram(CCGLProgram* program);

    const CCSize& getContentSizeInPixels() { return m_tContentSize; }
    bool hasPremultipliedAlpha() const { return m_bHasPremultipliedAlpha; }

    // Bits per pixel of the texture's own format; -1 for no format.
    int bitsPerPixelForFormat();
    // Bits per pixel of a format (RGB888 counts 32); -1 above PVRTC2.
    static int bitsPerPixelForFormat(CCTexture2DPixelFormat format);
    // Name of the texture's format ("RGBA8888" ...), null for no format.
    const char* stringForFormat();

    // free()s a pixel buffer; for callers that pass their own.
    void releaseData(void* data);
    // Returns data unchanged.
    void* keepData(void* data, unsigned int length);

    // Format of textures made from images with alpha (RGBA8888 at start).
    static void setDefaultAlphaPixelFormat(CCTexture2DPixelFormat format);
    static CCTexture2DPixelFormat defaultAlphaPixelFormat();
    // Whether PVR textures count as having premultiplied alpha (true at start).
    static void PVRImagesHavePremultipliedAlpha(bool haveAlphaPremultiplied);
    static bool PVRImagesHavePremultipliedAlpha();
    // Sets both class settings from the engine configuration keys
    // "engine.texture.pixel_format_for_png" and "engine.texture.pvrv2_has_alpha_premultiplied".
    static void readConfigurationDefaults();

private:
    bool initPremultipliedATextureWithImage(CCImage* image, unsigned int width, unsigned int height);
    // Takes over the GL texture of a finished PVR object.
    void adoptPVR(CCTexturePVR* pvr);
    void drawQuad(const GLfloat* vertices);
    void adoptDefaultProgram();

    CCTexture2DPixelFormat m_ePixelFormat;
    unsigned int m_uPixelsWide;
    unsigned int m_uPixelsHigh;
    GLuint m_uName;
    GLfloat m_fMaxS;
    GLfloat m_fMaxT;
    CCSize m_tContentSize;
    bool m_bHasPremultipliedAlpha;
    bool m_bHasMipmaps;
    CCGLProgram* m_pShaderProgram;
};

// Converts width x height pixels of an image (4 bytes RGBA when hasAlpha, else 3
// bytes RGB) into format: a new[] buffer the caller delete[]s, or null when the
// image's own bytes serve unchanged. Channels are truncated, 16-bit results native.
unsigned char* ccConvertImagePixels(const unsigned char* pixels, size_t count, bool hasAlpha,
                                    CCTexture2DPixelFormat format);

}  // namespace e2d
