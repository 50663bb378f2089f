// CCImage: a decoded bitmap of 32-bit RGBA pixels (rows top to bottom): from
// PNG, JPEG, TIFF or WebP bytes, from raw pixels, or from text rendered with a
// font; and written back as PNG or JPEG.
#pragma once

#include <string>

#include "base/CCObject.h"

namespace e2d {

class CCImage : public CCObject {
public:
    enum EImageFormat {
        kFmtJpg = 0,
        kFmtPng = 1,
        kFmtTiff = 2,
        kFmtWebp = 3,
        kFmtRawData = 4,
        kFmtUnKnown = 6,
    };

    // Low nibble horizontal (1 left, 2 right, 3 centre), high nibble vertical
    // (1 top, 2 bottom, 3 centre).
    enum ETextAlign {
        kAlignCenter = 0x33,
        kAlignTop = 0x13,
        kAlignTopRight = 0x12,
        kAlignRight = 0x32,
        kAlignBottomRight = 0x22,
        kAlignBottom = 0x23,
        kAlignBottomLeft = 0x21,
        kAlignLeft = 0x31,
        kAlignTopLeft = 0x11,
    };

    // Loads a ".pvr" path on the loader thread: a +1 object that the image keeps
    // and releases, or null. Installed by the texture area.
    typedef CCObject* (*PVRLoadFunc)(const char* pszPath);

    CCImage();
    ~CCImage() override;

    // Resolves the name, reads the file through the file utilities and decodes it.
    bool initWithImageFile(const char* strPath, EImageFormat imageType = kFmtPng);
    // Loader-thread load of a full path: ".pvr" paths go to the PVR loader,
    // others are read and decoded.
    bool initWithImageFileThreadSafe(const char* fullpath, EImageFormat imageType = kFmtPng);
    // Decodes the bytes (the format is found from the bytes), or wraps raw RGBA.
    bool initWithImageData(void* pData, int nDataLen, EImageFormat eFmt = kFmtUnKnown, int nWidth = 0, int nHeight = 0,
                           int nBitsPerComponent = 8);
    // Copies width x height x 4 bytes; false when the size is 0 or the buffer shorter.
    bool initWithRawData(void* pData, int nDataLen, int nWidth, int nHeight, int nBitsPerComponent);
    // White text, no shadow, no stroke.
    bool initWithString(const char* pText, int nWidth = 0, int nHeight = 0, ETextAlign eAlignMask = kAlignCenter,
                        const char* pFontName = nullptr, int nSize = 0);
    bool initWithStringShadowStroke(const char* pText, int nWidth = 0, int nHeight = 0,
                                    ETextAlign eAlignMask = kAlignCenter, const char* pFontName = nullptr,
                                    int nSize = 0, float textTintR = 1, float textTintG = 1, float textTintB = 1,
                                    bool shadow = false, float shadowOffsetX = 0.0, float shadowOffsetY = 0.0,
                                    float shadowOpacity = 0.0, float shadowBlur = 0.0, bool stroke = false,
                                    float strokeR = 1, float strokeG = 1, float strokeB = 1, float strokeSize = 1);
    // PNG when the path contains ".png" (case-sensitive), else JPEG at full
    // quality; RGB only unless a PNG of an image with alpha and not bToRGB.
    // False (and a log line) when nothing could be written.
    bool saveToFile(const char* pszFilePath, bool bToRGB = true);

    unsigned char* getData() { return m_pData; }
    int getDataLen() { return m_nWidth * m_nHeight; }
    bool hasAlpha() { return m_bHasAlpha; }
    bool isPremultipliedAlpha() { return m_bPreMulti; }
    virtual unsigned short getWidth() { return m_nWidth; }
    virtual unsigned short getHeight() { return m_nHeight; }
    virtual int getBitsPerComponent() { return m_nBitsPerComponent; }
    // The kept PVR object, or null.
    CCObject* getTexturePVR() { return m_pTexturePVR; }

    static void setPVRLoader(PVRLoadFunc pfnLoader);
    // Decoded images above this many pixels are refused (default 64 M pixels).
    static void setMaxPixels(unsigned long nPixels);
    static unsigned long getMaxPixels();

protected:
    // Takes the pixels (new[] buffer) and size of a decoded or rendered bitmap.
    void adopt(unsigned char* pPixels, unsigned nWidth, unsigned nHeight, bool bPremultiplied);
    bool decodeFileData(unsigned char* pData, unsigned long nSize, const char* pszPath);

    unsigned short m_nWidth;
    unsigned short m_nHeight;
    int m_nBitsPerComponent;
    unsigned char* m_pData;
    bool m_bHasAlpha;
    bool m_bPreMulti;
    CCObject* m_pTexturePVR;
};

}  // namespace e2d
