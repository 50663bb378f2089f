// TGA images for the TGA tile map: uncompressed true-colour and grey images and
// run-length true-colour images, read into one record whose pixels are map data.
#pragma once

#include <cstdint>

namespace e2d {

// Load results kept in TGAImage::status.
enum {
    TGA_OK = 0,
    TGA_ERROR_READING_FILE = 2,  // pixel data shorter than the header promises
    TGA_ERROR_INDEXED_COLOR = 3,
    TGA_ERROR_MEMORY = 4,           // header too short or not sensible, image over 16 MB, no memory, rows not reversed
    TGA_ERROR_COMPRESSED_FILE = 5,  // any other image type
};

// Allocated with the C allocator; free it with tgaFreeImage.
struct TGAImage {
    int32_t status;
    uint8_t type;
    uint8_t pixelDepth;
    int16_t width;
    int16_t height;
    unsigned char* imageData;  // width x height pixels of pixelDepth / 8 bytes, row after row
    int32_t flipped;           // 1 while the rows still have to be reversed
};

// Reads the file through the file utilities; null when nothing could be read,
// otherwise a record whose status tells the outcome.
TGAImage* tgaLoadFile(const char* path);
// The same over bytes in memory (the file's whole content).
TGAImage* tgaLoadBuffer(const unsigned char* buffer, unsigned long size);
// Frees the pixels and the record; null is accepted.
void tgaFreeImage(TGAImage* info);

// Type, sizes, depth and the flip bit; false when the header is cut short or
// its sizes or depth cannot describe an image.
bool tgaReadHeader(const unsigned char* buffer, unsigned long size, TGAImage* info);
// Copies the uncompressed pixels (after the header, the image ID and any colour
// map), red and blue swapped from 24 bits up; false when the buffer is too short.
bool tgaReadRawData(const unsigned char* buffer, unsigned long size, TGAImage* info);
// Decodes run-length packets from the same place; pixels past the end of the
// data stay as they were.
void tgaReadRLEData(const unsigned char* buffer, unsigned long size, TGAImage* info);
// Reverses the row order; flipped stays 1 when scratch memory is not to be had.
void tgaFlipRows(TGAImage* info);

}  // namespace e2d
