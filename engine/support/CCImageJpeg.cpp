// JPEG through libjpeg: decoding to RGBA8 (no alpha) and encoding RGB. The
// library's fatal errors come back through a longjmp to the call's start.
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>

#include "platform/CCCommon.h"
#include "support/CCImageCodecs.h"

namespace e2d {
namespace imagecodec {

namespace {

// oMgr must stay the first member: libjpeg only holds a pointer to oMgr, and onJpegError casts
// that pointer back to the whole JpegError to reach the jump buffer and the message text.
struct JpegError {
    jpeg_error_mgr oMgr;
    jmp_buf oJump;
    char szMessage[JMSG_LENGTH_MAX];
};

void onJpegError(j_common_ptr pInfo) {
    JpegError* pErr = reinterpret_cast<JpegError*>(pInfo->err);
    (*pInfo->err->format_message)(pInfo, pErr->szMessage);
    // Jumps back to the setjmp in decodeJpeg or encodeJpeg with the formatted message already in
    // szMessage, so the failing libjpeg call never returns to its caller.
    longjmp(pErr->oJump, 1);
}

// Warnings and trace messages are dropped; only fatal errors reach the log, through the setjmp
// branch.
void onJpegMessage(j_common_ptr, int) {}

// Adobe CMYK (stored inverted) to RGBA.
void cmykToRgba(const unsigned char* pCmyk, unsigned char* pRgba, unsigned nPixels) {
    for (unsigned i = 0; i < nPixels; ++i, pCmyk += 4, pRgba += 4) {
        unsigned k = pCmyk[3];
        for (int c = 0; c < 3; ++c) {
            // The inverted channel times the inverted K, rounded to nearest: c=200, k=255 gives
            // (51000+127)/255 = 200; c=128, k=128 gives 16511/255 = 64.
            pRgba[c] = static_cast<unsigned char>((pCmyk[c] * k + 127) / 255);
        }
        // CMYK carries no alpha, so every pixel comes out opaque.
        pRgba[3] = 255;
    }
}

// The decoder's state that must survive a longjmp.
struct JpegDecode {
    jpeg_decompress_struct oInfo;
    JpegError oErr;
    unsigned char* pPixels = nullptr;
    unsigned char* pRow = nullptr;
};

bool readScanlines(JpegDecode& oJob, bool bCmyk) {
    jpeg_decompress_struct& oInfo = oJob.oInfo;
    const unsigned nWidth = oInfo.output_width;
    while (oInfo.output_scanline < oInfo.output_height) {
        // Each row goes at its own place in the tightly packed RGBA buffer of nWidth*4 bytes per
        // row, indexed by the scanline libjpeg is about to produce.
        unsigned char* pDest = oJob.pPixels + static_cast<size_t>(oInfo.output_scanline) * nWidth * 4;
        // RGBA output is written straight into the bitmap; CMYK output has 4 bytes per pixel in
        // another layout, so it lands in the scratch row first.
        JSAMPROW pRow = bCmyk ? oJob.pRow : pDest;
        // With a memory source a short file is not a fatal error here: jpeg_read_scanlines can
        // return 0 rows, and that ends the decode as a failure.
        if (jpeg_read_scanlines(&oInfo, &pRow, 1) != 1) {
            return false;
        }
        if (bCmyk) {
            cmykToRgba(oJob.pRow, pDest, nWidth);
        }
    }
    return true;
}

}  // namespace

bool decodeJpeg(const unsigned char* pData, size_t nLength, Bitmap& oOut, const char* pszSource) {
    JpegDecode oJob;
    oJob.oInfo.err = jpeg_std_error(&oJob.oErr.oMgr);
    oJob.oErr.oMgr.error_exit = onJpegError;
    oJob.oErr.oMgr.emit_message = onJpegMessage;
    // setjmp returns 0 when first called; a nonzero return means a libjpeg call made after this
    // point failed and jumped back, so whatever was allocated by then is freed here.
    if (setjmp(oJob.oErr.oJump) != 0) {
        CCLog("IMAGE: [%s] bad JPEG: %s", pszSource, oJob.oErr.szMessage);
        jpeg_destroy_decompress(&oJob.oInfo);
        delete[] oJob.pPixels;
        delete[] oJob.pRow;
        return false;
    }
    jpeg_create_decompress(&oJob.oInfo);
    jpeg_mem_src(&oJob.oInfo, pData, static_cast<unsigned long>(nLength));
    jpeg_read_header(&oJob.oInfo, TRUE);
    // CMYK and YCCK files are asked for raw CMYK, and cmykToRgba turns them into RGBA; every other
    // colour space goes straight to RGBA.
    bool bCmyk = oJob.oInfo.jpeg_color_space == JCS_CMYK || oJob.oInfo.jpeg_color_space == JCS_YCCK;
    oJob.oInfo.out_color_space = bCmyk ? JCS_CMYK : JCS_EXT_RGBA;
    // The size is checked before jpeg_start_decompress, so a refused image never gets a pixel
    // buffer.
    if (!sizeAllowed(oJob.oInfo.image_width, oJob.oInfo.image_height, pszSource)) {
        jpeg_destroy_decompress(&oJob.oInfo);
        return false;
    }
    jpeg_start_decompress(&oJob.oInfo);
    oJob.pPixels = allocPixels(oJob.oInfo.output_width, oJob.oInfo.output_height);
    // The scratch row is only needed for CMYK; a failed nothrow allocation leaves it null and is
    // caught just below.
    oJob.pRow = bCmyk ? new (std::nothrow) unsigned char[static_cast<size_t>(oJob.oInfo.output_width) * 4] : nullptr;
    // Short-circuit order: no scanline is read unless both buffers exist.
    bool bOk = oJob.pPixels != nullptr && (!bCmyk || oJob.pRow != nullptr) && readScanlines(oJob, bCmyk);
    if (!bOk) {
        CCLog("IMAGE: [%s] bad JPEG: short or out of memory", pszSource);
        jpeg_destroy_decompress(&oJob.oInfo);
        delete[] oJob.pPixels;
        delete[] oJob.pRow;
        return false;
    }
    jpeg_finish_decompress(&oJob.oInfo);
    // The pixel buffer now belongs to oOut and is not freed here; only the scratch row is.
    oOut.pPixels = oJob.pPixels;
    oOut.nWidth = oJob.oInfo.output_width;
    oOut.nHeight = oJob.oInfo.output_height;
    oOut.bPremultiplied = false;
    jpeg_destroy_decompress(&oJob.oInfo);
    delete[] oJob.pRow;
    return true;
}

namespace {

struct JpegEncode {
    jpeg_compress_struct oInfo;
    JpegError oErr;
    unsigned char* pBuffer = nullptr;
    unsigned long nSize = 0;
};

}  // namespace

bool encodeJpeg(const unsigned char* pRgb, unsigned nWidth, unsigned nHeight, int nQuality, std::string& strOut) {
    JpegEncode oJob;
    oJob.oInfo.err = jpeg_std_error(&oJob.oErr.oMgr);
    oJob.oErr.oMgr.error_exit = onJpegError;
    oJob.oErr.oMgr.emit_message = onJpegMessage;
    if (setjmp(oJob.oErr.oJump) != 0) {
        CCLog("IMAGE: JPEG encoding failed: %s", oJob.oErr.szMessage);
        jpeg_destroy_compress(&oJob.oInfo);
        std::free(oJob.pBuffer);
        return false;
    }
    jpeg_create_compress(&oJob.oInfo);
    // libjpeg allocates and grows pBuffer as it writes and stores its final length in nSize; both
    // are only valid after jpeg_finish_compress.
    jpeg_mem_dest(&oJob.oInfo, &oJob.pBuffer, &oJob.nSize);
    oJob.oInfo.image_width = nWidth;
    oJob.oInfo.image_height = nHeight;
    oJob.oInfo.input_components = 3;
    oJob.oInfo.in_color_space = JCS_RGB;
    // jpeg_set_defaults reads in_color_space, so the colour space and component count have to be
    // set before this call.
    jpeg_set_defaults(&oJob.oInfo);
    // TRUE forces baseline quantization tables, limiting their values to 8 bits so that the output
    // stays baseline JPEG.
    jpeg_set_quality(&oJob.oInfo, nQuality, TRUE);
    jpeg_start_compress(&oJob.oInfo, TRUE);
    while (oJob.oInfo.next_scanline < nHeight) {
        // Input rows are tightly packed RGB of nWidth*3 bytes; the const_cast only matches
        // JSAMPROW, since libjpeg reads these rows and does not write them.
        JSAMPROW pRow = const_cast<unsigned char*>(pRgb) + static_cast<size_t>(oJob.oInfo.next_scanline) * nWidth * 3;
        jpeg_write_scanlines(&oJob.oInfo, &pRow, 1);
    }
    jpeg_finish_compress(&oJob.oInfo);
    // The bytes are copied into the string before the libjpeg buffer is freed two lines below.
    strOut.assign(reinterpret_cast<const char*>(oJob.pBuffer), oJob.nSize);
    jpeg_destroy_compress(&oJob.oInfo);
    std::free(oJob.pBuffer);
    return true;
}

}  // namespace imagecodec
}  // namespace e2d
