// PVR preparing without GL: the version 2 and 3 headers, the level walk of each
// block shape (PVRTC through capabilities that claim it), the files refused for
// what they lack or claim beyond their length, and the containers.
#include <gtest/gtest.h>

#include "TempDir.h"
#include "TextureFixtures.h"
#include "textures/CCTexturePVR.h"

using namespace e2d;
using rztest::PVRv2;
using rztest::PVRv3;

namespace {

// kAll sets all three capability fields and kMesa sets only the first. The first is the field the
// NPOT case turns off, so under kMesa the cases labelled PVRTC or BGRA8888 are refused while a 3 x
// 2 file is still prepared.
const CCTexturePVRCaps kAll = {true, true, true};
const CCTexturePVRCaps kMesa = {true, false, false};

// Each test begins under kMesa and re-prepares into one object, so only the last object prepared
// is left for TearDown to release.
class PVRParseTest : public ::testing::Test {
protected:
    void SetUp() override { Use(kMesa); }
    void TearDown() override {
        // Clearing the override here keeps one test's capabilities from reaching the next test.
        CCTexturePVR::setCapabilitiesOverride(nullptr);
        if (m_pvr) m_pvr->release();
    }
    // The caps passed here are namespace constants or the const case array of a test, and each
    // outlives the Prepare calls that run under it.
    void Use(const CCTexturePVRCaps& caps) { CCTexturePVR::setCapabilitiesOverride(&caps); }
    // Prepares the bytes; the object stays for inspection.
    bool Prepare(const std::string& bytes) {
        // Releasing the previous object first means every call parses into a fresh object, with no
        // levels left over from an earlier file.
        if (m_pvr) m_pvr->release();
        m_pvr = new CCTexturePVR();
        // The length is the string's own size, so the cut-short cases in FilesRefused are seen as
        // exactly as long as their substr.
        return m_pvr->initWithData(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    }
    // The byte length of each level in upload order, compared whole against the expected vectors.
    std::vector<unsigned> Lengths() const {
        std::vector<unsigned> lengths;
        for (unsigned i = 0; i < m_pvr->getNumberOfMipmaps(); ++i) lengths.push_back(m_pvr->getMipmap(i).len);
        return lengths;
    }
    CCTexturePVR* m_pvr = nullptr;
};

// Bit widths per channel, given to PVRv3Format with the channel names; the 565 format leaves the
// fourth channel at 0.
const uint8_t k8888[4] = {8, 8, 8, 8};
const uint8_t k565[4] = {5, 6, 5, 0};

}  // namespace

// PVRTC 4 bpp at 256 is 64 x 64 blocks of 8 bytes, 32768; each halving quarters it down to 8 x 8,
// 2 x 2 blocks = 32. At 4, 2 and 1 the level is still counted as 2 x 2 blocks, so four 32s end the
// nine levels. PVRTC 2 bpp at 256 is 32 x 64 blocks x 8 = 16384. RGBA8888 8 x 2 gives 8*2*4 = 64,
// then 16, 8, 4. In the last case a 2 x 2 level takes 16 bytes and the 1 x 1 level, which would
// need 4, gets the 2 that remain.
TEST_F(PVRParseTest, LevelWalkOfEachBlockShape) {
    // The PVRTC cases need a capability that kMesa lacks.
    Use(kAll);
    struct Case {
        const char* what;
        std::string file;
        std::vector<unsigned> lengths;
        CCTexture2DPixelFormat format;
    };
    const Case cases[] = {
        {"PVRTC 4 bpp 256: 64 x 64 blocks of 8 bytes, small levels 2 x 2 blocks",
         PVRv2(0x19, 256, 256, std::string(32768 + 8192 + 2048 + 512 + 128 + 32 * 4, '\0')),
         {32768, 8192, 2048, 512, 128, 32, 32, 32, 32},
         kCCTexture2DPixelFormat_PVRTC4},
        {"PVRTC 2 bpp 256: 32 x 64 blocks",
         PVRv3(1, 256, 256, 1, std::string(16384, '\0')),
         {16384},
         kCCTexture2DPixelFormat_PVRTC2},
        {"RGBA8888 8 x 2: 4 x 1, 2 x 1 and 1 x 1 counted as they are",
         PVRv2(0x12, 8, 2, std::string(64 + 16 + 8 + 4, '\0')),
         {64, 16, 8, 4},
         kCCTexture2DPixelFormat_RGBA8888},
        {"RGB565 version 3, three levels after metadata",
         PVRv3(rztest::PVRv3Format("rgb\0", k565), 4, 4, 3, std::string(32 + 8 + 2, '\0'), 0, "meta"),
         {32, 8, 2},
         kCCTexture2DPixelFormat_RGB565},
        {"the last level cut to the bytes left",
         PVRv2(0x12, 2, 2, std::string(16 + 2, '\0')),
         {16, 2},
         kCCTexture2DPixelFormat_RGBA8888},
    };
    for (const Case& c : cases) {
        // ASSERT stops at the first file that fails to prepare, because Lengths would otherwise
        // read from a refused object.
        ASSERT_TRUE(Prepare(c.file)) << c.what;
        EXPECT_EQ(c.lengths, Lengths()) << c.what;
        EXPECT_EQ(c.format, m_pvr->getFormat()) << c.what;
    }
}

// The last argument of the first file is what turns on both premultiplied getters. The second file
// passes 0, and the type it names is read as RGB565 without alpha.
TEST_F(PVRParseTest, HeaderFieldsAndFlags) {
    ASSERT_TRUE(Prepare(PVRv3(rztest::PVRv3Format("rgba", k8888), 2, 1, 1, std::string(8, '\0'), 2)));
    EXPECT_EQ(2u, m_pvr->getWidth());
    EXPECT_EQ(1u, m_pvr->getHeight());
    EXPECT_TRUE(m_pvr->hasAlpha());
    EXPECT_TRUE(m_pvr->hasPremultipliedAlpha());
    EXPECT_TRUE(m_pvr->isForcedPremultipliedAlpha());

    ASSERT_TRUE(Prepare(PVRv2(0x13, 2, 2, std::string(8, '\0'), 0)));
    EXPECT_FALSE(m_pvr->hasAlpha());
    EXPECT_FALSE(m_pvr->isForcedPremultipliedAlpha());
    EXPECT_EQ(kCCTexture2DPixelFormat_RGB565, m_pvr->getFormat());

    // No data and no mipmaps: prepared, nothing to upload.
    ASSERT_TRUE(Prepare(PVRv2(0x12, 4, 4, "")));
    // Both headers declare 4 x 4 but carry no data, and they are still accepted with zero levels.
    EXPECT_EQ(0u, m_pvr->getNumberOfMipmaps());
    ASSERT_TRUE(Prepare(PVRv3(rztest::PVRv3Format("rgba", k8888), 4, 4, 0, "")));
    EXPECT_EQ(0u, m_pvr->getNumberOfMipmaps());
    // With no levels, createGLTexture reports success and the name stays 0.
    EXPECT_TRUE(m_pvr->createGLTexture());
    EXPECT_EQ(0u, m_pvr->getName());
}

TEST_F(PVRParseTest, FilesRefused) {
    // Kept outside the array because the same file is prepared again after the loop, under kMesa.
    std::string v3Rgba = PVRv3(rztest::PVRv3Format("rgba", k8888), 1, 1, 1, std::string(4, '\0'));
    std::string noPowerOfTwo = PVRv2(0x12, 3, 2, std::string(24, '\0'));
    struct Case {
        const char* what;
        std::string file;
        CCTexturePVRCaps caps;
    };
    // The 51-byte cuts are one byte short of the 52-byte header that ContainersAreChosen reads
    // past. The 17-level cases carry enough bytes, 17 * 4 = 68, so the level count alone refuses
    // them. The version 2 length case declares 17 data bytes but carries 16.
    const Case cases[] = {
        {"PVRTC 4 bpp version 2 without PVRTC", PVRv2(0x19, 8, 8, std::string(32, '\0')), kMesa},
        {"PVRTC 2 bpp version 2 without PVRTC", PVRv2(0x18, 8, 8, std::string(32, '\0')), kMesa},
        {"PVRTC version 3 without PVRTC", PVRv3(3, 8, 8, 1, std::string(32, '\0')), kMesa},
        {"BGRA8888 without BGRA", PVRv2(0x1A, 1, 1, std::string(4, '\0')), kMesa},
        {"unknown version 2 type", PVRv2(0x30, 1, 1, std::string(4, '\0')), kAll},
        {"unknown version 3 format", PVRv3(77, 1, 1, 1, std::string(4, '\0')), kAll},
        {"3 x 2 without NPOT", noPowerOfTwo, CCTexturePVRCaps{false, true, true}},
        {"version 2 data length past the end", PVRv2(0x12, 2, 2, std::string(16, '\0'), 0xFF, 17), kAll},
        {"version 2 header cut short", PVRv2(0x12, 1, 1, std::string(4, '\0')).substr(0, 51), kAll},
        {"version 3 header cut short", v3Rgba.substr(0, 51), kAll},
        {"version 3 metadata past the end",
         PVRv3(rztest::PVRv3Format("rgba", k8888), 1, 1, 1, std::string(4, '\0'), 0, std::string(4, 'm')).substr(0, 54),
         kAll},
        {"version 3 with 17 mipmaps", PVRv3(rztest::PVRv3Format("rgba", k8888), 1, 1, 17, std::string(68, '\0')), kAll},
        {"version 2 data of more than 16 levels", PVRv2(0x12, 1, 1, std::string(4 * 17, '\0')), kAll},
        {"version 2 of width 0 with data", PVRv2(0x12, 0, 4, std::string(16, '\0')), kAll},
        {"not a PVR file", std::string(64, 'x'), kAll},
    };
    for (const Case& c : cases) {
        // Each case installs its own capabilities, so a refusal can be tied to the one thing the
        // case lacks.
        Use(c.caps);
        EXPECT_FALSE(Prepare(c.file)) << c.what;
    }
    Use(kMesa);
    // The same 3 x 2 file passes once the first field is set, which shows the first field alone
    // refused it.
    EXPECT_TRUE(Prepare(noPowerOfTwo)) << "NPOT allowed";
}

// Upper-case names reach the same container readers as lower-case ones, so the suffix is matched
// without regard to case.
TEST_F(PVRParseTest, ContainersAreChosenByTheLowerCasePath) {
    rztest::TempDir dir;
    // A 2 x 2 RGBA8888 file: 52 header bytes followed by 16 bytes of pixels.
    std::string file = PVRv2(0x12, 2, 2, rztest::RGBA(4, 1, 2, 3, 4));
    struct Case {
        std::string name;
        std::string bytes;
    };
    const Case cases[] = {
        {"plain.pvr", file},
        {"packed.pvr.gz", rztest::Gzip(file)},
        {"PACKED.PVR.GZ", rztest::Gzip(file)},
        {"packed.pvr.ccz", rztest::Ccz(file)},
        {"PACKED.PVR.CCZ", rztest::Ccz(file)},
    };
    for (const Case& c : cases) {
        std::string path = dir.write(c.name, c.bytes);
        CCTexturePVR* pvr = new CCTexturePVR();
        ASSERT_TRUE(pvr->initWithContentsOfFile(path.c_str())) << c.name;
        EXPECT_EQ(1u, pvr->getNumberOfMipmaps()) << c.name;
        // Each container must unpack to the same pixels, found at offset 52 in the plain file.
        EXPECT_EQ(0, memcmp(pvr->getMipmap(0).address, file.data() + 52, 16)) << c.name;
        pvr->release();
    }
    CCTexturePVR* missing = new CCTexturePVR();
    // A path to a file that was never written fails init, and the object is still released.
    EXPECT_FALSE(missing->initWithContentsOfFile((dir / "missing.pvr").c_str()));
    missing->release();
}
