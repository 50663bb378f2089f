// CCTexturePVR preparing: reading and unwrapping the file, the version 2 and 3
// headers, the format tables and the walk that finds each mipmap level. No GL.
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "gl/CCConfiguration.h"
#include "platform/CCCommon.h"
#include "support/CCFileUtils.h"
#include "support/ZipUtils.h"
#include "support/ccEndian.h"
#include "textures/CCTexturePVR.h"

#ifndef GL_BGRA_EXT
#define GL_BGRA_EXT 0x80E1
#endif

namespace e2d {

namespace {

// Fills the format and type of the compressed rows, which never reach GL, because compressed
// levels go through glCompressedTexImage2D.
constexpr GLenum kUnused = 0xFFFFFFFF;
// Both header versions are 52 bytes: version 2 has its magic at offset 44, and version 3 has the
// metadata length at 48.
constexpr size_t kHeaderLength = 52;
// Larger sides than any GPU takes; keeps the level arithmetic far from overflow.
constexpr uint32_t kMaxSide = 1u << 16;

// Rows of the format table, in the order the version tables name them.
enum {
    kRowBGRA8888,
    kRowRGBA8888,
    kRowRGBA4444,
    kRowRGBA5551,
    kRowRGB565,
    kRowRGB888,
    kRowA8,
    kRowI8,
    kRowAI88,
    kRowPVRTC2RGB,
    kRowPVRTC2RGBA,
    kRowPVRTC4RGB,
    kRowPVRTC4RGBA,
};

// Indexed by the kRow values, so every row must keep its place. bpp is bits per pixel; PVRTC rows
// carry their compressed bit rate.
const ccPVRTexturePixelFormatInfo kFormatRows[] = {
    {GL_RGBA, GL_BGRA_EXT, GL_UNSIGNED_BYTE, 32, false, true, kCCTexture2DPixelFormat_RGBA8888},
    {GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE, 32, false, true, kCCTexture2DPixelFormat_RGBA8888},
    {GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, 16, false, true, kCCTexture2DPixelFormat_RGBA4444},
    {GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, 16, false, true, kCCTexture2DPixelFormat_RGB5A1},
    {GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 16, false, false, kCCTexture2DPixelFormat_RGB565},
    {GL_RGB, GL_RGB, GL_UNSIGNED_BYTE, 24, false, false, kCCTexture2DPixelFormat_RGB888},
    {GL_ALPHA, GL_ALPHA, GL_UNSIGNED_BYTE, 8, false, false, kCCTexture2DPixelFormat_A8},
    {GL_LUMINANCE, GL_LUMINANCE, GL_UNSIGNED_BYTE, 8, false, false, kCCTexture2DPixelFormat_I8},
    {GL_LUMINANCE_ALPHA, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, 16, false, true, kCCTexture2DPixelFormat_AI88},
    {GL_COMPRESSED_RGB_PVRTC_2BPPV1_IMG, kUnused, kUnused, 2, true, false, kCCTexture2DPixelFormat_PVRTC2},
    {GL_COMPRESSED_RGBA_PVRTC_2BPPV1_IMG, kUnused, kUnused, 2, true, true, kCCTexture2DPixelFormat_PVRTC2},
    {GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG, kUnused, kUnused, 4, true, false, kCCTexture2DPixelFormat_PVRTC4},
    {GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG, kUnused, kUnused, 4, true, true, kCCTexture2DPixelFormat_PVRTC4},
};

// Version 2 pixel types (low byte of the flags), in search order; the last two
// need PVRTC support.
struct V2Type {
    uint32_t uType;
    int nRow;
};
// Searched front to back. The first nine entries are the uncompressed ones, and kUncompressedTypes
// relies on that to cut the search short when the GPU lacks PVRTC. Version 2 offers only the RGBA
// PVRTC rows.
const V2Type kV2Types[] = {
    {0x1A, kRowBGRA8888}, {0x12, kRowRGBA8888},   {0x10, kRowRGBA4444},   {0x11, kRowRGBA5551},
    {0x13, kRowRGB565},   {0x15, kRowRGB888},     {0x1B, kRowA8},         {0x16, kRowI8},
    {0x17, kRowAI88},     {0x18, kRowPVRTC2RGBA}, {0x19, kRowPVRTC4RGBA},
};

// Version 3 pixel formats: channel letters in the low word, channel bits in the
// high word (memory order, as ccReadLE64 reads the header's eight bytes); PVRTC
// formats are small whole values.
constexpr uint64_t v3Format(char c0, char c1, char c2, char c3, uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3) {
    // Each argument lands in its own byte. v3Format('r','g','b','a',8,8,8,8) holds the letters in
    // bytes 0 to 3 and the counts 8 in bytes 4 to 7; a zero letter marks an absent channel.
    return static_cast<uint64_t>(static_cast<uint8_t>(c0)) | static_cast<uint64_t>(static_cast<uint8_t>(c1)) << 8 |
           static_cast<uint64_t>(static_cast<uint8_t>(c2)) << 16 |
           static_cast<uint64_t>(static_cast<uint8_t>(c3)) << 24 | static_cast<uint64_t>(b0) << 32 |
           static_cast<uint64_t>(b1) << 40 | static_cast<uint64_t>(b2) << 48 | static_cast<uint64_t>(b3) << 56;
}
struct V3Format {
    uint64_t uFormat;
    int nRow;
};
// As in kV2Types, the nine uncompressed formats come first. The PVRTC values 0 to 3 have all upper
// bytes zero, so they cannot equal a lettered format.
const V3Format kV3Formats[] = {
    {v3Format('b', 'g', 'r', 'a', 8, 8, 8, 8), kRowBGRA8888},
    {v3Format('r', 'g', 'b', 'a', 8, 8, 8, 8), kRowRGBA8888},
    {v3Format('r', 'g', 'b', 'a', 4, 4, 4, 4), kRowRGBA4444},
    {v3Format('r', 'g', 'b', 'a', 5, 5, 5, 1), kRowRGBA5551},
    {v3Format('r', 'g', 'b', 0, 5, 6, 5, 0), kRowRGB565},
    {v3Format('r', 'g', 'b', 0, 8, 8, 8, 0), kRowRGB888},
    {v3Format('a', 0, 0, 0, 8, 0, 0, 0), kRowA8},
    {v3Format('l', 0, 0, 0, 8, 0, 0, 0), kRowI8},
    {v3Format('l', 'a', 0, 0, 8, 8, 0, 0), kRowAI88},
    {0, kRowPVRTC2RGB},
    {1, kRowPVRTC2RGBA},
    {2, kRowPVRTC4RGB},
    {3, kRowPVRTC4RGBA},
};
// Both version tables hold their uncompressed entries at the front, and both searches stop at this
// count without PVRTC support.
constexpr unsigned int kUncompressedTypes = 9;

// Zero is not a power of two, so a zero side fails this test when the GPU lacks NPOT support.
bool isPowerOfTwo(uint32_t v) { return v != 0 && (v & (v - 1)) == 0; }

// Points at s_capsOverride while an override is set and is null otherwise; every thread that
// prepares reads this one copy.
const CCTexturePVRCaps* s_pCapsOverride = nullptr;
CCTexturePVRCaps s_capsOverride;

}  // namespace

// ===== capabilities =====

CCTexturePVRCaps CCTexturePVR::capabilities() {
    if (s_pCapsOverride != nullptr) return *s_pCapsOverride;
    CCConfiguration* pConf = CCConfiguration::sharedConfiguration();
    // BGRA8888 through either extension: the EXT one (Mesa's) uploads with the BGRA
    // internal format, see createGLTexture.
    const bool bBGRA = pConf->supportsBGRA8888() || pConf->hasGLExtension(kBGRAExtension);
    // The answers are read again on every call (once per header parse), so each prepare sees the
    // configuration as it stands at that moment.
    return CCTexturePVRCaps{pConf->supportsNPOT(), pConf->supportsPVRTC(), bBGRA};
}

void CCTexturePVR::setCapabilitiesOverride(const CCTexturePVRCaps* caps) {
    // The caller's struct is copied, so it need not outlive the call; a later call replaces the
    // copy.
    if (caps != nullptr) s_capsOverride = *caps;
    s_pCapsOverride = caps != nullptr ? &s_capsOverride : nullptr;
}

// ===== preparing =====

bool CCTexturePVR::initWithContentsOfFile(const char* path) {
    if (path == nullptr) return false;
    // Lowercased only to match the wrapper extensions; the file is read under the original path.
    std::string strLower(path);
    for (char& c : strLower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));

    unsigned char* pData = nullptr;
    long nLength = 0;
    bool bMalloc = true;
    // The extensions match anywhere in the path, and ".ccz" is tested before ".gz"; every other
    // name is read as raw bytes.
    if (strLower.find(".ccz") != std::string::npos) {
        nLength = ZipUtils::ccInflateCCZFile(path, &pData);
    } else if (strLower.find(".gz") != std::string::npos) {
        nLength = ZipUtils::ccInflateGZipFile(path, &pData);
    } else {
        unsigned long uSize = 0;
        pData = CCFileUtils::sharedFileUtils()->getFileData(path, "rb", &uSize);
        nLength = static_cast<long>(uSize);
        // getFileData's buffer is freed with delete[] and the inflated ones with free; bMalloc
        // carries that choice into m_bDataFromMalloc.
        bMalloc = false;
    }
    // A negative length means the inflate failed. Any buffer is freed with its own allocator, and
    // the object keeps its previous data and fields.
    if (pData == nullptr || nLength < 0) {
        if (bMalloc) std::free(pData);
        else delete[] pData;
        return false;
    }
    // Only a successful read replaces the earlier file: the old data and fields are dropped just
    // before the new buffer is taken over.
    freeData();
    resetFields();
    m_pData = pData;
    m_bDataFromMalloc = bMalloc;
    const size_t nLen = static_cast<size_t>(nLength);
    // A file that fails the version 2 parse, whether by magic or by a later check, is then tried
    // as version 3.
    if (unpackPVRv2Data(pData, nLen) || unpackPVRv3Data(pData, nLen)) return true;
    CCLog("PVR: [%s] not a PVR texture this GPU can use", path);
    freeData();
    return false;
}

bool CCTexturePVR::initWithData(const unsigned char* data, size_t length) {
    if (data == nullptr) return false;
    // A zero length still gets a one-byte buffer, so the copy is never null; the unpackers then
    // reject it as shorter than a header.
    unsigned char* pCopy = static_cast<unsigned char*>(std::malloc(length > 0 ? length : 1));
    if (pCopy == nullptr) return false;
    if (length > 0) std::memcpy(pCopy, data, length);
    freeData();
    resetFields();
    m_pData = pCopy;
    m_bDataFromMalloc = true;
    if (unpackPVRv2Data(pCopy, length) || unpackPVRv3Data(pCopy, length)) return true;
    freeData();
    return false;
}

// Leaves the level table and m_eFormat untouched; with m_uNumberOfMipmaps at 0 the old entries can
// no longer be reached.
void CCTexturePVR::resetFields() {
    m_pPixelFormatInfo = nullptr;
    m_uNumberOfMipmaps = 0;
    m_uWidth = 0;
    m_uHeight = 0;
    m_uName = 0;
    m_bHasAlpha = false;
    m_bHasPremultipliedAlpha = false;
    m_bForcePremultipliedAlpha = false;
    m_bRetainName = false;
}

void CCTexturePVR::freeData() {
    if (m_bDataFromMalloc) {
        std::free(m_pData);
    } else {
        delete[] m_pData;
    }
    m_pData = nullptr;
}

bool CCTexturePVR::unpackPVRv2Data(const unsigned char* data, size_t len) {
    // The length is checked first, so the magic read at offset 44 stays inside the data.
    if (data == nullptr || len < kHeaderLength || std::memcmp(data + 44, "PVR!", 4) != 0) return false;
    const CCTexturePVRCaps caps = capabilities();
    // The version 2 fields are little-endian 32-bit words: height at 4, width at 8, flags at 16,
    // data length at 20 and alpha mask at 40.
    const uint32_t uHeight = ccReadLE32(data + 4);
    const uint32_t uWidth = ccReadLE32(data + 8);
    const uint32_t uType = ccReadLE32(data + 16) & 0xFF;
    const uint32_t uDataLength = ccReadLE32(data + 20);
    // Without NPOT support a 64 x 48 file is refused, because 48 is not a power of two.
    if (!caps.npot && (!isPowerOfTwo(uWidth) || !isPowerOfTwo(uHeight))) return false;

    const unsigned int uTypes = caps.pvrtc ? sizeof(kV2Types) / sizeof(kV2Types[0]) : kUncompressedTypes;
    const V2Type* pType = nullptr;
    for (unsigned int i = 0; i < uTypes && pType == nullptr; ++i) {
        if (kV2Types[i].uType == uType) pType = &kV2Types[i];
    }
    if (pType == nullptr) return false;
    // len is at least 52 here, so len - kHeaderLength cannot wrap, and the limit given to
    // walkLevels stays inside the file.
    if (uDataLength > len - kHeaderLength) {
        CCLog("PVR: data length %u past the end of a %zu-byte file", uDataLength, len);
        return false;
    }
    m_pPixelFormatInfo = &kFormatRows[pType->nRow];
    m_uNumberOfMipmaps = 0;
    m_uWidth = uWidth;
    m_uHeight = uHeight;
    // A nonzero alpha bit mask sets hasAlpha, whatever the chosen row's own alpha flag says.
    m_bHasAlpha = ccReadLE32(data + 40) != 0;
    m_eFormat = m_pPixelFormatInfo->ccPixelFormat;
    // With maxLevels 0, the levels fill the data block from the end of the header to its declared
    // end.
    return walkLevels(data, kHeaderLength, kHeaderLength + uDataLength, 0, pType->nRow == kRowBGRA8888, caps);
}

bool CCTexturePVR::unpackPVRv3Data(const unsigned char* data, size_t len) {
    if (data == nullptr || len < kHeaderLength || std::memcmp(data, "PVR\3", 4) != 0) return false;
    const CCTexturePVRCaps caps = capabilities();
    // The eight pixel-format bytes at offset 8, compared whole against kV3Formats.
    const uint64_t uFormat = ccReadLE64(data + 8);
    const unsigned int uFormats = caps.pvrtc ? sizeof(kV3Formats) / sizeof(kV3Formats[0]) : kUncompressedTypes;
    const V3Format* pFormat = nullptr;
    for (unsigned int i = 0; i < uFormats && pFormat == nullptr; ++i) {
        if (kV3Formats[i].uFormat == uFormat) pFormat = &kV3Formats[i];
    }
    if (pFormat == nullptr) return false;
    // The declared level count is at 44 and the metadata length at 48; the levels start right
    // after the metadata.
    const uint32_t uMipmaps = ccReadLE32(data + 44);
    const uint32_t uMetadata = ccReadLE32(data + 48);
    // This is the same wrap-free bound as in version 2, since len is at least 52 here.
    if (uMetadata > len - kHeaderLength) {
        CCLog("PVR: metadata length %u past the end of a %zu-byte file", uMetadata, len);
        return false;
    }
    if (uMipmaps > CC_PVRMIPMAP_MAX) {
        CCLog("PVR: %u mipmap levels declared, at most %u read", uMipmaps, CC_PVRMIPMAP_MAX);
        return false;
    }
    m_pPixelFormatInfo = &kFormatRows[pFormat->nRow];
    m_eFormat = m_pPixelFormatInfo->ccPixelFormat;
    m_bHasAlpha = m_pPixelFormatInfo->alpha;
    // Version 3 always sets the forced flag. The flags word at offset 4, bit value 2, says whether
    // the pixels are premultiplied.
    m_bForcePremultipliedAlpha = true;
    m_bHasPremultipliedAlpha = (ccReadLE32(data + 4) & 2) != 0;
    m_uHeight = ccReadLE32(data + 24);
    m_uWidth = ccReadLE32(data + 28);
    m_uNumberOfMipmaps = 0;
    // Zero declared levels is accepted with an empty table, which also skips walkLevels and with
    // it the BGRA and side-length checks.
    if (uMipmaps == 0) return true;
    // Here the declared count stops the walk, not the end of the data; len only caps how many
    // bytes each level may take.
    return walkLevels(data, kHeaderLength + uMetadata, len, uMipmaps, pFormat->nRow == kRowBGRA8888, caps);
}

// Records levels from start: while the offset is below limit (maxLevels 0), or
// exactly maxLevels. PVRTC levels count at least 2 x 2 blocks; uncompressed levels
// count their own pixels. A level past the table's 16 entries or of no bytes fails.
bool CCTexturePVR::walkLevels(const unsigned char* data, size_t start, size_t limit, unsigned int maxLevels, bool bgra,
                              const CCTexturePVRCaps& caps) {
    // BGRA rows need the bgra8888 answer, which capabilities derives from either of the two BGRA
    // extensions.
    if (bgra && !caps.bgra8888) return false;
    if (m_uWidth > kMaxSide || m_uHeight > kMaxSide) {
        CCLog("PVR: %u x %u pixels is beyond any texture", m_uWidth, m_uHeight);
        return false;
    }
    const ccPVRTexturePixelFormatInfo& info = *m_pPixelFormatInfo;
    const bool bPVRTC2 = info.compressed && info.bpp == 2;
    const bool bPVRTC4 = info.compressed && info.bpp == 4;
    uint64_t uWidth = m_uWidth;
    uint64_t uHeight = m_uHeight;
    size_t nOffset = start;
    m_uNumberOfMipmaps = 0;
    while (maxLevels != 0 ? m_uNumberOfMipmaps < maxLevels : nOffset < limit) {
        if (m_uNumberOfMipmaps >= CC_PVRMIPMAP_MAX) {
            CCLog("PVR: more than %u mipmap levels in the data", CC_PVRMIPMAP_MAX);
            return false;
        }
        uint64_t uBlockPixels = 1;
        uint64_t uWidthBlocks = uWidth;
        uint64_t uHeightBlocks = uHeight;
        if (bPVRTC4 || bPVRTC2) {
            uBlockPixels = bPVRTC4 ? 16 : 32;
            uWidthBlocks = bPVRTC4 ? uWidth / 4 : uWidth / 8;
            uHeightBlocks = uHeight / 4;
            if (uWidthBlocks < 2) uWidthBlocks = 2;
            if (uHeightBlocks < 2) uHeightBlocks = 2;
        }
        // A block's bytes are block pixels * bpp / 8. A 64 x 64 PVRTC4 level is 16 x 16 blocks of
        // 8 bytes, 2048 bytes in all. A 4 x 4 PVRTC4 level is raised to 2 x 2 blocks, 32 bytes. An
        // 8 x 4 RGB565 level is 8 x 4 one-pixel blocks of 2 bytes, 64 bytes. With sides at most
        // 65536, the product stays below 2^35.
        const uint64_t uSize = uWidthBlocks * uHeightBlocks * (uBlockPixels * info.bpp / 8);
        const size_t nLeft = nOffset < limit ? limit - nOffset : 0;
        // A level is clamped to the bytes left, so a short last level is recorded short, and
        // createGLTexture refuses it if it is uncompressed. In the declared-count mode, a level
        // past the end is recorded with length 0.
        const size_t nLength = uSize < nLeft ? static_cast<size_t>(uSize) : nLeft;
        // uSize is 0 only when a side is 0, and halving never produces 0, so only the first level
        // can hit this.
        if (uSize == 0 || (maxLevels == 0 && nLength == 0)) {
            CCLog("PVR: level %u of %llu x %llu pixels holds no bytes", m_uNumberOfMipmaps,
                  static_cast<unsigned long long>(uWidth), static_cast<unsigned long long>(uHeight));
            return false;
        }
        // The addresses point into m_pData, so the table is valid only while the object keeps its
        // data.
        m_asMipmaps[m_uNumberOfMipmaps].address = data + nOffset;
        m_asMipmaps[m_uNumberOfMipmaps].len = static_cast<unsigned int>(nLength);
        ++m_uNumberOfMipmaps;
        nOffset += nLength;
        // The same halving as createGLTexture, so level i here has the size that is uploaded as
        // level i there.
        uWidth = uWidth / 2 > 0 ? uWidth / 2 : 1;
        uHeight = uHeight / 2 > 0 ? uHeight / 2 : 1;
    }
    return true;
}

// ===== the loader thread's entry =====

CCObject* CCTexturePVR::prepareForLoader(const char* path) {
    // Returned at +1 reference; on failure, release drops the only reference.
    CCTexturePVR* pPVR = new CCTexturePVR();
    if (!pPVR->initWithContentsOfFile(path)) {
        pPVR->release();
        return nullptr;
    }
    return pPVR;
}

}  // namespace e2d
