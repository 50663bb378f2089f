// CCTextRenderer: FreeType faces cached by font file, greedy line wrapping,
// glyph coverage masks (fill and stroke), and compositing with a shadow.
#include "support/CCTextRenderer.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>

#include "platform/CCCommon.h"
#include "support/CCFileUtils.h"
#include "support/CCFontLookup.h"

namespace e2d {

namespace {

// Each CCTextRenderer builds m_oLock from this one mutex; the FreeType library and the face cache
// below are plain statics with no lock of their own.
std::mutex s_ftMutex;

struct CachedFace {
    // FreeType reads the face from these bytes without copying them, so they must live as long as
    // the face; map nodes never move, so the buffer stays put while its entry exists.
    std::string strBytes;  // FreeType reads the face from here
    FT_Face pFace = nullptr;
};

// Created on the first call that succeeds; after a failure it stays null and the next call tries
// again.
FT_Library library() {
    static FT_Library s_pLibrary = nullptr;
    if (s_pLibrary == nullptr && FT_Init_FreeType(&s_pLibrary) != 0) {
        s_pLibrary = nullptr;
    }
    return s_pLibrary;
}

// Keyed by the path as given; entries are never removed, and a failed load stays cached as a null
// face, so the same file is not read again.
std::map<std::string, CachedFace>& faces() {
    static std::map<std::string, CachedFace> s_faces;
    return s_faces;
}

// Largest system font file read from disk.
constexpr std::streamoff kMaxSystemFontBytes = 64 << 20;

// A system font that fontconfig named: an absolute path outside the resources, which
// the file utilities would look for among them (and report missing) when a resource
// delegate is installed.
std::string readSystemFont(const std::string& strFile) {
    std::string strBytes;
    // Only an absolute path is read; any other name yields no bytes, so the face fails to load.
    if (strFile.empty() || strFile[0] != '/') return strBytes;
    std::ifstream in(strFile, std::ios::binary | std::ios::ate);
    if (!in) return strBytes;
    const std::streamoff nSize = in.tellg();
    // The size comes from opening at the end (ios::ate); empty files and files over 64 MiB yield
    // no bytes.
    if (nSize <= 0 || nSize > kMaxSystemFontBytes) return strBytes;
    strBytes.resize(static_cast<size_t>(nSize));
    in.seekg(0);
    // A short read clears the bytes rather than keeping part of a font.
    if (!in.read(&strBytes[0], nSize)) strBytes.clear();
    return strBytes;
}

FT_Face loadFace(const std::string& strFile, bool bSystemFont) {
    auto it = faces().find(strFile);
    // A hit returns the cached face even when it is null.
    if (it != faces().end()) return it->second.pFace;
    // The entry exists before loading, which is why a failure is remembered.
    CachedFace& oFace = faces()[strFile];
    if (bSystemFont) {
        oFace.strBytes = readSystemFont(strFile);
    } else {
        unsigned long nSize = 0;
        unsigned char* pData = CCFileUtils::sharedFileUtils()->getFileData(strFile.c_str(), "rb", &nSize);
        if (pData != nullptr) oFace.strBytes.assign(reinterpret_cast<char*>(pData), nSize);
        delete[] pData;
    }
    FT_Library pLibrary = library();
    // Face index 0: only the first face of a font collection is used.
    if (pLibrary == nullptr || oFace.strBytes.empty() ||
        FT_New_Memory_Face(pLibrary, reinterpret_cast<const FT_Byte*>(oFace.strBytes.data()),
                           static_cast<FT_Long>(oFace.strBytes.size()), 0, &oFace.pFace) != 0) {
        oFace.pFace = nullptr;
        CCLog("FONT: [%s] cannot be read as a font", strFile.c_str());
    }
    return oFace.pFace;
}

// Next code point of UTF-8 text; a bad byte reads as U+FFFD.
uint32_t nextCode(const std::string& s, size_t& i) {
    // Requires i < s.size(); i ends past the bytes used.
    unsigned char c = static_cast<unsigned char>(s[i++]);
    if (c < 0x80) return c;
    // The lead byte gives the number of continuation bytes: "é" is C3 A9, so nMore is 1, u starts
    // as 0xC3 & 0x1F = 0x03, and then (0x03 << 6) | 0x29 = 0xE9.
    int nMore = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
    if (nMore < 0) return 0xFFFD;
    uint32_t u = c & (0x3F >> nMore);
    for (int k = 0; k < nMore; ++k) {
        // On a missing or bad continuation byte, i stays at that byte, so the next call reads it
        // as its own code.
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
        u = (u << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return u;
}

// Only space and tab separate words; other whitespace counts as part of a word.
bool isSpace(uint32_t u) { return u == ' ' || u == '\t'; }

// Characters between which a line may break without a space (CJK and the like).
bool isBreakAnywhere(uint32_t u) { return u >= 0x2E80; }

// One box-blur pass along rows (nStep 1) or columns (nStep = width), edges
// repeated: a running sum, so any radius costs the same.
void boxPass(const std::vector<float>& vecIn, std::vector<float>& vecOut, int nWidth, int nHeight, int nRadius,
             bool bRows) {
    // Each output is the mean of a window of 2 * nRadius + 1 samples.
    const float fScale = 1.0f / (2.0f * static_cast<float>(nRadius) + 1.0f);
    const int nLength = bRows ? nWidth : nHeight;
    const int nLines = bRows ? nHeight : nWidth;
    const size_t nStep = bRows ? 1 : static_cast<size_t>(nWidth);
    for (int nLine = 0; nLine < nLines; ++nLine) {
        const size_t nBase = bRows ? static_cast<size_t>(nLine) * nWidth : static_cast<size_t>(nLine);
        auto at = [&](long long i) {
            // Clamping the index repeats the edge pixels past both ends of the line.
            return vecIn[nBase + static_cast<size_t>(std::clamp<long long>(i, 0, nLength - 1)) * nStep];
        };
        // The window of pixel 0: the first pixel repeated nRadius times, then pixels 0 to nRadius.
        double dSum = static_cast<double>(at(0)) * nRadius;
        for (long long k = 0; k <= nRadius && k < nLength; ++k) dSum += at(k);
        // When the window reaches past the far end, the last pixel fills the remaining places:
        // with a length of 2 and a radius of 3, at(0) * 3 + at(0) + at(1) + at(1) * 2 makes 7
        // samples, the full window.
        if (nRadius >= nLength) dSum += static_cast<double>(at(nLength - 1)) * (nRadius - nLength + 1);
        for (int i = 0; i < nLength; ++i) {
            vecOut[nBase + static_cast<size_t>(i) * nStep] = static_cast<float>(dSum) * fScale;
            // The window slides by adding the sample entering on the right and removing the one
            // leaving on the left; the sum is kept in double to limit drift over long lines.
            dSum += static_cast<double>(at(static_cast<long long>(i) + nRadius + 1)) -
                    at(static_cast<long long>(i) - nRadius);
        }
    }
}

// Three box-blur passes over an alpha mask (roughly a Gaussian).
void blurMask(std::vector<float>& vecMask, int nWidth, int nHeight, int nRadius) {
    if (nRadius <= 0) return;
    std::vector<float> vecTmp(vecMask.size());
    for (int nPass = 0; nPass < 3; ++nPass) {
        // Rows go into vecTmp and columns come back into vecMask, so each of the three rounds ends
        // with the result in place.
        boxPass(vecMask, vecTmp, nWidth, nHeight, nRadius, true);
        boxPass(vecTmp, vecMask, nWidth, nHeight, nRadius, false);
    }
}

// Clamped, then rounded to the nearest byte: 0.5 gives lround(127.5) = 128.
unsigned char toByte(float f) { return static_cast<unsigned char>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

CCTextRenderer::CCTextRenderer() : m_oLock(s_ftMutex) {}

CCTextRenderer::~CCTextRenderer() = default;

// On failure the renderer's face and metrics stay as they were; sizes below 1 are raised to 1, and
// width 0 asks FreeType for the same size as the height.
bool CCTextRenderer::open(const std::string& strFontFile, int nPixelSize, bool bSystemFont) {
    FT_Face pFace = strFontFile.empty() ? nullptr : loadFace(strFontFile, bSystemFont);
    if (pFace == nullptr || FT_Set_Pixel_Sizes(pFace, 0, static_cast<FT_UInt>(std::max(nPixelSize, 1))) != 0) {
        return false;
    }
    m_pFace = pFace;
    m_nPixelSize = std::max(nPixelSize, 1);
    // FreeType metrics are 26.6 fixed point, so dividing by 64 gives pixels.
    m_fLineHeight = static_cast<float>(pFace->size->metrics.height) / 64.0f;
    m_fAscender = static_cast<float>(pFace->size->metrics.ascender) / 64.0f;
    // Cached advances belong to the previous face and size.
    m_vecAdvanceCache.clear();
    return true;
}

// Requires a successful open, as m_pFace is used unchecked; ASCII always stays with the main face,
// even when it lacks the glyph.
void* CCTextRenderer::faceFor(uint32_t uCode) {
    FT_Face pFace = static_cast<FT_Face>(m_pFace);
    if (uCode < 0x80 || FT_Get_Char_Index(pFace, uCode) != 0) return pFace;
    std::string strFile = CCFontLookup::fallbackFileForCode(uCode);
    FT_Face pFallback = strFile.empty() ? nullptr : loadFace(strFile, true);
    if (pFallback == nullptr || FT_Get_Char_Index(pFallback, uCode) == 0 ||
        FT_Set_Pixel_Sizes(pFallback, 0, static_cast<FT_UInt>(m_nPixelSize)) != 0) {
        return pFace;
    }
    return pFallback;
}

// A linear search; once 512 codes are cached, further advances are computed on every call. A glyph
// that fails to load counts as 0 wide, and that 0 is cached too.
float CCTextRenderer::advance(uint32_t uCode) {
    for (const auto& entry : m_vecAdvanceCache) {
        if (entry.first == uCode) return entry.second;
    }
    FT_Face pFace = static_cast<FT_Face>(faceFor(uCode));
    float fAdvance = 0;
    if (FT_Load_Char(pFace, uCode, FT_LOAD_DEFAULT) == 0) {
        fAdvance = static_cast<float>(pFace->glyph->advance.x) / 64.0f;
    }
    if (m_vecAdvanceCache.size() < 512) m_vecAdvanceCache.emplace_back(uCode, fAdvance);
    return fAdvance;
}

// ===== layout =====

std::vector<CCTextRenderer::Line> CCTextRenderer::wrap(const std::vector<uint32_t>& vecCodes, float fMaxWidth,
                                                       size_t nMaxLines) {
    // Starts with one empty line, so empty input gives one line of width 0.
    std::vector<Line> vecLines(1);
    // Trailing spaces count toward the width only when a glyph follows them on the same line.
    float fSpaces = 0;  // width of the spaces ending the current line
    size_t i = 0;
    while (i < vecCodes.size()) {
        // One token: a word (or one breakable character) and the spaces after it.
        size_t nEnd = i;
        // A code at or above U+2E80 forms a token by itself; otherwise the token runs up to the
        // next space or breakable code.
        if (isBreakAnywhere(vecCodes[nEnd])) {
            ++nEnd;
        } else {
            while (nEnd < vecCodes.size() && !isSpace(vecCodes[nEnd]) && !isBreakAnywhere(vecCodes[nEnd])) ++nEnd;
        }
        float fWord = 0;
        for (size_t k = i; k < nEnd; ++k) fWord += advance(vecCodes[k]);
        Line* pLine = &vecLines.back();
        // A token moves to a new line only when the current line already holds something, so the
        // first token of a line is always placed: with 10-pixel glyphs and a width of 50, "ab cd
        // ef" gives "ab cd " at 50 and "ef" at 20.
        if (!pLine->vecCodes.empty() && pLine->fWidth + fSpaces + fWord > fMaxWidth) {
            vecLines.emplace_back();
            pLine = &vecLines.back();
            fSpaces = 0;
        }
        for (size_t k = i; k < nEnd; ++k) {
            float fAdvance = advance(vecCodes[k]);
            // Only a token wider than the whole line is split, glyph by glyph, wherever the next
            // glyph would overflow.
            if (!pLine->vecCodes.empty() && pLine->fWidth + fSpaces + fAdvance > fMaxWidth && fWord > fMaxWidth) {
                vecLines.emplace_back();  // a word wider than the line breaks anywhere
                pLine = &vecLines.back();
                fSpaces = 0;
            }
            pLine->fWidth += fSpaces + fAdvance;
            fSpaces = 0;
            pLine->vecCodes.push_back(vecCodes[k]);
        }
        // The spaces after a token stay on its line even past the width, so they never start a new
        // line.
        for (i = nEnd; i < vecCodes.size() && isSpace(vecCodes[i]); ++i) {
            pLine->vecCodes.push_back(vecCodes[i]);
            fSpaces += advance(vecCodes[i]);
        }
    }
    // Spaces ending a line take no width, unless they are all the line holds: blank
    // text is as wide as its spaces (held to the width).
    if (vecLines.back().fWidth == 0) vecLines.back().fWidth = std::min(fSpaces, fMaxWidth);
    // The limit applies to each paragraph, so the whole text can still hold more lines than the
    // height allows.
    if (nMaxLines > 0 && vecLines.size() > nMaxLines) vecLines.resize(nMaxLines);
    return vecLines;
}

std::vector<CCTextRenderer::Line> CCTextRenderer::layout(const std::string& strText, float fMaxWidth,
                                                         float fMaxHeight) {
    std::vector<Line> vecAll;
    size_t nMaxLines = 0;
    if (fMaxHeight > 0 && m_fLineHeight > 0) {
        // The number of whole lines that fit, at least 1: a height of 50 with 24-pixel lines
        // allows 2; 0 means no limit.
        nMaxLines = std::max<size_t>(1, static_cast<size_t>(fMaxHeight / m_fLineHeight));
    }
    size_t nStart = 0;
    while (true) {
        // Each '\n' starts a paragraph, so "a\n" gives two lines, the second one empty.
        size_t nBreak = strText.find('\n', nStart);
        std::string strPara = strText.substr(nStart, nBreak == std::string::npos ? std::string::npos : nBreak - nStart);
        std::vector<uint32_t> vecCodes;
        for (size_t i = 0; i < strPara.size();) vecCodes.push_back(nextCode(strPara, i));
        std::vector<Line> vecLines = wrap(vecCodes, fMaxWidth, nMaxLines);
        vecAll.insert(vecAll.end(), vecLines.begin(), vecLines.end());
        if (nBreak == std::string::npos) break;
        nStart = nBreak + 1;
    }
    return vecAll;
}

void CCTextRenderer::measure(const std::string& strText, float fMaxWidth, float fMaxHeight, float& fWidth,
                             float& fHeight) {
    // A width of 0 or less measures without wrapping, using a limit of 2^31 pixels.
    const float kNoLimit = 2147483648.0f;
    // Each paragraph is constrained on its own, as the lines are measured one by one.
    std::vector<Line> vecLines = layout(strText, fMaxWidth > 0 ? fMaxWidth : kNoLimit, fMaxHeight);
    fWidth = 0;
    for (const Line& line : vecLines) fWidth = std::max(fWidth, line.fWidth);
    // The height counts whole lines, including empty ones.
    fHeight = m_fLineHeight * static_cast<float>(vecLines.size());
}

// ===== drawing =====

void CCTextRenderer::rasterise(uint32_t uCode, float fPenX, float fBaseline, int nWidth, int nHeight, bool bStroke,
                               std::vector<unsigned char>& vecMask) {
    FT_Face pFace = static_cast<FT_Face>(faceFor(uCode));
    // Without embedded bitmaps the glyph comes as an outline, which the stroker needs; a glyph
    // that fails to load draws nothing.
    if (FT_Load_Char(pFace, uCode, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0) return;
    FT_Glyph pGlyph = nullptr;
    if (FT_Get_Glyph(pFace->glyph, &pGlyph) != 0) return;
    FT_Stroker pStroker = nullptr;
    if (bStroke && FT_Stroker_New(library(), &pStroker) == 0) {
        // The stroker takes its radius in 26.6 units; the radius is half the style's stroke size.
        FT_Stroker_Set(pStroker, static_cast<FT_Fixed>(m_fStrokeRadius * 64.0f), FT_STROKER_LINECAP_ROUND,
                       FT_STROKER_LINEJOIN_ROUND, 0);
        // With destroy set, the stroked glyph replaces pGlyph, and the unstroked outline is freed.
        FT_Glyph_Stroke(&pGlyph, pStroker, 1);
        FT_Stroker_Done(pStroker);
    }
    float fFloorX = std::floor(fPenX);
    // The fractional part of the pen position goes to FreeType as the origin, and the integer part
    // is added to the bitmap's left, so glyphs sit at sub-pixel positions.
    FT_Vector oOrigin = {static_cast<FT_Pos>((fPenX - fFloorX) * 64.0f), 0};
    if (FT_Glyph_To_Bitmap(&pGlyph, FT_RENDER_MODE_NORMAL, &oOrigin, 1) == 0) {
        FT_BitmapGlyph pBitmap = reinterpret_cast<FT_BitmapGlyph>(pGlyph);
        const FT_Bitmap& oBits = pBitmap->bitmap;
        int nLeft = static_cast<int>(fFloorX) + pBitmap->left;
        // The baseline is rounded to a row, and the bitmap's top lies that many rows above it.
        int nTop = static_cast<int>(std::lround(fBaseline)) - pBitmap->top;
        for (unsigned r = 0; r < oBits.rows; ++r) {
            int y = nTop + static_cast<int>(r);
            // Rows and columns outside the canvas are clipped one by one.
            if (y < 0 || y >= nHeight) continue;
            const unsigned char* pRow = oBits.buffer + static_cast<ptrdiff_t>(r) * oBits.pitch;
            for (unsigned c = 0; c < oBits.width; ++c) {
                int x = nLeft + static_cast<int>(c);
                if (x < 0 || x >= nWidth) continue;
                unsigned char& rDest = vecMask[static_cast<size_t>(y) * nWidth + x];
                // Taking the maximum keeps overlapping glyphs at or below full coverage.
                rDest = std::max(rDest, pRow[c]);
            }
        }
    }
    FT_Done_Glyph(pGlyph);
}

void CCTextRenderer::draw(const std::string& strText, unsigned char* pPixels, int nWidth, int nHeight,
                          const CCTextBox& oBox, const CCTextStyle& oStyle) {
    // pPixels must hold nWidth * nHeight pixels of 4 bytes each, written as red, green, blue,
    // alpha.
    const size_t nPixels = static_cast<size_t>(nWidth) * nHeight;
    std::vector<unsigned char> vecFill(nPixels, 0);
    std::vector<unsigned char> vecStroke(oStyle.bStroke ? nPixels : 0, 0);
    m_fStrokeRadius = oStyle.fStrokeSize / 2.0f;
    std::vector<Line> vecLines = layout(strText, oBox.fWidth, oBox.fHeight);
    float fTop = oBox.fTop;
    for (const Line& line : vecLines) {
        float fX = oBox.fLeft;
        // nHAlign 2 puts the line against the box's right edge and 3 centres it; any other value
        // starts at the left.
        if (oBox.nHAlign == 2) fX += oBox.fWidth - line.fWidth;
        if (oBox.nHAlign == 3) fX += (oBox.fWidth - line.fWidth) / 2.0f;
        // Each line's baseline sits one ascender below its top.
        float fBaseline = fTop + m_fAscender;
        for (uint32_t uCode : line.vecCodes) {
            rasterise(uCode, fX, fBaseline, nWidth, nHeight, false, vecFill);
            if (oStyle.bStroke) rasterise(uCode, fX, fBaseline, nWidth, nHeight, true, vecStroke);
            // The pen moves by the cached advance alone; pairs of glyphs are not kerned.
            fX += advance(uCode);
        }
        fTop += m_fLineHeight;
    }
    // The drawn layer: stroke over fill, premultiplied.
    std::vector<float> vecAlpha(nPixels);
    std::vector<float> vecColour(nPixels * 3);
    const float aFill[3] = {oStyle.fFillR, oStyle.fFillG, oStyle.fFillB};
    const float aStroke[3] = {oStyle.fStrokeR, oStyle.fStrokeG, oStyle.fStrokeB};
    for (size_t i = 0; i < nPixels; ++i) {
        float fF = vecFill[i] / 255.0f;
        float fS = oStyle.bStroke ? vecStroke[i] / 255.0f : 0.0f;
        // The stroke is laid over the fill: a stroke coverage of 0.5 over a full fill gives 0.5 +
        // 0.5 * 1 = 0.75.
        vecAlpha[i] = fS + (1 - fS) * fF;
        // The colour is premultiplied by coverage, matching the alpha above.
        for (int c = 0; c < 3; ++c) vecColour[i * 3 + c] = fS * aStroke[c] + (1 - fS) * fF * aFill[c];
    }
    // The shadow: the layer's alpha moved by the offset (y up), blurred, black at one third.
    std::vector<float> vecShadow;
    if (oStyle.bShadow) {
        vecShadow.assign(nPixels, 0.0f);
        int nDx = static_cast<int>(std::lround(oStyle.fShadowX));
        // The offset's y points up while pixel rows run down, hence the minus sign.
        int nDy = -static_cast<int>(std::lround(oStyle.fShadowY));
        for (int y = 0; y < nHeight; ++y) {
            // Each shadow pixel takes the layer's alpha from the offset position; sources off the
            // canvas leave 0.
            int ys = y - nDy;
            if (ys < 0 || ys >= nHeight) continue;
            for (int x = 0; x < nWidth; ++x) {
                int xs = x - nDx;
                if (xs >= 0 && xs < nWidth)
                    vecShadow[static_cast<size_t>(y) * nWidth + x] = vecAlpha[static_cast<size_t>(ys) * nWidth + xs];
            }
        }
        // The blur radius is half of fShadowBlur, rounded; a radius of 0 or less leaves the shadow
        // sharp.
        blurMask(vecShadow, nWidth, nHeight, static_cast<int>(std::lround(oStyle.fShadowBlur / 2.0f)));
    }
    for (size_t i = 0; i < nPixels; ++i) {
        float fShadowA = vecShadow.empty() ? 0.0f : vecShadow[i] / 3.0f;
        // The black shadow adds alpha but no colour: where the layer is empty and the shadow is
        // 0.9, alpha is 0.3, stored as 77, with colour 0.
        float fA = vecAlpha[i] + (1 - vecAlpha[i]) * fShadowA;
        unsigned char* p = pPixels + i * 4;
        for (int c = 0; c < 3; ++c) p[c] = toByte(vecColour[i * 3 + c]);
        p[3] = toByte(fA);
    }
}

}  // namespace e2d
