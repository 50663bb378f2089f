// Test helpers for textures: builders of PVR (version 2 and 3), PKM and PNG
// files in memory or in a temporary directory, and a GL fixture with an
// orthographic projection of one unit per pixel and the configuration read.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "../gl/GLTestContext.h"
#include "TempDir.h"
#include "gl/CCConfiguration.h"
#include "support/CCImage.h"
#include "textures/CCTextureCache.h"
#include "textures/CCTexturePVR.h"

namespace rztest {

inline void PutLE32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

inline void PutBE16(std::string& out, unsigned v) {
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
    out.push_back(static_cast<char>(v & 0xFF));
}

// A version 2 file: header with the given type, size, alpha mask and data length,
// followed by the pixel bytes.
inline std::string PVRv2(uint32_t type, uint32_t width, uint32_t height, const std::string& pixels,
                         uint32_t alphaMask = 0xFF, uint32_t dataLength = 0xFFFFFFFF) {
    std::string out;
    PutLE32(out, 52);
    PutLE32(out, height);
    PutLE32(out, width);
    PutLE32(out, 0);  // mipmaps: not read
    PutLE32(out, type);
    PutLE32(out, dataLength == 0xFFFFFFFF ? static_cast<uint32_t>(pixels.size()) : dataLength);
    PutLE32(out, 32);
    PutLE32(out, 0);
    PutLE32(out, 0);
    PutLE32(out, 0);
    PutLE32(out, alphaMask);
    out += "PVR!";
    PutLE32(out, 1);
    return out + pixels;
}

// A version 3 file of a 64-bit format with metadata bytes and pixel bytes.
inline std::string PVRv3(uint64_t format, uint32_t width, uint32_t height, uint32_t mipmaps, const std::string& pixels,
                         uint32_t flags = 0, const std::string& metadata = std::string()) {
    std::string out("PVR\3", 4);
    PutLE32(out, flags);
    PutLE32(out, static_cast<uint32_t>(format));
    PutLE32(out, static_cast<uint32_t>(format >> 32));
    PutLE32(out, 0);
    PutLE32(out, 0);
    PutLE32(out, height);
    PutLE32(out, width);
    PutLE32(out, 1);
    PutLE32(out, 1);
    PutLE32(out, 1);
    PutLE32(out, mipmaps);
    PutLE32(out, static_cast<uint32_t>(metadata.size()));
    return out + metadata + pixels;
}

// The version 3 value of four channel letters and sizes.
inline uint64_t PVRv3Format(const char letters[4], const uint8_t bits[4]) {
    uint64_t v = 0;
    for (int i = 0; i < 4; ++i) {
        v |= static_cast<uint64_t>(static_cast<uint8_t>(letters[i])) << (8 * i);
        v |= static_cast<uint64_t>(bits[i]) << (32 + 8 * i);
    }
    return v;
}

// count pixels of one RGBA colour.
inline std::string RGBA(uint32_t count, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    std::string out;
    for (uint32_t i = 0; i < count; ++i) out += std::string{char(r), char(g), char(b), char(a)};
    return out;
}

// A PKM file: header (encoded sizes rounded up to 4 unless given) and blocks.
inline std::string PKM(unsigned width, unsigned height, const std::string& blocks, unsigned format = 0,
                       int encodedWidth = -1, int encodedHeight = -1) {
    std::string out("PKM 10");
    PutBE16(out, format);
    PutBE16(out, encodedWidth >= 0 ? unsigned(encodedWidth) : (width + 3) & ~3u);
    PutBE16(out, encodedHeight >= 0 ? unsigned(encodedHeight) : (height + 3) & ~3u);
    PutBE16(out, width);
    PutBE16(out, height);
    return out + blocks;
}

// The bytes of a gzip file holding data.
inline std::string Gzip(const std::string& data) {
    z_stream z{};
    deflateInit2(&z, 9, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&z, data.size()) + 32, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef*>(&out[0]);
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// The bytes of a CCZ file holding data (zlib, version 1).
inline std::string Ccz(const std::string& data) {
    uLongf length = compressBound(static_cast<uLong>(data.size()));
    std::string packed(length, '\0');
    compress(reinterpret_cast<Bytef*>(&packed[0]), &length, reinterpret_cast<const Bytef*>(data.data()),
             static_cast<uLong>(data.size()));
    packed.resize(length);
    std::string out("CCZ!");
    PutBE16(out, 0);
    PutBE16(out, 1);
    PutLE32(out, 0);
    const uint32_t size = static_cast<uint32_t>(data.size());
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((size >> shift) & 0xFF));
    return out + packed;
}

// Writes a width x height RGBA PNG of the pixels (top row first); its path.
inline std::string WritePNG(const TempDir& dir, const std::string& name, int width, int height,
                            const std::string& rgba) {
    e2d::CCImage image;
    image.initWithRawData(const_cast<char*>(rgba.data()), static_cast<int>(rgba.size()), width, height, 8);
    std::string path = dir / name;
    image.saveToFile(path.c_str(), false);
    return path;
}

// GL fixture for drawing textures: one unit per pixel, black frame, the
// configuration's capabilities read, and the texture cache emptied at the end.
class TextureGLTest : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        if (IsSkipped()) return;
        e2d::CCConfiguration::sharedConfiguration()->readGLCapabilities();
        PixelProjectionOnBlack();
        glDisable(GL_BLEND);
        e2d::g_uNumberOfDraws = 0;
    }
    void TearDown() override {
        e2d::CCTextureCache::purgeSharedTextureCache();
        e2d::CCTexturePVR::setCapabilitiesOverride(nullptr);
        GLTest::TearDown();
    }
};

}  // namespace rztest
