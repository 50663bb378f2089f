// ETC1 on the CPU: the PKM file header and the decoder of ETC1 blocks (8 bytes
// per 4 x 4 pixels) into RGB888 or RGB565 pixels.
#pragma once

#include <cstddef>

namespace e2d {

// Bytes of a PKM header; the blocks follow.
constexpr size_t ETC_PKM_HEADER_SIZE = 16;

// "PKM 10", format 0 (ETC1 RGB), each encoded side at least the side and at most 3 more.
bool ccPKMHeaderIsValid(const unsigned char* pHeader);
// Big-endian width (offset 12) and height (offset 14).
unsigned short ccPKMWidth(const unsigned char* pHeader);
unsigned short ccPKMHeight(const unsigned char* pHeader);
// Bytes of blocks an image of width x height needs: one block per started 4 x 4.
size_t ccETC1EncodedDataSize(unsigned int width, unsigned int height);

// Decodes one 8-byte block into 4 x 4 pixels of R, G, B, row after row (48 bytes).
void ccETC1DecodeBlock(const unsigned char* pIn, unsigned char* pOut);
// Decodes the blocks of a width x height image (rows of blocks, each left to right)
// into pOut, pixel (x, y) at x * pixelSize + y * stride; pixelSize 3 writes RGB,
// 2 writes RGB565 low byte first. 0, or -1 (nothing written) for another pixel size.
// pIn must hold ccETC1EncodedDataSize(width, height) bytes.
int ccETC1DecodeImage(const unsigned char* pIn, unsigned char* pOut, unsigned int width, unsigned int height,
                      unsigned int pixelSize, unsigned int stride);

}  // namespace e2d
