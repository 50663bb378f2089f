// The TGA reader: header checks and status codes, raw and run-length pixels of
// 24 and 32 bits with red and blue swapped, skipped image IDs, row reversal.
#include <gtest/gtest.h>

#include <initializer_list>

#include "TGAFixtures.h"
#include "TempDir.h"
#include "support/CCFileUtils.h"
#include "support/CCTGAImage.h"

using namespace e2d;
using rztest::Bytes;
using rztest::TGA;

namespace {

// Pairs tgaLoadBuffer with tgaFreeImage for each test image. info is null only for the null-buffer
// call below.
struct Loaded {
    TGAImage* info;
    explicit Loaded(const std::string& file)
        : info(tgaLoadBuffer(reinterpret_cast<const unsigned char*>(file.data()), file.size())) {}
    ~Loaded() { tgaFreeImage(info); }
    std::string pixels() const {
        // Width times height times bytes per pixel, computed in size_t. For example, 4 x 1 at 24
        // bits gives 12 bytes.
        const size_t n = size_t(info->width) * size_t(info->height) * (info->pixelDepth / 8u);
        return std::string(reinterpret_cast<const char*>(info->imageData), n);
    }
};

// Every case yields a non-null info that carries a status. Only the TGA_OK cases own pixel data.
// "exactly 12 bytes" is 2 x 2 pixels at 3 bytes each, and cutting one byte from it gives a reading
// error.
TEST(TGAImage, StatusCodes) {
    const std::string pixels12(12, '\x01');
    struct Case {
        const char* name;
        std::string file;
        int status;
        bool hasPixels;
    } cases[] = {
        {"17 bytes", TGA(2, 2, 2, 24, "").substr(0, 17), TGA_ERROR_MEMORY, false},
        {"colour-mapped", TGA(1, 2, 2, 8, "abcd"), TGA_ERROR_INDEXED_COLOR, false},
        {"type 9", TGA(9, 2, 2, 24, pixels12), TGA_ERROR_COMPRESSED_FILE, false},
        {"type 11", TGA(11, 2, 2, 24, pixels12), TGA_ERROR_COMPRESSED_FILE, false},
        {"exactly 12 bytes", TGA(2, 2, 2, 24, pixels12), TGA_OK, true},
        {"11 bytes", TGA(2, 2, 2, 24, pixels12.substr(1)), TGA_ERROR_READING_FILE, false},
        {"over 16 MB", TGA(10, 32767, 32767, 32, ""), TGA_ERROR_MEMORY, false},
        {"grey", TGA(3, 2, 1, 8, "ab"), TGA_OK, true},
        {"negative width", TGA(2, -2, 2, 24, pixels12), TGA_ERROR_MEMORY, false},
        {"zero height", TGA(2, 2, 0, 24, pixels12), TGA_ERROR_MEMORY, false},
        {"depth 4", TGA(2, 2, 2, 4, pixels12), TGA_ERROR_MEMORY, false},
        {"depth 12", TGA(2, 2, 2, 12, pixels12), TGA_ERROR_MEMORY, false},
        {"depth 64", TGA(2, 2, 2, 64, std::string(32, 'x')), TGA_ERROR_MEMORY, false},
    };
    for (const Case& c : cases) {
        Loaded image(c.file);
        ASSERT_NE(nullptr, image.info) << c.name;
        EXPECT_EQ(c.status, image.info->status) << c.name;
        EXPECT_EQ(c.hasPixels, image.info->imageData != nullptr) << c.name;
    }
    // A null buffer gives null, and freeing null is accepted.
    EXPECT_EQ(nullptr, tgaLoadBuffer(nullptr, 0));
    tgaFreeImage(nullptr);
}

// At 24 and 32 bits bytes 0 and 2 of each pixel trade places, and the fourth byte at 32 bits is
// kept. 16-bit pixels are left unchanged.
TEST(TGAImage, RawPixelsSwapRedAndBlueFrom24Bits) {
    struct Case {
        uint8_t depth;
        std::string stored, expected;
    } cases[] = {
        {24, Bytes({10, 20, 30}), Bytes({30, 20, 10})},
        {32, Bytes({10, 20, 30, 40}), Bytes({30, 20, 10, 40})},
        {16, Bytes({10, 20}), Bytes({10, 20})},
    };
    for (const Case& c : cases) {
        Loaded image(TGA(2, 1, 1, c.depth, c.stored));
        ASSERT_EQ(TGA_OK, image.info->status) << int(c.depth);
        EXPECT_EQ(c.expected, image.pixels()) << int(c.depth);
        EXPECT_EQ(c.depth, image.info->pixelDepth);
    }
}

TEST(TGAImage, ImageIdIsSkipped) {
    // The trailing arguments are the descriptor 0 and an image ID. The ID bytes come before the
    // pixels and must be skipped for 30, 20, 10 to come out.
    Loaded image(TGA(2, 1, 1, 24, Bytes({10, 20, 30}), 0, "map id"));
    ASSERT_EQ(TGA_OK, image.info->status);
    EXPECT_EQ(Bytes({30, 20, 10}), image.pixels());
}

TEST(TGAImage, RunLengthPackets) {
    struct Case {
        const char* name;
        int width;
        uint8_t depth;
        std::string data, expected;
    } cases[] = {
        {"repeat 0x83", 4, 24, Bytes({0x83, 1, 2, 3}), Bytes({3, 2, 1, 3, 2, 1, 3, 2, 1, 3, 2, 1})},
        {"raw 0x02", 3, 24, Bytes({0x02, 1, 2, 3, 4, 5, 6, 7, 8, 9}), Bytes({3, 2, 1, 6, 5, 4, 9, 8, 7})},
        {"mixed 32 bit", 3, 32, Bytes({0x81, 1, 2, 3, 4, 0x00, 5, 6, 7, 8}),
         Bytes({3, 2, 1, 4, 3, 2, 1, 4, 7, 6, 5, 8})},
        // Data that ends early leaves the rest empty and still loads.
        {"cut short", 3, 24, Bytes({0x02, 1, 2, 3, 4}), Bytes({3, 2, 1, 0, 0, 0, 0, 0, 0})},
        {"no packets", 2, 24, "", std::string(6, '\0')},
    };
    for (const Case& c : cases) {
        Loaded image(TGA(10, c.width, 1, c.depth, c.data));
        ASSERT_EQ(TGA_OK, image.info->status) << c.name;
        EXPECT_EQ(c.expected, image.pixels()) << c.name;
    }
}

// Descriptor 0x20 reverses the row order, so rows 1, 2, 3 come out as 3, 2, 1. In both cases
// flipped reads 0 afterwards.
TEST(TGAImage, FlippedRowsAreReversed) {
    const std::string rows = Bytes({1, 1, 1, 2, 2, 2, 3, 3, 3});
    struct Case {
        uint8_t descriptor;
        std::string expected;
    } cases[] = {{0x20, Bytes({3, 3, 3, 2, 2, 2, 1, 1, 1})}, {0x00, rows}};
    for (const Case& c : cases) {
        Loaded image(TGA(2, 1, 3, 24, rows, c.descriptor));
        ASSERT_EQ(TGA_OK, image.info->status);
        EXPECT_EQ(0, image.info->flipped);
        EXPECT_EQ(c.expected, image.pixels()) << int(c.descriptor);
    }
}

TEST(TGAImage, FilesAreReadThroughTheFileUtilities) {
    rztest::TempDir dir;
    const std::string path = dir.write("map.tga", TGA(2, 1, 1, 24, Bytes({10, 20, 30})));
    // The file is read through CCFileUtils, and a missing file gives null rather than a status.
    // The purge at the end drops the shared file utilities these loads used.
    TGAImage* info = tgaLoadFile(path.c_str());
    ASSERT_NE(nullptr, info);
    EXPECT_EQ(TGA_OK, info->status);
    EXPECT_EQ(30, info->imageData[0]);
    tgaFreeImage(info);
    EXPECT_EQ(nullptr, tgaLoadFile((dir / "missing.tga").c_str()));
    CCFileUtils::purgeFileUtils();
}

}  // namespace
