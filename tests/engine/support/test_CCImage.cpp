// Images: decoding fixtures made here with the codec libraries, alpha and
// premultiplication, hostile bytes, raw pixels, saving, and the loader-thread
// ".pvr" path.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include <png.h>
#include <tiffio.h>
#include <webp/encode.h>
#include <zlib.h>

#include "EngineLogCapture.h"
#include "HostFixture.h"
#include "support/CCImage.h"
#include "support/CCImageCodecs.h"

using namespace e2d;

namespace {

// 2 x 2 RGBA: opaque red, half-transparent orange, transparent, opaque white.
const unsigned char kPixels[16] = {255, 0, 0, 255, 200, 100, 50, 128, 10, 20, 30, 0, 255, 255, 255, 255};

// Builds the 2 x 2 test picture as PNG bytes, either straight RGBA from kPixels or RGB with each
// pixel's alpha dropped. An encoder failure shows up as a test failure, and whatever is in out is
// still returned.
std::string pngBytes(bool alpha) {
    std::vector<unsigned char> rgb;
    // Copies bytes 0-2, 4-6, 8-10 and 12-14 of kPixels, which gives 12 bytes of RGB for the four
    // pixels.
    for (int i = 0; i < 4; ++i) rgb.insert(rgb.end(), kPixels + i * 4, kPixels + i * 4 + 3);
    std::string out;
    EXPECT_TRUE(imagecodec::encodePng(alpha ? kPixels : rgb.data(), 2, 2, alpha, out));
    return out;
}

std::string jpegBytes() {
    // A flat 16 x 16 grey of 90 at quality 100, so the lossy decode can be checked as roughly 90
    // in every channel.
    std::vector<unsigned char> rgb(16 * 16 * 3, 90);
    std::string out;
    EXPECT_TRUE(imagecodec::encodeJpeg(rgb.data(), 16, 16, 100, out));
    return out;
}

// Writes the TIFF through libtiff to a file in the temp dir, then returns the file's bytes so they
// can be fed to both the file and memory loaders.
std::string tiffBytes(const rztest::TempDir& dir) {
    const std::string path = dir / "t.tif";
    TIFF* t = TIFFOpen(path.c_str(), "w");
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, 2);
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, 2);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 4);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    // Marks the fourth sample as unassociated (straight) alpha. The decoder must then premultiply
    // it, which is why the orange pixel is expected as {100, 50, 25, 128}.
    uint16_t extra = EXTRASAMPLE_UNASSALPHA;
    TIFFSetField(t, TIFFTAG_EXTRASAMPLES, 1, &extra);
    // One scanline is 2 pixels times 4 bytes, which is 8 bytes. The const_cast is there only
    // because TIFFWriteScanline takes a non-const buffer.
    for (int row = 0; row < 2; ++row) TIFFWriteScanline(t, const_cast<unsigned char*>(kPixels + row * 8), row, 0);
    TIFFClose(t);
    return rztest::TempDir::read(path);
}

std::string webpBytes() {
    uint8_t* out = nullptr;
    // The stride is 8 bytes per row. Lossless encoding keeps every value exact, alpha included, so
    // the decoded pixels can be compared with ==.
    size_t n = WebPEncodeLosslessRGBA(kPixels, 2, 2, 8, &out);
    std::string s(reinterpret_cast<char*>(out), n);
    WebPFree(out);
    return s;
}

class ImageTest : public rztest::HostFixture {};

TEST_F(ImageTest, DecodesEachFormat) {
    struct Case {
        const char* what;
        std::string bytes;
        bool premultiplied;
        int width;
        // The second pixel as decoded (premultiplied where alpha is).
        std::vector<int> pixel1;
    };
    // The expected second pixel comes from premultiplying orange (200, 100, 50) by 128/255: 200
    // becomes 100, 100 becomes 50 and 50 becomes 25. Sources without alpha keep the straight
    // values with alpha 255.
    const Case cases[] = {
        {"png rgba", pngBytes(true), true, 2, {100, 50, 25, 128}},
        {"png rgb", pngBytes(false), false, 2, {200, 100, 50, 255}},
        {"tiff rgba", tiffBytes(m_dir), true, 2, {100, 50, 25, 128}},
        {"webp rgba", webpBytes(), true, 2, {100, 50, 25, 128}},
        {"jpeg", jpegBytes(), false, 16, {}},
    };
    for (const Case& c : cases) {
        const std::string file = bundleFile(std::string("img-") + c.what, c.bytes);
        CCImage image;
        ASSERT_TRUE(image.initWithImageFile(("img-" + std::string(c.what)).c_str())) << c.what;
        EXPECT_EQ(c.width, image.getWidth()) << c.what;
        // Every format decodes to 4 bytes per pixel, so even RGB PNG and JPEG report alpha.
        EXPECT_TRUE(image.hasAlpha()) << c.what;
        EXPECT_EQ(c.premultiplied, image.isPremultipliedAlpha()) << c.what;
        EXPECT_EQ(8, image.getBitsPerComponent());
        const unsigned char* p = image.getData();
        if (!c.pixel1.empty()) {
            EXPECT_EQ(c.pixel1, std::vector<int>(p + 4, p + 8)) << c.what;
            // The third pixel has alpha 0 in the RGBA sources. Sources without alpha get 255
            // filled in instead.
            EXPECT_EQ(c.premultiplied ? 0 : 255, p[8 + 3]) << c.what;
        } else {
            // JPEG is lossy, so a tolerance of 2 is allowed on the grey.
            EXPECT_NEAR(90, p[0], 2);
            EXPECT_EQ(255, p[3]);
        }
        // The same bytes decode the same from memory.
        CCImage fromData;
        std::string copy = c.bytes;
        // The bytes are copied because initWithImageData takes a non-const pointer.
        EXPECT_TRUE(fromData.initWithImageData(&copy[0], static_cast<int>(copy.size())));
        // The length is multiplied by 4 to give the byte count, one RGBA quad per pixel.
        EXPECT_EQ(0, std::memcmp(p, fromData.getData(), static_cast<size_t>(image.getDataLen()) * 4)) << c.what;
    }
}

// PNG layouts written byte by byte with Python's zlib, all of the 2 x 2 picture.
TEST_F(ImageTest, DecodesEveryPngLayout) {
    // Writes PNG layouts the encoder helper does not produce: 16-bit, a palette with tRNS, 1-bit
    // grey, grey with alpha, and Adam7 interlace. Each scanline is prefixed with filter byte 0.
    // The 16-bit samples are v*257, so reducing them to 8 bits gives back v.
    const char* program = R"(
import struct, sys, zlib
px = [(255, 0, 0, 255), (200, 100, 50, 128), (10, 20, 30, 0), (255, 255, 255, 255)]
def chunk(t, d): return struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d) & 0xffffffff)
def png(name, depth, ctype, scanlines, extra=b'', interlace=0):
    ihdr = struct.pack('>IIBBBBB', 2, 2, depth, ctype, 0, 0, interlace)
    raw = b''.join(b'\x00' + r for r in scanlines)
    data = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', ihdr) + extra + chunk(b'IDAT', zlib.compress(raw)) + chunk(b'IEND', b'')
    open(sys.argv[1] + '/' + name, 'wb').write(data)
rgba8 = lambda p: bytes(p)
rgba16 = lambda p: b''.join(struct.pack('>H', v * 257) for v in p)
png('rgba16.png', 16, 6, [rgba16(px[0]) + rgba16(px[1]), rgba16(px[2]) + rgba16(px[3])])
png('palette.png', 8, 3, [bytes([0, 1]), bytes([2, 3])],
    chunk(b'PLTE', b''.join(bytes(p[:3]) for p in px)) + chunk(b'tRNS', bytes(p[3] for p in px)))
png('gray1.png', 1, 0, [bytes([0b10000000]), bytes([0b11000000])])
png('gray_alpha.png', 8, 4, [bytes([200, 128, 0, 255]), bytes([9, 0, 255, 255])])
# Adam7 of 2 x 2: pass 1 holds (0,0), pass 6 holds (1,0), pass 7 holds row 1.
png('interlaced.png', 8, 6, [rgba8(px[0]), rgba8(px[1]), rgba8(px[2]) + rgba8(px[3])], interlace=1)
)";
    const std::string script = m_dir.write("png.py", program);
    // The resource directory is passed as argv[1], so the files land where initWithImageFile finds
    // them by bare name.
    ASSERT_EQ(0, std::system(("python3 " + script + " " + res("")).c_str())) << "python3 missing?";
    struct Case {
        const char* file;
        bool premultiplied;
        std::vector<int> pixel1;
    };
    // In gray1.png the second pixel is bit 0, so it is black and opaque, and a grey layout without
    // alpha is not premultiplied. In gray_alpha.png the second pixel is grey 0 at alpha 255. The
    // palette file takes its alpha from tRNS.
    const Case cases[] = {
        {"rgba16.png", true, {100, 50, 25, 128}},     {"palette.png", true, {100, 50, 25, 128}},
        {"gray1.png", false, {0, 0, 0, 255}},         {"gray_alpha.png", true, {0, 0, 0, 255}},
        {"interlaced.png", true, {100, 50, 25, 128}},
    };
    for (const Case& c : cases) {
        CCImage image;
        ASSERT_TRUE(image.initWithImageFile(c.file)) << c.file;
        ASSERT_EQ(2, image.getWidth());
        EXPECT_EQ(c.premultiplied, image.isPremultipliedAlpha()) << c.file;
        const unsigned char* p = image.getData();
        EXPECT_EQ(c.pixel1, std::vector<int>(p + 4, p + 8)) << c.file;
    }
    // Grey 200 at half alpha premultiplies like colour does.
    CCImage ga;
    ASSERT_TRUE(ga.initWithImageFile("gray_alpha.png"));
    // The first grey-alpha pixel is grey 200 at alpha 128, and (2*200*128+255)/510 gives 100 in
    // each of R, G and B.
    EXPECT_EQ(std::vector<int>({100, 100, 100, 128}), std::vector<int>(ga.getData(), ga.getData() + 4));
}

// A PNG whose header claims a size, with a valid header checksum and no data.
std::string pngClaiming(uint32_t w, uint32_t h) {
    // Layout: the signature, then an IHDR of length 13 holding big-endian width and height, depth
    // 8, colour type 6 and three zero bytes, then its CRC and an IEND chunk with its fixed CRC.
    // There is no IDAT, so decoding must fail even when the size is accepted.
    std::string s("\x89PNG\r\n\x1a\n", 8);
    std::string ihdr("IHDR", 4);
    for (uint32_t v : {w, h})
        for (int i = 3; i >= 0; --i) ihdr += static_cast<char>((v >> (8 * i)) & 0xFF);
    ihdr += std::string("\x08\x06\x00\x00\x00", 5);
    s += std::string("\x00\x00\x00\x0d", 4) + ihdr;
    // A PNG chunk CRC covers the type and data bytes but not the length field.
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(ihdr.data()), static_cast<uInt>(ihdr.size()));
    for (int i = 3; i >= 0; --i) s += static_cast<char>((crc >> (8 * i)) & 0xFF);
    return s + std::string("\x00\x00\x00\x00IEND\xae\x42\x60\x82", 12);
}

TEST_F(ImageTest, HostileBytesFailWithALogLine) {
    const std::string png = pngBytes(true), jpg = jpegBytes(), tif = tiffBytes(m_dir), webp = webpBytes();
    struct Case {
        const char* what;
        std::string bytes;
    };
    std::string badJpegBody = jpg;
    // Fills from the middle up to the last two bytes with 0xFF. The end marker stays in place
    // while the compressed data becomes garbage.
    for (size_t i = jpg.size() / 2; i < jpg.size() - 2; ++i) badJpegBody[i] = static_cast<char>(0xFF);
    const Case cases[] = {
        {"png truncated", png.substr(0, png.size() / 2)},
        {"png huge", pngClaiming(60000, 60000)},
        {"png too wide", pngClaiming(70000, 1)},
        {"png no data", pngClaiming(4, 4)},
        {"jpeg truncated", jpg.substr(0, 40)},
        {"jpeg damaged", badJpegBody},
        {"tiff truncated", tif.substr(0, 12)},
        {"webp truncated", webp.substr(0, 20)},
        {"unknown", "GIF89a......"},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        // The empty case is only fed through the file loaders.
        if (!c.bytes.empty()) {
            rztest::StdoutCapture capture;
            CCImage image;
            std::string copy = c.bytes;
            EXPECT_FALSE(image.initWithImageData(&copy[0], static_cast<int>(copy.size()))) << c.what;
            EXPECT_EQ(nullptr, image.getData()) << c.what;
            EXPECT_NE(std::string::npos, capture.Take().find("IMAGE: ")) << c.what;
        }
        // The same bytes as a file, read by both file loaders.
        const std::string file = m_dir.write("bad.img", c.bytes);
        for (int nThreadSafe = 0; nThreadSafe < 2; ++nThreadSafe) {
            rztest::StdoutCapture capture;
            CCImage image;
            EXPECT_FALSE(nThreadSafe ? image.initWithImageFileThreadSafe(file.c_str()) : image.initWithImageFile(file.c_str()))
                << c.what;
            // The file loaders put the path in brackets after the log prefix.
            EXPECT_NE(std::string::npos, capture.Take().find("IMAGE: [" + file + "]")) << c.what;
        }
    }
    CCImage image;
    EXPECT_FALSE(image.initWithImageFile("missing.png"));
    // A null pointer with a nonzero length must be refused.
    EXPECT_FALSE(image.initWithImageData(nullptr, 4));
}

// Raw data is taken as straight RGBA at the given size. A zero dimension is refused, as is a
// length below width*height*4: 15 is less than 16. Extra bytes (64) are accepted, and only the
// first 16 are used.
TEST_F(ImageTest, RawData) {
    unsigned char pixels[16];
    std::memcpy(pixels, kPixels, 16);
    struct Case {
        int len, width, height;
        bool ok;
    };
    const Case cases[] = {{16, 2, 2, true}, {16, 0, 2, false}, {16, 2, 0, false}, {15, 2, 2, false}, {64, 2, 2, true}};
    for (const Case& c : cases) {
        CCImage image;
        EXPECT_EQ(c.ok, image.initWithImageData(pixels, c.len, CCImage::kFmtRawData, c.width, c.height, 8))
            << c.len << " " << c.width << "x" << c.height;
        EXPECT_EQ(c.ok, image.getData() != nullptr);
        if (c.ok) {
            EXPECT_EQ(0, std::memcmp(kPixels, image.getData(), 16));
            EXPECT_TRUE(image.hasAlpha());
            EXPECT_FALSE(image.isPremultipliedAlpha());
        }
    }
}

// A bitmap's buffer, once its image is gone, serves the next bitmap of the same size
// (a run of texture loads takes the same pages again), holding only the new pixels;
// another size gets a buffer of its own.
TEST_F(ImageTest, NextBitmapOfTheSameSizeTakesTheLastBuffer) {
    const std::string rgba = pngBytes(true), rgb = pngBytes(false);
    const unsigned char* pFirst = nullptr;
    {
        CCImage first;
        std::string copy = rgba;
        ASSERT_TRUE(first.initWithImageData(&copy[0], static_cast<int>(copy.size())));
        pFirst = first.getData();
    }
    // What the allocator would hand out next for that size goes elsewhere first.
    std::unique_ptr<unsigned char[]> pOther(new unsigned char[16]);
    CCImage second;
    std::string copy = rgb;
    ASSERT_TRUE(second.initWithImageData(&copy[0], static_cast<int>(copy.size())));
    // The RGB bitmap is the same 2 x 2 size, so it gets back the buffer the first image freed.
    EXPECT_EQ(pFirst, second.getData());
    const unsigned char* p = second.getData();
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(std::vector<int>(kPixels + i * 4, kPixels + i * 4 + 3), std::vector<int>(p + i * 4, p + i * 4 + 3))
            << "pixel " << i;
        // Alpha is written as 255 for every pixel, so the old alphas of 128 and 0 left in the
        // reused buffer do not show through.
        EXPECT_EQ(255, p[i * 4 + 3]) << "pixel " << i;
    }
    {
        CCImage third;
        // A raw image of the same size, freed at the end of this scope, which frees another 2 x 2
        // buffer.
        ASSERT_TRUE(third.initWithImageData(const_cast<unsigned char*>(kPixels), 16, CCImage::kFmtRawData, 2, 2, 8));
    }
    CCImage wider;
    std::string jpeg = jpegBytes();
    ASSERT_TRUE(wider.initWithImageData(&jpeg[0], static_cast<int>(jpeg.size())));
    CCImage fourth;
    copy = rgba;
    ASSERT_TRUE(fourth.initWithImageData(&copy[0], static_cast<int>(copy.size())));
    // The 16 x 16 JPEG is another size. The 2 x 2 image decoded after it must not share its
    // buffer, and must still hold correct premultiplied pixels.
    EXPECT_NE(wider.getData(), fourth.getData());
    EXPECT_EQ(std::vector<int>({100, 50, 25, 128}), std::vector<int>(fourth.getData() + 4, fourth.getData() + 8));
}

// Every colour value at every alpha: the colour times alpha / 255, rounded half up, the
// alpha kept; pixels of each alpha side by side, in runs of any length.
TEST(ImagePremultiply, EveryValueAtEveryAlpha) {
    // 256 alphas times 256 values gives 65536 pixels. The channels are v, 255-v and v^0x5A, so the
    // three colour channels differ at each pixel.
    std::vector<unsigned char> px;
    for (unsigned a = 0; a < 256; ++a) {
        for (unsigned v = 0; v < 256; ++v) {
            const unsigned char pixel[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(255 - v),
                                            static_cast<unsigned char>(v ^ 0x5A), static_cast<unsigned char>(a)};
            px.insert(px.end(), pixel, pixel + 4);
        }
    }
    std::vector<unsigned char> out = px;
    imagecodec::premultiply(out.data(), 1);  // a run of one, then the rest
    imagecodec::premultiply(out.data() + 4, px.size() / 4 - 1);
    for (size_t i = 0; i < px.size(); i += 4) {
        const unsigned a = px[i + 3];
        for (int c = 0; c < 3; ++c) {
            // (2*v*a+255)/510 is v*a/255 rounded half up. For v=1, a=128 it gives 511/510, which
            // is 1. For v=1, a=127 it gives 509/510, which is 0.
            ASSERT_EQ((2 * px[i + c] * a + 255) / 510, out[i + c]) << "value " << int(px[i + c]) << " alpha " << a;
        }
        ASSERT_EQ(a, out[i + 3]);
    }
}

TEST_F(ImageTest, SaveToFile) {
    CCImage image;
    ASSERT_TRUE(image.initWithImageFile(bundleFile("src.png", pngBytes(true)).c_str()));
    struct Case {
        const char* name;
        bool toRGB;
        const char* kind;  // "png-rgb", "png-rgba", "jpeg"
    };
    // From these cases, a name containing lowercase ".png" anywhere, even before another suffix,
    // saves as PNG. Any other name, ".PNG" included, saves as JPEG, which ignores toRGB.
    const Case cases[] = {
        {"shot.png", true, "png-rgb"},     {"shot2.png", false, "png-rgba"},
        {"shot.jpg", false, "jpeg"},       {"shot.PNG", false, "jpeg"},  // the extension test is case-sensitive
        {"shot.png.bak", true, "png-rgb"},
    };
    for (const Case& c : cases) {
        const std::string path = m_dir / ("Documents/" + std::string(c.name));
        ASSERT_TRUE(image.saveToFile(path.c_str(), c.toRGB)) << c.name;
        const std::string bytes = rztest::TempDir::read(path);
        if (std::string(c.kind) == "jpeg") {
            EXPECT_EQ(0, bytes.compare(0, 3, "\xFF\xD8\xFF")) << c.name;
            continue;
        }
        ASSERT_EQ(0, bytes.compare(0, 4, "\x89PNG")) << c.name;
        // Byte 25 is the colour type: 8 bytes of signature, 4 of length, 4 of type, 4 of width, 4
        // of height and 1 of depth come before it. 6 means RGBA and 2 means RGB.
        EXPECT_EQ(std::string(c.kind) == "png-rgba" ? 6 : 2, bytes[25]) << c.name;  // IHDR colour type
    }
    // The RGBA file holds straight alpha and reads back as the source did.
    CCImage again;
    ASSERT_TRUE(again.initWithImageFile((m_dir / "Documents/shot2.png").c_str()));
    // In memory the pixels are premultiplied (orange is 100, 50, 25 at 128). The file holds them
    // un-premultiplied, and decoding premultiplies them again to the same bytes.
    EXPECT_EQ(0, std::memcmp(image.getData(), again.getData(), 16));

    rztest::StdoutCapture capture;
    // The missing directory should log "cannot write", and the image never loaded should log
    // "nothing to save". Both lines are captured before the single Take.
    EXPECT_FALSE(image.saveToFile((m_dir / "no/dir/x.png").c_str()));
    CCImage empty;
    EXPECT_FALSE(empty.saveToFile((m_dir / "Documents/e.png").c_str()));
    const std::string log = capture.Take();
    EXPECT_NE(std::string::npos, log.find("cannot write"));
    EXPECT_NE(std::string::npos, log.find("nothing to save"));
}

// Stands in as the PVR loader for the test below. It records the last path and returns an object
// only when the path contains "good", so a path without it makes the load fail.
CCObject* recordingPVRLoader(const char* path) {
    static std::string s_last;
    s_last = path;
    return std::strstr(path, "good") ? new CCObject() : nullptr;
}

TEST_F(ImageTest, ThreadSafeLoadSendsPvrPathsToTheLoader) {
    // The loader is process-wide, so it is cleared at the end of the test.
    CCImage::setPVRLoader(recordingPVRLoader);
    CCImage kept;
    // A ".pvr.ccz" path goes to the loader: the image holds the loader's object and no pixel data.
    EXPECT_TRUE(kept.initWithImageFileThreadSafe("/x/good.pvr.ccz"));
    EXPECT_NE(nullptr, kept.getTexturePVR());
    EXPECT_EQ(nullptr, kept.getData());
    CCImage failed;
    EXPECT_FALSE(failed.initWithImageFileThreadSafe("/x/bad.pvr"));
    EXPECT_EQ(nullptr, failed.getTexturePVR());
    // Upper case is not a PVR path: it is read and decoded.
    const std::string upper = bundleFile("A.PVR", pngBytes(false));
    CCImage decoded;
    EXPECT_TRUE(decoded.initWithImageFileThreadSafe(upper.c_str()));
    EXPECT_EQ(nullptr, decoded.getTexturePVR());
    CCImage::setPVRLoader(nullptr);
}

}  // namespace
