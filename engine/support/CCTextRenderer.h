// CCTextRenderer: lays out and rasterises text with FreeType for CCImage's
// text bitmaps: lines split at "\n" and word-wrapped to a width (spaces and
// between CJK characters), aligned, filled, stroked and shadowed into a
// premultiplied RGBA buffer. One renderer at a time holds the FreeType lock.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace e2d {

struct CCTextStyle {
    float fFillR = 1, fFillG = 1, fFillB = 1;
    bool bStroke = false;
    float fStrokeR = 1, fStrokeG = 1, fStrokeB = 1;
    float fStrokeSize = 1;
    bool bShadow = false;
    float fShadowX = 0, fShadowY = 0;  // offset, y up
    float fShadowBlur = 0;
};

// Where the text goes in the buffer (top-down rows) and how it is aligned.
struct CCTextBox {
    float fLeft = 0, fTop = 0, fWidth = 0, fHeight = 0;
    int nHAlign = 1;  // 1 left, 2 right, 3 centre
};

class CCTextRenderer {
public:
    CCTextRenderer();
    ~CCTextRenderer();
    CCTextRenderer(const CCTextRenderer&) = delete;
    CCTextRenderer& operator=(const CCTextRenderer&) = delete;

    // Opens the font file at a pixel size: a file of the resources is read through
    // the file utilities, a system font (bSystemFont) from disk, as no resource
    // holds it. False (and a log line) when it cannot be read or is not a font.
    bool open(const std::string& strFontFile, int nPixelSize, bool bSystemFont);
    float lineHeight() const { return m_fLineHeight; }
    // Size of the text, each "\n" line wrapped to the constraints (0 or less:
    // none): the widest line and the sum of the line heights.
    void measure(const std::string& strText, float fMaxWidth, float fMaxHeight, float& fWidth, float& fHeight);
    // Draws the text into a zeroed RGBA buffer of nWidth x nHeight pixels.
    void draw(const std::string& strText, unsigned char* pPixels, int nWidth, int nHeight, const CCTextBox& oBox,
              const CCTextStyle& oStyle);

private:
    struct Line {
        std::vector<uint32_t> vecCodes;
        float fWidth = 0;
    };
    float advance(uint32_t uCode);
    // The face that draws the character: the chosen font, else an installed
    // font that has it (sized alike), else the chosen font's missing glyph.
    void* faceFor(uint32_t uCode);
    // Wraps one paragraph greedily; at most nMaxLines lines (0: no limit).
    std::vector<Line> wrap(const std::vector<uint32_t>& vecCodes, float fMaxWidth, size_t nMaxLines);
    std::vector<Line> layout(const std::string& strText, float fMaxWidth, float fMaxHeight);
    // Adds a glyph's coverage into a mask (max), stroked when pStroker is set.
    void rasterise(uint32_t uCode, float fPenX, float fBaseline, int nWidth, int nHeight, bool bStroke,
                   std::vector<unsigned char>& vecMask);

    std::unique_lock<std::mutex> m_oLock;
    void* m_pFace = nullptr;  // FT_Face of the cached font
    int m_nPixelSize = 0;
    float m_fLineHeight = 0;
    float m_fAscender = 0;
    float m_fStrokeRadius = 0;
    std::vector<std::pair<uint32_t, float>> m_vecAdvanceCache;
};

}  // namespace e2d
