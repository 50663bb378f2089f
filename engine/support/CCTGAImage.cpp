// TGA images: header, raw and run-length pixel data, row reversal.
#include "support/CCTGAImage.h"

#include <cstdlib>
#include <cstring>

#include "support/CCFileUtils.h"

namespace e2d {

namespace {

// The fixed TGA header: the ID length, colour-map description, sizes, depth and descriptor byte.
constexpr unsigned long kHeaderSize = 18;
// Larger images are refused as if memory had run out: no map needs them, and a
// few header bytes must not claim gigabytes.
constexpr size_t kMaxImageBytes = size_t(1) << 24;

// Signed: a width or height whose high byte is 0x80 or more reads as negative (bytes 0x00 0x80
// give -32768), which tgaReadHeader then refuses.
int16_t ReadLE16(const unsigned char* p) { return static_cast<int16_t>(p[0] | (p[1] << 8)); }

// After tgaReadHeader accepts the depth, this is 1, 2, 3 or 4.
unsigned BytesPerPixel(const TGAImage* info) { return info->pixelDepth / 8u; }

size_t ImageBytes(const TGAImage* info) {
    // With sizes of at most 32767 and 4 bytes a pixel, the product fits easily in size_t.
    return static_cast<size_t>(info->width) * static_cast<size_t>(info->height) * BytesPerPixel(info);
}

// The pixels follow the header, the image ID field and, when the file carries
// one, the colour map.
unsigned long PixelDataOffset(const unsigned char* buffer, unsigned long size) {
    // A buffer shorter than the header yields the header size; the callers' length checks then
    // fail or stop the read.
    if (size < kHeaderSize) return kHeaderSize;
    unsigned long offset = kHeaderSize + buffer[0];
    if (buffer[1] == 1) {
        const unsigned long entries = static_cast<unsigned long>(buffer[5] | (buffer[6] << 8));
        // Each colour-map entry takes whole bytes: 256 entries of 24 bits add 256 * 3 = 768 bytes
        // after the ID field.
        offset += entries * ((buffer[7] + 7u) / 8u);
    }
    return offset;
}

void SwapRedBlue(unsigned char* pixel) {
    unsigned char t = pixel[0];
    pixel[0] = pixel[2];
    pixel[2] = t;
}

}  // namespace

bool tgaReadHeader(const unsigned char* buffer, unsigned long size, TGAImage* info) {
    // Each field is stored only once the buffer covers it, so a cut header can leave type or sizes
    // filled while the result is false.
    if (size <= 2) return false;
    info->type = buffer[2];
    if (size <= 16) return false;
    info->width = ReadLE16(buffer + 12);
    info->height = ReadLE16(buffer + 14);
    info->pixelDepth = buffer[16];
    if (size <= 17) return false;
    info->flipped = (buffer[17] & 0x20) ? 1 : 0;
    // Sizes and depths the reader cannot lay out are refused before any allocation.
    if (info->width <= 0 || info->height <= 0) return false;
    // Only 8, 16, 24 and 32 bits pass.
    if (info->pixelDepth < 8 || info->pixelDepth % 8 != 0 || info->pixelDepth > 32) return false;
    return true;
}

bool tgaReadRawData(const unsigned char* buffer, unsigned long size, TGAImage* info) {
    const size_t total = ImageBytes(info);
    const unsigned long offset = PixelDataOffset(buffer, size);
    // Checked as a subtraction after size >= offset, so size - offset cannot wrap around.
    if (size < offset || size - offset < total) return false;
    std::memcpy(info->imageData, buffer + offset, total);
    const unsigned bpp = BytesPerPixel(info);
    // TGA stores 24- and 32-bit pixels as blue, green, red; swapping bytes 0 and 2 gives red
    // first, and 8- and 16-bit pixels are left as stored.
    if (info->pixelDepth >= 24) {
        for (size_t i = 0; i + bpp <= total; i += bpp) SwapRedBlue(info->imageData + i);
    }
    return true;
}

// A packet byte's high bit marks a run and its low seven bits count the pixels after the first:
// 0x82 reads one value and writes it to 3 pixels, while 0x01 reads 2 separate pixels.
void tgaReadRLEData(const unsigned char* buffer, unsigned long size, TGAImage* info) {
    const unsigned bpp = BytesPerPixel(info);
    const size_t pixels = static_cast<size_t>(info->width) * static_cast<size_t>(info->height);
    unsigned long pos = PixelDataOffset(buffer, size);
    unsigned char value[4] = {0, 0, 0, 0};
    unsigned pending = 0;
    bool repeating = false;
    for (size_t n = 0; n < pixels; ++n) {
        bool read = true;
        if (pending > 0) {
            --pending;
            // Inside a run the last value is reused; inside a raw packet each pixel reads fresh
            // bytes.
            read = !repeating;
        } else {
            // Stopping here leaves the remaining pixels at the zeros calloc gave them.
            if (pos >= size) return;
            const unsigned char packet = buffer[pos++];
            repeating = (packet & 0x80) != 0;
            pending = packet & 0x7Fu;
        }
        if (read) {
            // pos > size is tested first so that size - pos cannot wrap.
            if (pos > size || size - pos < bpp) return;
            std::memcpy(value, buffer + pos, bpp);
            pos += bpp;
            if (info->pixelDepth >= 24) SwapRedBlue(value);
        }
        std::memcpy(info->imageData + n * bpp, value, bpp);
    }
}

void tgaFlipRows(TGAImage* info) {
    const size_t rowSize = static_cast<size_t>(info->width) * BytesPerPixel(info);
    // On failure flipped stays 1, which tgaLoadBuffer turns into TGA_ERROR_MEMORY.
    unsigned char* row = static_cast<unsigned char*>(std::malloc(rowSize ? rowSize : 1));
    if (row == nullptr) return;
    // height / 2 swaps pair by pair; the middle row of an odd height stays in place.
    for (int y = 0; y < info->height / 2; ++y) {
        unsigned char* a = info->imageData + static_cast<size_t>(y) * rowSize;
        unsigned char* b = info->imageData + static_cast<size_t>(info->height - 1 - y) * rowSize;
        std::memcpy(row, a, rowSize);
        std::memcpy(a, b, rowSize);
        std::memcpy(b, row, rowSize);
    }
    info->flipped = 0;
    std::free(row);
}

TGAImage* tgaLoadBuffer(const unsigned char* buffer, unsigned long size) {
    if (buffer == nullptr || size == 0) return nullptr;
    // calloc leaves imageData null, so a record returned early can still go to tgaFreeImage.
    TGAImage* info = static_cast<TGAImage*>(std::calloc(1, sizeof(TGAImage)));
    if (info == nullptr) return nullptr;
    if (!tgaReadHeader(buffer, size, info)) {
        info->status = TGA_ERROR_MEMORY;
        return info;
    }
    // Type 1 is colour-mapped, 2 true colour, 3 grey and 10 run-length true colour; every other
    // type, such as 9 or 11, ends as TGA_ERROR_COMPRESSED_FILE.
    if (info->type == 1) {
        info->status = TGA_ERROR_INDEXED_COLOR;
        return info;
    }
    if (info->type != 2 && info->type != 3 && info->type != 10) {
        info->status = TGA_ERROR_COMPRESSED_FILE;
        return info;
    }
    // 2048 x 2048 x 4 bytes is exactly 1 << 24 and passes; 4096 x 4096 x 4 does not.
    if (ImageBytes(info) > kMaxImageBytes) {
        info->status = TGA_ERROR_MEMORY;
        return info;
    }
    // Raw data too short for the header's sizes is known before any allocation.
    const unsigned long offset = PixelDataOffset(buffer, size);
    // The length of a run-length stream is only known while decoding, so only raw images are
    // checked here.
    if (info->type != 10 && (size < offset || size - offset < ImageBytes(info))) {
        info->status = TGA_ERROR_READING_FILE;
        return info;
    }
    // Zero-filled so that pixels a short run-length stream leaves out read as empty.
    info->imageData = static_cast<unsigned char*>(std::calloc(ImageBytes(info), 1));
    if (info->imageData == nullptr) {
        info->status = TGA_ERROR_MEMORY;
        return info;
    }
    // The run-length reader reports nothing, so a short stream still ends with TGA_OK.
    if (info->type == 10) {
        tgaReadRLEData(buffer, size, info);
    } else if (!tgaReadRawData(buffer, size, info)) {
        info->status = TGA_ERROR_READING_FILE;
        return info;
    }
    info->status = TGA_OK;
    if (info->flipped) {
        tgaFlipRows(info);
        // flipped still being set means tgaFlipRows could not get its scratch row.
        if (info->flipped) info->status = TGA_ERROR_MEMORY;
    }
    return info;
}

TGAImage* tgaLoadFile(const char* path) {
    unsigned long size = 0;
    // The pixels are copied into the record, so the file bytes are released right after.
    unsigned char* buffer = CCFileUtils::sharedFileUtils()->getFileData(path, "rb", &size);
    if (buffer == nullptr) return nullptr;
    TGAImage* info = tgaLoadBuffer(buffer, size);
    delete[] buffer;
    return info;
}

// Both blocks come from the C allocator, so free matches them.
void tgaFreeImage(TGAImage* info) {
    if (info == nullptr) return;
    std::free(info->imageData);
    std::free(info);
}

}  // namespace e2d
