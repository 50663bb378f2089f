// ETC1 on the CPU: the PKM header rule, blocks decoded by hand from the format,
// whole images with their edges and both pixel sizes, short files, and decodes
// compared with Debian's etc1tool where it is installed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "TempDir.h"
#include "TextureFixtures.h"
#include "support/CCImage.h"
#include "textures/TextureETC.h"
#include "textures/ccETC1.h"

using namespace e2d;

namespace {

// Individual mode, no flip: sub-block 1 red 15 (255) with table 0 (2, 8), sub-block 2
// green 15 with table 7 (47, 183); three pixels with other indices.
const unsigned char kBlockA[8] = {0xF0, 0x0F, 0x00, 0x1C, 0x40, 0x02, 0x00, 0x12};
// Differential mode, flip: base (16, 31, 0) with deltas (-1, +1, +3), tables 1 and 2.
const unsigned char kBlockB[8] = {0x87, 0xF9, 0x03, 0x2B, 0x00, 0x00, 0x00, 0x00};

// Kept as ints so EXPECT_EQ prints numbers rather than raw chars.
struct Rgb {
    int r, g, b;
};

// Three bytes per pixel at the given row stride; a decoded block has stride 12, four pixels of
// three bytes.
Rgb PixelOf(const unsigned char* rgb, int x, int y, int stride) {
    const unsigned char* p = rgb + y * stride + x * 3;
    return Rgb{p[0], p[1], p[2]};
}

void ExpectRgb(Rgb expected, Rgb actual, const std::string& where) {
    EXPECT_EQ(expected.r, actual.r) << where;
    EXPECT_EQ(expected.g, actual.g) << where;
    EXPECT_EQ(expected.b, actual.b) << where;
}

}  // namespace

// Encoded widths 64 - 61 = 3 above the width are accepted, while 64 - 60 = 4 and 65 - 61 = 4 are
// refused. An encoded width below the width, 60 under 61, is refused, and so is any format other
// than 0.
TEST(ETC1Header, EncodedSizesWithinThreeAboveTheSize) {
    struct Case {
        unsigned width, encodedWidth, format;
        bool valid;
    };
    const Case cases[] = {
        {61, 64, 0, true},  {64, 64, 0, true},  {60, 64, 0, false},
        {61, 65, 0, false}, {61, 60, 0, false}, {64, 64, 1, false},
    };
    for (const Case& c : cases) {
        std::string header = rztest::PKM(c.width, 8, "", c.format, static_cast<int>(c.encodedWidth), 8);
        EXPECT_EQ(c.valid, ccPKMHeaderIsValid(reinterpret_cast<const unsigned char*>(header.data())))
            << c.width << " in " << c.encodedWidth << " format " << c.format;
    }
    std::string wrongMagic = rztest::PKM(8, 8, "");
    // Changing byte 4 alone is enough to make the header invalid.
    wrongMagic[4] = '2';
    EXPECT_FALSE(ccPKMHeaderIsValid(reinterpret_cast<const unsigned char*>(wrongMagic.data())));
    // Values above 255 show that both bytes of each 16-bit size are read, in the right order.
    std::string sizes = rztest::PKM(0x1234, 0x0102, "", 0, 0x1234, 0x0102);
    EXPECT_EQ(0x1234, ccPKMWidth(reinterpret_cast<const unsigned char*>(sizes.data())));
    EXPECT_EQ(0x0102, ccPKMHeight(reinterpret_cast<const unsigned char*>(sizes.data())));
}

// In block A, base red 255 plus 2 clamps at 255, while green and blue start at 0. Index 3
// subtracts b, so red is 255 - 8 = 247 and the others clamp at 0. Index 2 subtracts a, so 255 - 47
// = 208. In block B, five-bit 16 widens to 132, and 132 + 5 gives 137. The delta sub-block has red
// 15, widened to 123, and blue 3, widened to 24. Green 31 + 1 wraps to 0, so adding 9 gives 132, 9
// and 33.
TEST(ETC1Block, IndividualAndDifferentialModesDecodeAsTheFormatSays) {
    unsigned char out[48];
    ccETC1DecodeBlock(kBlockA, out);
    ExpectRgb({255, 2, 2}, PixelOf(out, 0, 0, 12), "A (0,0): 15*17 + 2 clamped");
    ExpectRgb({255, 8, 8}, PixelOf(out, 1, 0, 12), "A (1,0): index 1 adds b");
    ExpectRgb({247, 0, 0}, PixelOf(out, 0, 1, 12), "A (0,1): index 3 takes b, clamped at 0");
    ExpectRgb({47, 255, 47}, PixelOf(out, 2, 0, 12), "A (2,0): columns 2-3 are sub-block 2");
    ExpectRgb({0, 208, 0}, PixelOf(out, 3, 2, 12), "A (3,2): index 2 takes a");
    ExpectRgb({255, 2, 2}, PixelOf(out, 1, 3, 12), "A (1,3)");

    ccETC1DecodeBlock(kBlockB, out);
    ExpectRgb({137, 255, 5}, PixelOf(out, 3, 1, 12), "B (3,1): rows 0-1 are sub-block 1");
    ExpectRgb({132, 9, 33}, PixelOf(out, 0, 2, 12), "B (0,2): deltas, green wrapping to 0");
}

// A 6 x 6 image is 2 x 2 blocks in the order A, B, A, B by rows. Only the columns and rows that
// fall inside 6 are written, so the two guard bytes per row and the four tail bytes keep 0xEE.
TEST(ETC1Image, OnlyTheImagePixelsAreWrittenAtTheirStride) {
    std::string blocks;
    for (const unsigned char* b : {kBlockA, kBlockB, kBlockA, kBlockB})
        blocks.append(reinterpret_cast<const char*>(b), 8);
    const int stride = 6 * 3 + 2;  // two guard bytes after each row
    std::vector<unsigned char> out(stride * 6 + 4, 0xEE);
    ASSERT_EQ(0, ccETC1DecodeImage(reinterpret_cast<const unsigned char*>(blocks.data()), out.data(), 6, 6, 3, stride));
    ExpectRgb({137, 255, 5}, PixelOf(out.data(), 4, 0, stride), "block 1 starts at x 4");
    ExpectRgb({255, 2, 2}, PixelOf(out.data(), 0, 4, stride), "block 2 starts at y 4");
    // (5, 5) is local (1, 1) of the last block, B, which is in flipped sub-block 1 and so has the
    // same colour as (4, 0).
    ExpectRgb({137, 255, 5}, PixelOf(out.data(), 5, 5, stride), "last pixel");
    for (int y = 0; y < 6; ++y) {
        EXPECT_EQ(0xEE, out[y * stride + 18]) << "row " << y;
        EXPECT_EQ(0xEE, out[y * stride + 19]) << "row " << y;
    }
    // The loop starts at the last row's two guard bytes and runs through the four extra bytes at
    // the end.
    for (size_t i = stride * 6 - 2; i < out.size(); ++i) EXPECT_EQ(0xEE, out[i]) << i;

    std::vector<unsigned char> untouched(64, 0xEE);
    // Pixel size 4 is refused with -1 before any byte of the output is written.
    EXPECT_EQ(-1,
              ccETC1DecodeImage(reinterpret_cast<const unsigned char*>(blocks.data()), untouched.data(), 4, 4, 4, 16));
    EXPECT_EQ(std::vector<unsigned char>(64, 0xEE), untouched);
}

// (255, 2, 2) packs to 31<<11 | 0<<5 | 0 = 0xF800, and (47, 255, 47) packs to 5<<11 | 63<<5 | 5 =
// 0x2FE5. Each pixel is stored low byte first, with x 2 at byte 4 because pixels are 2 bytes wide.
TEST(ETC1Image, PixelSizeTwoStoresRGB565LowByteFirst) {
    unsigned char out[4 * 4 * 2];
    ASSERT_EQ(0, ccETC1DecodeImage(kBlockA, out, 4, 4, 2, 8));
    EXPECT_EQ(0x00, out[0]);  // (255, 2, 2)
    EXPECT_EQ(0xF8, out[1]);
    EXPECT_EQ(0xE5, out[4]);  // (47, 255, 47) at x 2
    EXPECT_EQ(0x2F, out[5]);
}

TEST(ETC1File, ShortOrEmptyImagesAreRefused) {
    std::string blocks(reinterpret_cast<const char*>(kBlockA), 8);
    struct Case {
        std::string file;
        bool decodes;
        const char* what;
    };
    // A width of 5 rounds up to two block columns, so 16 bytes are needed and only 8 are given.
    // Cutting the file to 10 bytes leaves less than the 16-byte PKM header.
    const Case cases[] = {
        {rztest::PKM(4, 4, blocks), true, "one block"},
        {rztest::PKM(5, 4, blocks), false, "5 x 4 needs two blocks"},
        {rztest::PKM(4, 4, blocks.substr(0, 7)), false, "a block cut short"},
        {rztest::PKM(0, 4, blocks, 0, 0, 4), false, "no width"},
        {rztest::PKM(4, 4, blocks).substr(0, 10), false, "header cut short"},
    };
    for (const Case& c : cases) {
        int width = 0, height = 0;
        unsigned char* rgb = TextureETC::decodePKM(reinterpret_cast<const unsigned char*>(c.file.data()), c.file.size(),
                                                   &width, &height);
        EXPECT_EQ(c.decodes, rgb != nullptr) << c.what;
        // A refused file yields nullptr, and delete[] on nullptr does nothing.
        delete[] rgb;
    }
}

// Debian's etc1tool encodes a picture; its own decode and ours must agree pixel for pixel.
TEST(ETC1File, DecodesAsEtc1toolDoes) {
    // The test is skipped when the shell finds no etc1tool.
    if (std::system("command -v etc1tool > /dev/null 2>&1") != 0) GTEST_SKIP() << "etc1tool is not installed";
    rztest::TempDir dir;
    // 13 x 7 is not a multiple of 4, so the right and bottom blocks are only partly inside the
    // image.
    const int width = 13, height = 7;
    std::string rgba;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            rgba += std::string{char(x * 19), char(y * 37), char((x * y * 11) & 0xFF), char(0xFF)};
        }
    }
    e2d::CCImage source;
    source.initWithRawData(&rgba[0], static_cast<int>(rgba.size()), width, height, 8);
    ASSERT_TRUE(source.saveToFile((dir / "in.png").c_str(), true));
    std::string cmd = "etc1tool " + (dir / "in.png") + " --encode -o " + (dir / "in.pkm") + " > /dev/null 2>&1 && " +
                      "etc1tool " + (dir / "in.pkm") + " --decode -o " + (dir / "out.png") + " > /dev/null 2>&1";
    // The commands are joined by &&, so a non-zero result means either the encode or the decode
    // failed.
    ASSERT_EQ(0, std::system(cmd.c_str()));

    std::string pkm = rztest::TempDir::read(dir / "in.pkm");
    int w = 0, h = 0;
    unsigned char* ours = TextureETC::decodePKM(reinterpret_cast<const unsigned char*>(pkm.data()), pkm.size(), &w, &h);
    ASSERT_NE(nullptr, ours);
    ASSERT_EQ(width, w);
    ASSERT_EQ(height, h);
    e2d::CCImage theirs;
    ASSERT_TRUE(theirs.initWithImageFile((dir / "out.png").c_str()));
    ASSERT_EQ(width, theirs.getWidth());
    ASSERT_EQ(height, theirs.getHeight());
    int differing = 0;
    // Our decode has 3 bytes per pixel and theirs is indexed at 4, so only RGB is compared.
    // Mismatches are counted, so one EXPECT reports the total.
    for (int i = 0; i < width * height; ++i) {
        for (int c = 0; c < 3; ++c) differing += ours[i * 3 + c] != theirs.getData()[i * 4 + c];
    }
    EXPECT_EQ(0, differing);
    delete[] ours;
}
