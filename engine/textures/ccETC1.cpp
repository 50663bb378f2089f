// ETC1 block decoding after the OES_compressed_ETC1_RGB8_texture format: two
// sub-blocks, each a base colour plus one row of the intensity-modifier table
// chosen per pixel by a 2-bit index.
#include "textures/ccETC1.h"

#include <cstdint>
#include <cstring>

#include "support/ccEndian.h"

namespace e2d {

namespace {

// Intensity modifiers (a, b) of each table codeword; a pixel adds a, b, -a or -b.
const int kModifiers[8][2] = {{2, 8}, {5, 17}, {9, 29}, {13, 42}, {18, 60}, {24, 80}, {33, 106}, {47, 183}};

// A base plus a modifier can leave 0..255: for example 250 + 47 = 297, which clamps to 255.
unsigned char clampChannel(int v) { return static_cast<unsigned char>(v < 0 ? 0 : v > 255 ? 255 : v); }

// The two base colours of a block, 8 bits per channel.
void baseColours(const unsigned char* pIn, bool bDifferential, int base1[3], int base2[3]) {
    for (int c = 0; c < 3; ++c) {
        const unsigned int v = pIn[c];
        if (bDifferential) {
            // In differential mode, each byte holds a 5-bit base in its top bits and a signed
            // 3-bit delta (-4..3) in its low bits; together they give the second colour.
            const int n1 = static_cast<int>(v >> 3);
            int nDelta = static_cast<int>(v & 7);
            if (nDelta >= 4) nDelta -= 8;
            // Sums outside 0..31 wrap into 5 bits.
            const int n2 = (n1 + nDelta) & 31;
            // Five bits widen to eight by copying the top bits down. For v = 0x53, n1 = 10 and the
            // delta is 3, so n2 = 13 and the bases are 82 and 107.
            base1[c] = (n1 << 3) | (n1 >> 2);
            base2[c] = (n2 << 3) | (n2 >> 2);
        } else {
            // In individual mode, each byte holds two 4-bit colours, each widened by multiplying
            // by 17, so 0xA3 gives 170 and 51.
            base1[c] = static_cast<int>(v >> 4) * 17;
            base2[c] = static_cast<int>(v & 15) * 17;
        }
    }
}

}  // namespace

bool ccPKMHeaderIsValid(const unsigned char* pHeader) {
    // Besides the magic, the big-endian type word at offset 6 must be 0.
    if (pHeader == nullptr || std::memcmp(pHeader, "PKM 10", 6) != 0) return false;
    if (ccReadBE16(pHeader + 6) != 0) return false;
    const unsigned int uEncodedW = ccReadBE16(pHeader + 8);
    const unsigned int uEncodedH = ccReadBE16(pHeader + 10);
    const unsigned int uWidth = ccReadBE16(pHeader + 12);
    const unsigned int uHeight = ccReadBE16(pHeader + 14);
    // The encoded sides (offsets 8 and 10) may exceed the visible sides (12 and 14) by up to 3,
    // which is the padding to whole 4-pixel blocks.
    return uEncodedW >= uWidth && uEncodedW - uWidth <= 3 && uEncodedH >= uHeight && uEncodedH - uHeight <= 3;
}

unsigned short ccPKMWidth(const unsigned char* pHeader) { return ccReadBE16(pHeader + 12); }

unsigned short ccPKMHeight(const unsigned char* pHeader) { return ccReadBE16(pHeader + 14); }

size_t ccETC1EncodedDataSize(unsigned int width, unsigned int height) {
    // Eight bytes per 4 x 4 block, with partial blocks rounded up on each side.
    return static_cast<size_t>((width + 3) / 4) * ((height + 3) / 4) * 8;
}

void ccETC1DecodeBlock(const unsigned char* pIn, unsigned char* pOut) {
    // Byte 3 holds the table codewords (bits 7-5 for the first sub-block, bits 4-2 for the
    // second), the differential bit (value 2) and the flip bit (value 1).
    const unsigned int uControl = pIn[3];
    const bool bDifferential = (uControl & 2) != 0;
    const bool bFlip = (uControl & 1) != 0;
    const int* aTables[2] = {kModifiers[uControl >> 5], kModifiers[(uControl >> 2) & 7]};
    int aBase[2][3];
    baseColours(pIn, bDifferential, aBase[0], aBase[1]);
    // Each pixel's index has its high bit in the upper half-word and its low bit in the lower
    // half-word.
    const uint32_t uIndices = ccReadBE32(pIn + 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            // Without flip, the sub-blocks are the left and right two-pixel columns; with flip,
            // they are the top and bottom two rows.
            const int nSub = bFlip ? (y >= 2) : (x >= 2);
            // The bits run down columns: the pixel at x 1, y 2 uses bit 6 of each half.
            const int k = x * 4 + y;
            const unsigned int uIndex = ((uIndices >> (k + 16)) & 1) << 1 | ((uIndices >> k) & 1);
            int nDelta = aTables[nSub][uIndex & 1];
            // Index 0 adds a, 1 adds b, 2 subtracts a and 3 subtracts b.
            if (uIndex >= 2) nDelta = -nDelta;
            unsigned char* pPixel = pOut + (y * 4 + x) * 3;
            for (int c = 0; c < 3; ++c) pPixel[c] = clampChannel(aBase[nSub][c] + nDelta);
        }
    }
}

int ccETC1DecodeImage(const unsigned char* pIn, unsigned char* pOut, unsigned int width, unsigned int height,
                      unsigned int pixelSize, unsigned int stride) {
    // Only 3-byte RGB and 2-byte RGB565 output are written; any other pixel size returns -1 and
    // writes nothing.
    if (pixelSize != 2 && pixelSize != 3) return -1;
    // Blocks cover the image rounded up to multiples of 4, and the input must hold one 8-byte
    // block for each.
    const unsigned int uEncodedW = (width + 3) & ~3u;
    const unsigned int uEncodedH = (height + 3) & ~3u;
    unsigned char aBlock[4 * 4 * 3];
    for (unsigned int by = 0; by < uEncodedH; by += 4) {
        // Edge blocks copy only their rows and columns that lie inside the image; the rest of each
        // decoded block is dropped.
        const unsigned int uRows = height - by < 4 ? height - by : 4;
        for (unsigned int bx = 0; bx < uEncodedW; bx += 4) {
            ccETC1DecodeBlock(pIn, aBlock);
            pIn += 8;
            const unsigned int uColumns = width - bx < 4 ? width - bx : 4;
            for (unsigned int y = 0; y < uRows; ++y) {
                const unsigned char* pSrc = aBlock + y * 4 * 3;
                unsigned char* pDst = pOut + static_cast<size_t>(by + y) * stride + static_cast<size_t>(bx) * pixelSize;
                for (unsigned int x = 0; x < uColumns; ++x, pSrc += 3, pDst += pixelSize) {
                    if (pixelSize == 3) {
                        pDst[0] = pSrc[0];
                        pDst[1] = pSrc[1];
                        pDst[2] = pSrc[2];
                    } else {
                        // Two bytes of little-endian RGB565: the low byte holds the low 3 green
                        // bits and the 5 blue bits, and the high byte holds the 5 red bits and the
                        // top 3 green bits.
                        pDst[0] = static_cast<unsigned char>(((pSrc[1] >> 2) << 5) | (pSrc[2] >> 3));
                        pDst[1] = static_cast<unsigned char>((pSrc[0] & 0xF8) | (pSrc[1] >> 5));
                    }
                }
            }
        }
    }
    return 0;
}

}  // namespace e2d
