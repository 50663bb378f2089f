// CCImage: file and byte decoding, raw pixels, the loader-thread path and
// saving. Text rendering is in CCImageText.cpp.
#include "support/CCImage.h"

#include <atomic>
#include <cstring>
#include <new>
#include <vector>

#include "platform/CCCommon.h"
#include "support/CCAtomicFile.h"
#include "support/CCFileUtils.h"
#include "support/CCImageCodecs.h"

namespace e2d {

namespace {
// Atomic because the loader is installed on one thread and read by loads on the loader thread.
std::atomic<CCImage::PVRLoadFunc> s_pfnPVRLoader{nullptr};
// 64 x 1024 x 1024 = 67,108,864 pixels; sizeAllowed reads it through getMaxPixels.
std::atomic<unsigned long> s_nMaxPixels{64ul * 1024 * 1024};
}  // namespace

CCImage::CCImage()
    : m_nWidth(0),
      m_nHeight(0),
      m_nBitsPerComponent(0),
      m_pData(nullptr),
      m_bHasAlpha(false),
      m_bPreMulti(false),
      m_pTexturePVR(nullptr) {}

// The pixels go to releasePixels with their own size, which may keep the buffer for the next
// allocPixels of that size.
CCImage::~CCImage() {
    CC_SAFE_RELEASE(m_pTexturePVR);
    imagecodec::releasePixels(m_pData, m_nWidth, m_nHeight);
}

void CCImage::setPVRLoader(PVRLoadFunc pfnLoader) { s_pfnPVRLoader.store(pfnLoader); }

void CCImage::setMaxPixels(unsigned long nPixels) { s_nMaxPixels.store(nPixels); }

unsigned long CCImage::getMaxPixels() { return s_nMaxPixels.load(); }

void CCImage::adopt(unsigned char* pPixels, unsigned nWidth, unsigned nHeight, bool bPremultiplied) {
    // The old buffer is released with the old width and height before they are overwritten, since
    // releasePixels needs its true size. Callers pass sides of at most 0xFFFF, so the casts lose
    // nothing.
    imagecodec::releasePixels(m_pData, m_nWidth, m_nHeight);
    m_pData = pPixels;
    m_nWidth = static_cast<unsigned short>(nWidth);
    m_nHeight = static_cast<unsigned short>(nHeight);
    m_nBitsPerComponent = 8;
    m_bHasAlpha = true;
    m_bPreMulti = bPremultiplied;
}

// Takes ownership of pData and deletes it on every path; a null pData means the read failed and
// gives false without decoding.
bool CCImage::decodeFileData(unsigned char* pData, unsigned long nSize, const char* pszPath) {
    bool bRet = false;
    if (pData != nullptr) {  // an empty file is refused by the decoder with its log line
        imagecodec::Bitmap oBitmap;
        bRet = imagecodec::decode(pData, nSize, oBitmap, pszPath);
        if (bRet) {
            adopt(oBitmap.pPixels, oBitmap.nWidth, oBitmap.nHeight, oBitmap.bPremultiplied);
        }
    }
    delete[] pData;
    return bRet;
}

// The format argument is unused; decode finds the format from the bytes.
bool CCImage::initWithImageFile(const char* strPath, EImageFormat) {
    if (strPath == nullptr) {
        return false;
    }
    CCFileUtils* pUtils = CCFileUtils::sharedFileUtils();
    std::string strFull = pUtils->fullPathForFilename(strPath);
    unsigned long nSize = 0;
    unsigned char* pData = pUtils->getFileData(strFull.c_str(), "rb", &nSize);
    return decodeFileData(pData, nSize, strFull.c_str());
}

bool CCImage::initWithImageFileThreadSafe(const char* fullpath, EImageFormat) {
    if (fullpath == nullptr) {
        return false;
    }
    // Matches ".pvr" anywhere in the path, so "a.pvr.ccz" also goes to the loader; the pixel data
    // is left as it was.
    if (std::strstr(fullpath, ".pvr") != nullptr) {
        PVRLoadFunc pfnLoader = s_pfnPVRLoader.load();
        if (pfnLoader == nullptr) {
            CCLog("IMAGE: [%s] no PVR loader installed", fullpath);
            return false;
        }
        CCObject* pPVR = pfnLoader(fullpath);
        if (pPVR == nullptr) {
            return false;
        }
        // The previous PVR object is released before the new one is kept, so repeated loads hold
        // only one.
        CC_SAFE_RELEASE(m_pTexturePVR);
        m_pTexturePVR = pPVR;
        return true;
    }
    unsigned long nSize = 0;
    unsigned char* pData = CCFileUtils::sharedFileUtils()->getFileData(fullpath, "rb", &nSize);
    return decodeFileData(pData, nSize, fullpath);
}

// Width, height and bits are used only for raw data; the caller keeps pData, and decoded pixels
// are a new buffer.
bool CCImage::initWithImageData(void* pData, int nDataLen, EImageFormat eFmt, int nWidth, int nHeight,
                                int nBitsPerComponent) {
    if (pData == nullptr || nDataLen <= 0) {
        return false;
    }
    if (eFmt == kFmtRawData) {
        return initWithRawData(pData, nDataLen, nWidth, nHeight, nBitsPerComponent);
    }
    imagecodec::Bitmap oBitmap;
    if (!imagecodec::decode(static_cast<unsigned char*>(pData), static_cast<size_t>(nDataLen), oBitmap, "data")) {
        return false;
    }
    adopt(oBitmap.pPixels, oBitmap.nWidth, oBitmap.nHeight, oBitmap.bPremultiplied);
    return true;
}

bool CCImage::initWithRawData(void* pData, int nDataLen, int nWidth, int nHeight, int nBitsPerComponent) {
    if (nWidth <= 0 || nHeight <= 0 || pData == nullptr) {
        return false;
    }
    if (nWidth > 0xFFFF || nHeight > 0xFFFF) {
        CCLog("IMAGE: raw size %d x %d refused", nWidth, nHeight);
        return false;
    }
    // Example: 2 x 3 pixels need 24 bytes, so a 20-byte buffer is refused; the 0xFFFF limit above
    // keeps this product within size_t.
    size_t nNeeded = static_cast<size_t>(nWidth) * static_cast<size_t>(nHeight) * 4;
    if (nDataLen < 0 || static_cast<size_t>(nDataLen) < nNeeded) {
        CCLog("IMAGE: raw data of %d bytes is short of %d x %d pixels", nDataLen, nWidth, nHeight);
        return false;
    }
    unsigned char* pCopy = new (std::nothrow) unsigned char[nNeeded];
    if (pCopy == nullptr) {
        return false;
    }
    std::memcpy(pCopy, pData, nNeeded);
    // The image's current flag is passed on, so a new image takes the bytes as not premultiplied.
    bool bPreMulti = m_bPreMulti;
    adopt(pCopy, static_cast<unsigned>(nWidth), static_cast<unsigned>(nHeight), bPreMulti);
    // Replaces the 8 that adopt set with the caller's value.
    m_nBitsPerComponent = nBitsPerComponent;
    return true;
}

bool CCImage::saveToFile(const char* pszFilePath, bool bToRGB) {
    if (pszFilePath == nullptr || m_pData == nullptr) {
        CCLog("IMAGE: [%s] nothing to save", pszFilePath != nullptr ? pszFilePath : "");
        return false;
    }
    const bool bPng = std::strstr(pszFilePath, ".png") != nullptr;
    // Alpha is written only for a ".png" path of an image with alpha when bToRGB is false; the
    // default true gives RGB.
    const bool bRgba = bPng && m_bHasAlpha && !bToRGB;
    const size_t nPixels = static_cast<size_t>(m_nWidth) * m_nHeight;
    std::vector<unsigned char> vecPixels;
    if (bRgba) {
        vecPixels.assign(m_pData, m_pData + nPixels * 4);
        if (m_bPreMulti) {
            // The copy is unpremultiplied so the file stores straight alpha while m_pData stays
            // premultiplied.
            imagecodec::unpremultiply(vecPixels.data(), nPixels);
        }
    } else {
        vecPixels.resize(nPixels * 3);
        // Drops each pixel's fourth byte: bytes 4i to 4i+2 become 3i to 3i+2.
        for (size_t i = 0; i < nPixels; ++i) {
            std::memcpy(&vecPixels[i * 3], m_pData + i * 4, 3);
        }
    }
    std::string strEncoded;
    bool bEncoded = bPng ? imagecodec::encodePng(vecPixels.data(), m_nWidth, m_nHeight, bRgba, strEncoded)
                         : imagecodec::encodeJpeg(vecPixels.data(), m_nWidth, m_nHeight, 100, strEncoded);
    if (!bEncoded) {
        CCLog("IMAGE: [%s] cannot encode", pszFilePath);
        return false;
    }
    // The file is written only after encoding has succeeded; the write's result is returned.
    return CCAtomicFile::write(pszFilePath, strEncoded);
}

}  // namespace e2d
