// The sample gallery's own behaviour, run by the client headless, driven through the
// control surface and looked at in its screenshots: the clipping node clips; the
// isometric map's flags, the buttons' states and the text size look right; a scene
// whose module does not load is marked and reported.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "GalleryClient.h"
#include "support/CCImage.h"

namespace {


// A screenshot's pixels, RGBA rows from the top.
struct Picture {
    int nWidth = 0;
    int nHeight = 0;
    std::vector<uint8_t> vecPixels;

    bool Load(const std::string& strPath) {
        std::string strBytes = rztest::TempDir::read(strPath);
        e2d::CCImage* pImage = new e2d::CCImage();
        const bool bRead =
            !strBytes.empty() && pImage->initWithImageData(&strBytes[0], static_cast<int>(strBytes.size()));
        if (bRead) {
            nWidth = pImage->getWidth();
            nHeight = pImage->getHeight();
            const uint8_t* pData = pImage->getData();
            vecPixels.assign(pData, pData + size_t(nWidth) * nHeight * 4);
        }
        pImage->release();
        return bRead;
    }
    const uint8_t* At(int x, int y) const { return &vecPixels[(size_t(y) * nWidth + x) * 4]; }
    // Whether the pixel is within nTolerance of the colour in each channel.
    bool Is(int x, int y, int r, int g, int b, int nTolerance = 6) const {
        const uint8_t* p = At(x, y);
        return std::abs(p[0] - r) <= nTolerance && std::abs(p[1] - g) <= nTolerance && std::abs(p[2] - b) <= nTolerance;
    }
};

class SampleGalleryTest : public rztest::GalleryClientTest {
protected:
    // The scene's 20th frame, 320x480 (half a design point per pixel), under --strict.
    void Shoot(const std::string& strScene, Picture& shot) {
        setenv("RZ_SAMPLE_SCENE", strScene.c_str(), 1);
        const std::string strShot = m_dir / (strScene + ".png");
        const int status = rztest::RunClient({"--strict", "--frames", "20", "--size", "320x480", "--documents",
                                              m_dir / "docs", "--screenshot", strShot},
                                             m_dir / "out.txt");
        unsetenv("RZ_SAMPLE_SCENE");
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << rztest::TempDir::read(m_dir / "out.txt");
        ASSERT_TRUE(shot.Load(strShot));
        ASSERT_EQ(320, shot.nWidth);
    }
};

// The nodes scene's clipping node shows its stripes (13 of every 26 points, 220 high,
// sliding 60 to and fro) only through a turning star of at most 91 points from its
// centre: bands 95 to 105 points above and below that centre are background, while
// the star itself shows stripes. Frame 320x480: half a design point per pixel.
TEST_F(SampleGalleryTest, TheClippingNodeClipsToItsStencil) {
    Picture shot;
    ASSERT_NO_FATAL_FAILURE(Shoot("nodes", shot));
    // The clipping node's centre: a quarter of the width, 30 % of the height from the bottom.
    const int cx = 80, cy = 480 - 144;
    int nStripes = 0;
    for (int dy : {-52, -50, -48, 48, 50, 52}) {
        for (int x = cx - 64; x <= cx + 64; ++x) {
            EXPECT_TRUE(shot.Is(x, cy + dy, 26, 32, 38)) << "a stripe outside the star at " << x << "," << cy + dy;
        }
    }
    for (int y = cy - 10; y <= cy + 10; ++y)
        for (int x = cx - 10; x <= cx + 10; ++x)
            if (!shot.Is(x, y, 26, 32, 38)) ++nStripes;
    EXPECT_GT(nStripes, 100) << "the star shows no stripes";
}

// The tile maps scene's isometric map (16 x 16 diamonds of 32 x 16 points, its top
// corner at (128, 96) here, 256 pixels wide and 128 high) carries both flags of its
// "markers" group on its diamonds: every flag pixel of the top half lies inside.
TEST_F(SampleGalleryTest, TheIsometricMapsMarkersLieOnTheMap) {
    Picture shot;
    ASSERT_NO_FATAL_FAILURE(Shoot("tilemap", shot));
    int nFlag = 0;
    for (int y = 0; y < 240; ++y) {
        for (int x = 0; x < shot.nWidth; ++x) {
            if (!shot.Is(x, y, 230, 40, 40, 20)) continue;
            ++nFlag;
            EXPECT_LE(std::abs(x - 128) / 128.0 + std::abs(y - 160) / 64.0, 1.0) << "a flag off the map at " << x
                                                                                  << "," << y;
        }
    }
    EXPECT_GE(nFlag, 2 * 16) << "two flags of 5 x 5 pixels";
}

// The controls scene's buttons show each state's own colour on their frames: blue,
// orange while pressed, green when selected (left of their titles).
TEST_F(SampleGalleryTest, ButtonsShowTheirStatesColours) {
    Picture shot;
    ASSERT_NO_FATAL_FAILURE(Shoot("controls", shot));
    struct Button {
        const char* name;
        int y;
        int r, g, b;
    };
    for (const Button& button : {Button{"normal", 86, 70, 110, 200}, Button{"pressed", 163, 240, 170, 60},
                                 Button{"selected", 317, 60, 170, 100}}) {
        const uint8_t* p = shot.At(40, button.y);
        EXPECT_TRUE(shot.Is(40, button.y, button.r, button.g, button.b, 12))
            << button.name << ": " << int(p[0]) << "," << int(p[1]) << "," << int(p[2]);
    }
}

// The gallery's text is set at its own size (24 points of the design, 12 pixels
// here): the lists scene's "Row 1" stands at least 7 pixel rows high, where the
// framework's default of 12 points makes it about 4.
TEST_F(SampleGalleryTest, TextIsSetAtTheGallerysSize) {
    Picture shot;
    ASSERT_NO_FATAL_FAILURE(Shoot("lists", shot));
    int nRows = 0;
    for (int y = 80; y < 110; ++y) {
        bool bText = false;
        for (int x = 20; x < 75; ++x) {
            const uint8_t* p = shot.At(x, y);
            bText = bText || (p[0] > 180 && p[1] > 180 && p[2] > 180);
        }
        if (bText) ++nRows;
    }
    EXPECT_GE(nRows, 7);
}

// A scene whose module does not load (a syntax error in a copy in the patch folder,
// which the packages read before the bundle): the index marks its entry, its error is
// reported once as a script error, and a tap on the entry says it again on standard
// error; under --strict the run ends with status 1.
TEST_F(SampleGalleryTest, ABrokenSceneIsMarkedAndReported) {
    // A first run makes the Documents folder: a new version empties the patch folder.
    const int firstStatus =
        rztest::RunClient({"--frames", "1", "--size", "16x16", "--documents", m_dir / "docs"}, m_dir / "first.txt");
    ASSERT_TRUE(WIFEXITED(firstStatus) && WEXITSTATUS(firstStatus) == 0) << rztest::TempDir::read(m_dir / "first.txt");
    m_dir.write("docs/Patch/script/gallery/sprites.lua", "local broken = = 1\n");
    const std::string kError = "sprites.lua:1: unexpected symbol near '='";

    ASSERT_TRUE(Start("index", {}, false)) << m_client.Output();
    ASSERT_TRUE(WaitForCount(kError, 1)) << m_client.Output();
    // The first entry, at the top of the menu.
    Send("tap 80 50\n");
    ASSERT_TRUE(m_client.WaitForOutput("Gallery: sprites is broken: ")) << m_client.Output();
    const std::string strOut = Quit();
    EXPECT_EQ(2u, Count(strOut, kError)) << "reported once, said again at the tap\n" << strOut;
    EXPECT_EQ(std::string::npos, strOut.find("Gallery: showing sprites")) << strOut;

    const int strictStatus = rztest::RunClient(
        {"--strict", "--frames", "600", "--size", "160x240", "--documents", m_dir / "docs"}, m_dir / "strict.txt");
    const std::string strStrict = rztest::TempDir::read(m_dir / "strict.txt");
    ASSERT_TRUE(WIFEXITED(strictStatus)) << strictStatus << "\n" << strStrict;
    EXPECT_EQ(1, WEXITSTATUS(strictStatus)) << strStrict;
    EXPECT_EQ(1u, Count(strStrict, kError)) << strStrict;
}

// The inputs scene's edit box near the bottom (a band of 60,70,92 behind it, 195 to
// 208 pixels down a 240-pixel frame): with a 96-pixel keyboard the scene is drawn
// lifted while the box is edited, the band above the keyboard, and in place again
// once the editing ends.
TEST_F(SampleGalleryTest, AnEditedBoxIsLiftedAboveTheKeyboard) {
    // The rows of the band in the last frame, from the top, seen at its right end.
    auto bandRows = [&](const std::string& strShot) {
        Picture shot;
        std::vector<int> vecRows;
        if (!shot.Load(strShot)) return vecRows;
        for (int y = 0; y < shot.nHeight; ++y)
            if (shot.Is(120, y, 60, 70, 92)) vecRows.push_back(y);
        return vecRows;
    };
    for (const bool bEnded : {false, true}) {
        SCOPED_TRACE(bEnded ? "editing ended" : "while editing");
        rztest::TempDir dir;
        const std::string strShot = dir / "shot.png";
        ASSERT_TRUE(Start("inputs", {"--size", "160x240", "--screenshot", strShot})) << m_client.Output();
        Send("keyboard-height 96\ntap 80 202\n");
        ASSERT_TRUE(m_client.WaitForOutput("Gallery: editing")) << m_client.Output();
        if (bEnded) {
            Send("return\n");
            ASSERT_TRUE(m_client.WaitForOutput("Gallery: typed")) << m_client.Output();
        }
        Quit();
        const std::vector<int> vecRows = bandRows(strShot);
        ASSERT_GE(vecRows.size(), 8u) << m_client.Output();
        if (bEnded) {
            EXPECT_GE(vecRows.front(), 194);
            EXPECT_LE(vecRows.back(), 209);
        } else {
            EXPECT_LT(vecRows.back(), 240 - 96) << "the band's bottom row is under the keyboard";
        }
    }
}

// The lists scene's two lists, rows of 16 pixels here from the top of each: a tap on
// the first row and one on the third name those rows in the plain list and in the
// paging list alike (once the paging list's rows flew in).
TEST_F(SampleGalleryTest, BothListsNameTheRowUnderTheFinger) {
    ASSERT_TRUE(Start("lists")) << m_client.Output();
    ASSERT_TRUE(m_client.WaitForOutput("Gallery: paging list open")) << m_client.Output();
    Send("tap 40 46\ntap 118 46\ntap 40 78\ntap 118 78\n");
    ASSERT_TRUE(WaitForCount(" touched", 4)) << m_client.Output();
    const std::string strOut = Quit();
    EXPECT_EQ((std::vector<double>{1, 3}), Numbers(strOut, "row")) << strOut;
    EXPECT_EQ((std::vector<double>{1, 3}), Numbers(strOut, "paging row")) << strOut;
}

// The gallery's sprite sheet: every frame has a border of at least two texels copied
// from its own edge (and no other frame there), so a frame drawn enlarged with linear
// filtering shows nothing of its neighbours at any scale.
TEST_F(SampleGalleryTest, SheetFramesAreExtrudedSoNoneBleeds) {
    const std::string strImages = std::string(RZ_SAMPLE_GALLERY) + "/../../image/";
    Picture sheet;
    ASSERT_TRUE(sheet.Load(strImages + "gallery.png"));
    const std::string strPlist = rztest::TempDir::read(strImages + "gallery.plist");
    const std::string kFrameKey = "<key>frame</key><string>";
    int nFrames = 0;
    for (size_t at = strPlist.find(kFrameKey); at != std::string::npos; at = strPlist.find(kFrameKey, at + 1)) {
        int x0 = 0, y0 = 0, w = 0, h = 0;
        ASSERT_EQ(4, sscanf(strPlist.c_str() + at + kFrameKey.size(), "{{%d,%d},{%d,%d}}", &x0, &y0, &w, &h));
        const std::string strName = strPlist.substr(strPlist.rfind("<key>", strPlist.rfind("<dict>", at)) + 5, 8);
        ++nFrames;
        for (int y = y0 - 2; y < y0 + h + 2; ++y) {
            for (int x = x0 - 2; x < x0 + w + 2; ++x) {
                if (x >= x0 && x < x0 + w && y >= y0 && y < y0 + h) continue;
                ASSERT_TRUE(x >= 0 && y >= 0 && x < sheet.nWidth && y < sheet.nHeight)
                    << strName << " at the sheet's edge";
                const int ex = std::min(std::max(x, x0), x0 + w - 1), ey = std::min(std::max(y, y0), y0 + h - 1);
                EXPECT_EQ(0, std::memcmp(sheet.At(x, y), sheet.At(ex, ey), 4)) << strName << " at " << x << "," << y;
            }
        }
    }
    EXPECT_EQ(4, nFrames);
}

}  // namespace
