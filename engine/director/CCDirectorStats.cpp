// CCDirector: the statistics labels (frames per second, seconds per frame, draw
// calls) over a glyph image the engine draws itself.
#include <cstdio>
#include <string>

#include "director/CCDirector.h"
#include "gl/ccGLStateCache.h"
#include "labels/CCLabelAtlas.h"
#include "platform/CCCommon.h"
#include "platform/CCEGLView.h"
#include "support/CCFileUtils.h"
#include "support/CCImage.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"

namespace e2d {

namespace {

// The texture cache stores the generated glyph texture under this key. createStatsLabel removes
// the texture by this key before building it again.
const char kStatsImageKey[] = "cc_fps_images";
// Twelve 12-pixel cells fill 144 of the 256 columns. The cell size is also the item size passed to
// each CCLabelAtlas.
constexpr int kImageWidth = 256;
constexpr int kImageHeight = 32;
constexpr int kCellWidth = 12;
constexpr int kCellHeight = 32;

// ".", "/" and the digits, 3 x 5 dots each, top row first, one bit per dot.
const unsigned short kGlyphs[12][5] = {
    {0, 0, 0, 0, 2}, {1, 1, 2, 4, 4}, {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7},
    {5, 5, 7, 1, 1}, {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
};

// The glyph image: white dots of 3 x 4 pixels on transparent cells, one cell per
// glyph from ".".
std::string glyphPixels() {
    // This holds four bytes per pixel, all zero, so every pixel starts fully transparent.
    std::string rgba(static_cast<size_t>(kImageWidth) * kImageHeight * 4, '\0');
    for (int glyph = 0; glyph < 12; ++glyph) {
        for (int row = 0; row < 5; ++row) {
            for (int col = 0; col < 3; ++col) {
                // Column 0 tests bit value 4 and column 2 tests bit value 1, so the high bit is
                // the leftmost dot.
                if (!(kGlyphs[glyph][row] & (4 >> col))) continue;
                for (int y = 0; y < 4; ++y) {
                    for (int x = 0; x < 3; ++x) {
                        // Each pixel's x is the cell start, plus a 1-pixel margin, plus 3 pixels
                        // per dot column. Example: glyph 2, col 1, x 0 gives 24 + 1 + 3 = 28. Its
                        // y starts 6 pixels down and moves 4 per row, so rows cover y 6 to 25.
                        const int px = glyph * kCellWidth + 1 + col * 3 + x;
                        const int py = 6 + row * 4 + y;
                        // All four channels are set to 0xFF, giving an opaque white pixel.
                        std::fill_n(&rgba[(static_cast<size_t>(py) * kImageWidth + px) * 4], 4, '\xFF');
                    }
                }
            }
        }
    }
    return rgba;
}

CCLabelAtlas* statsLabel(const char* text, CCTexture2D* texture, float scale) {
    // The director keeps the reference from new and drops it in releaseStatsLabels.
    CCLabelAtlas* pLabel = new CCLabelAtlas();
    pLabel->setIgnoreContentScaleFactor(true);
    // '.' is the first character of the map, so each character's code minus '.' picks its cell,
    // matching the glyph order.
    pLabel->initWithString(text, texture, kCellWidth, kCellHeight, '.');
    pLabel->setScale(scale);
    return pLabel;
}

}  // namespace

void CCDirector::releaseStatsLabels() {
    CC_SAFE_RELEASE_NULL(m_pFPSLabel);
    CC_SAFE_RELEASE_NULL(m_pSPFLabel);
    CC_SAFE_RELEASE_NULL(m_pDrawsLabel);
}

void CCDirector::createStatsLabel() {
    // On a rebuild, the old labels and the cached texture go first, so a fresh texture is
    // generated.
    if (m_pFPSLabel && m_pSPFLabel) {
        releaseStatsLabels();
        CCTextureCache::sharedTextureCache()->removeTextureForKey(kStatsImageKey);
        CCFileUtils::sharedFileUtils()->purgeCachedEntries();
    }
    if (!m_pobOpenGLView) return;
    const CCTexture2DPixelFormat previous = CCTexture2D::defaultAlphaPixelFormat();
    CCTexture2D::setDefaultAlphaPixelFormat(kCCTexture2DPixelFormat_RGBA4444);
    std::string pixels = glyphPixels();
    CCImage* pImage = new CCImage();
    CCTexture2D* pTexture = nullptr;
    // The pixels are raw RGBA with 8 bits per component.
    if (pImage->initWithImageData(&pixels[0], static_cast<int>(pixels.size()), CCImage::kFmtRawData, kImageWidth,
                                  kImageHeight, 8)) {
        pTexture = CCTextureCache::sharedTextureCache()->addUIImage(pImage, kStatsImageKey);
    }
    // The image is released whether or not a texture was made from it.
    pImage->release();
    if (!pTexture) {
        CCLogHookReport("%s", "Fails: init fps_images");
        CCTexture2D::setDefaultAlphaPixelFormat(previous);
        return;
    }
    const float scale = m_pobOpenGLView->getFrameSize().height / 320.0f;
    m_pFPSLabel = statsLabel("00.0", pTexture, scale);
    m_pSPFLabel = statsLabel("0.000", pTexture, scale);
    m_pDrawsLabel = statsLabel("000", pTexture, scale);
    CCTexture2D::setDefaultAlphaPixelFormat(previous);
    const CCPoint origin = getVisibleOrigin();
    // The labels stack upward from the visible origin. Example at scale 2: FPS at y + 0, SPF at y
    // + 34, draws at y + 68.
    m_pDrawsLabel->setPosition(CCPoint(origin.x, origin.y + 34 * scale));
    m_pSPFLabel->setPosition(CCPoint(origin.x, origin.y + 17 * scale));
    m_pFPSLabel->setPosition(origin);
}

void CCDirector::updateStatsLabels() {
    char text[32];
    // These formats match the initial texts: "%.3f" like "0.000", "%.1f" like "00.0", and "%4lu"
    // pads the draw count to four characters.
    std::snprintf(text, sizeof text, "%.3f", m_fSecondsPerFrame);
    m_pSPFLabel->setString(text);
    std::snprintf(text, sizeof text, "%.1f", m_fFrameRate);
    m_pFPSLabel->setString(text);
    std::snprintf(text, sizeof text, "%4lu", static_cast<unsigned long>(g_uNumberOfDraws));
    m_pDrawsLabel->setString(text);
}

void CCDirector::visitStatsLabels() {
    m_pDrawsLabel->visit();
    m_pFPSLabel->visit();
    m_pSPFLabel->visit();
}

}  // namespace e2d
