// Labels: a 2,000-character bitmap-font label laid out with word wrap and centre
// alignment (two texts in turn) against a plain loop placing the same glyph quads (wrapped and centred
// the same way); and a TrueType label's text changed 100 times against rendering
// the same strings with CCImage alone.
#include <cstdio>
#include <string>
#include <vector>

#include "OffscreenDirector.h"
#include "RatioReporter.h"
#include "TempDir.h"
#include "base/CCAutoreleasePool.h"
#include "labels/CCLabelBMFont.h"
#include "labels/CCLabelTTF.h"
#include "support/CCFileUtils.h"
#include "support/CCImage.h"
#include "textures/ccQuadTypes.h"

using namespace e2d;

namespace {

constexpr int kChars = 2000;
constexpr float kWrapWidth = 300;
constexpr int kGlyphW = 8, kGlyphH = 12, kAdvance = 9, kLineHeight = 14;

// A font of the printable ASCII characters in 8 x 12 cells of a 128 x 128 page.
std::string fontText() {
    std::string text = "common lineHeight=14 base=12 scaleW=128 scaleH=128 pages=1\npage id=0 file=\"page.png\"\n";
    char line[160];
    // The 95 printable codes fill a 16-column grid six rows deep on the 128 x 128 page: 'A' (65)
    // is cell 33, at x = 8, y = 24.
    for (int c = 32; c < 127; ++c) {
        const int cell = c - 32;
        std::snprintf(line, sizeof(line),
                      "char id=%d x=%d y=%d width=%d height=%d xoffset=0 yoffset=1 xadvance=%d page=0\n", c,
                      (cell % 16) * kGlyphW, (cell / 16) * kGlyphH, kGlyphW, kGlyphH, kAdvance);
        text += line;
    }
    return text;
}

// Words from the list, starting at word `first`: two different starts give two
// texts whose lines break and centre differently.
std::string sampleText(int first = 0) {
    static const char* words[] = {"labels", "of", "bitmap", "fonts", "wrap", "at", "words", "and", "centre"};
    std::string text;
    // Cycles through the nine words from index first, each followed by a space, until there are at
    // least kChars characters, then cuts to exactly kChars, which may split the last word.
    for (int i = first; text.size() < static_cast<size_t>(kChars); ++i) text += std::string(words[i % 9]) + " ";
    text.resize(kChars);
    return text;
}

struct FontFiles {
    FontFiles() {
        // An all-white, opaque 128 x 128 page saved as page.png, the file the font text's page
        // line names.
        std::vector<unsigned char> rgba(128 * 128 * 4, 255);
        CCImage image;
        image.initWithRawData(reinterpret_cast<char*>(rgba.data()), static_cast<int>(rgba.size()), 128, 128, 8);
        image.saveToFile((dir / "page.png").c_str(), false);
        dir.write("bench.fnt", fontText());
        // With the temporary directory on the search path, the label can open "bench.fnt" by its
        // bare name.
        CCFileUtils::sharedFileUtils()->addSearchPath(dir.path().c_str());
    }
    // Members are constructed before the constructor body runs, so the directory exists when the
    // files are written into it.
    rztest::TempDir dir;
};

void BMFont_LayoutWrapCentre(benchmark::State& state) {
    rzbench::COffscreenDirector director(640, 960);
    // The label is made under the director's offscreen context; without one, the run is reported
    // as skipped.
    if (!director.ok()) return state.SkipWithError("no EGL context");
    FontFiles files;
    const std::string texts[2] = {sampleText(0), sampleText(4)};
    CCLabelBMFont* label = CCLabelBMFont::create("", "bench.fnt", kWrapWidth, kCCTextAlignmentCenter);
    // Retained so the label stays valid across the whole loop; the matching release follows it.
    label->retain();
    label->setString(texts[1].c_str());  // the character sprites exist from here on
    int turn = 0;
    // turn alternates 1, 0, 1, ..., so successive iterations switch between the two texts and each
    // one lays out, wraps and centres 2,000 characters anew.
    for (auto _ : state) label->setString(texts[turn ^= 1].c_str());
    // Counts characters laid out, so the report gives characters per second.
    state.SetItemsProcessed(state.iterations() * kChars);
    label->release();
    CCLabelBMFont::purgeCachedData();
}

// The same layout written plainly: glyph quads placed with word wrap, lines centred.
void BMFont_Reference_PlainQuads(benchmark::State& state) {
    const std::string texts[2] = {sampleText(0), sampleText(4)};
    std::vector<ccV3F_C4B_T2F_Quad> quads(kChars);
    std::vector<float> lineEnds;
    int turn = 0;
    for (auto _ : state) {
        const std::string& text = texts[turn ^= 1];
        lineEnds.clear();
        float x = 0, y = 0, wordStart = 0;
        size_t lineFirst = 0, wordFirst = 0;
        for (size_t i = 0; i < text.size(); ++i) {
            const int cell = static_cast<unsigned char>(text[i]) - 32;
            // A space still gets a quad and an advance; it records where the next word begins,
            // both its index and the x it will start at.
            if (text[i] == ' ') {
                wordFirst = i + 1;
                wordStart = x + kAdvance;
            } else if (x + kGlyphW > kWrapWidth && wordFirst > lineFirst) {
                // The word moves to the next line.
                lineEnds.push_back(wordStart);
                // The line ends where the moving word began, so its recorded width includes the
                // trailing space. With a 9-pixel advance, a glyph at x = 297 reaches 305 > 300, so
                // a line holds at most 33 glyphs; requiring wordFirst > lineFirst stops a word
                // that already starts its line from being moved again.
                const float shift = wordStart;
                // The glyphs of the word placed so far move left by wordStart and down one line,
                // so the word starts at x = 0 on the new line.
                for (size_t k = wordFirst; k < i; ++k) {
                    for (ccV3F_C4B_T2F* v : {&quads[k].bl, &quads[k].br, &quads[k].tl, &quads[k].tr}) {
                        v->vertices.x -= shift;
                        v->vertices.y -= kLineHeight;
                    }
                }
                // x follows the moved word, so it is now measured from the new line's start.
                x -= shift;
                y -= kLineHeight;
                lineFirst = wordFirst;
                wordStart = 0;
            }
            ccV3F_C4B_T2F_Quad& q = quads[i];
            const float u = (cell % 16) * kGlyphW / 128.0f, v = (cell / 16) * kGlyphH / 128.0f;
            // The top edge sits 1 below the line, matching yoffset=1 in the font text, and the
            // glyph is 12 tall.
            q.bl.vertices = {x, y - 1 - kGlyphH, 0};
            q.br.vertices = {x + kGlyphW, y - 1 - kGlyphH, 0};
            q.tl.vertices = {x, y - 1, 0};
            q.tr.vertices = {x + kGlyphW, y - 1, 0};
            // Texture v grows downward from the cell's top, so the bottom vertices take v plus the
            // cell height.
            q.bl.texCoords = {u, v + kGlyphH / 128.0f};
            q.br.texCoords = {u + kGlyphW / 128.0f, v + kGlyphH / 128.0f};
            q.tl.texCoords = {u, v};
            q.tr.texCoords = {u + kGlyphW / 128.0f, v};
            q.bl.colors = q.br.colors = q.tl.colors = q.tr.colors = {255, 255, 255, 255};
            x += kAdvance;
        }
        // The last line ends at the final x.
        lineEnds.push_back(x);
        // Centre each line in the widest one.
        float widest = 0;
        for (float w : lineEnds) widest = std::max(widest, w);
        size_t line = 0;
        // Lines are told apart by their top y, which differs from line to line because each wrap
        // lowers y by kLineHeight.
        float lineY = quads[0].tl.vertices.y;
        for (ccV3F_C4B_T2F_Quad& q : quads) {
            if (q.tl.vertices.y != lineY) {
                lineY = q.tl.vertices.y;
                ++line;
            }
            // Half the gap to the widest line: a line ending at 279 beside a widest of 297 moves
            // right by 9; the min clamps the line index to the last recorded end.
            const float shift = (widest - lineEnds[std::min(line, lineEnds.size() - 1)]) / 2;
            for (ccV3F_C4B_T2F* v : {&q.bl, &q.br, &q.tl, &q.tr}) v->vertices.x += shift;
        }
        benchmark::DoNotOptimize(quads.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kChars);
}

std::vector<std::string> ttfStrings() {
    std::vector<std::string> strings;
    for (int i = 0; i < 100; ++i)
        strings.push_back("Score " + std::to_string(i * 37) + " / level " + std::to_string(i));
    return strings;
}

void TTF_SetString100(benchmark::State& state) {
    rzbench::COffscreenDirector director(640, 960);
    if (!director.ok()) return state.SkipWithError("no EGL context");
    CCLabelTTF::setDefaultFontName("DejaVuSans");
    const std::vector<std::string> strings = ttfStrings();
    CCLabelTTF* label = CCLabelTTF::create("", "", 0);
    label->retain();
    for (auto _ : state) {
        // Each pass sets all 100 strings, then "", the text the label was created with, so every
        // pass starts from the same label text.
        for (const std::string& s : strings) label->setString(s.c_str());
        label->setString("");
    }
    label->release();
    CCPoolManager::sharedPoolManager()->pop();
}

void TTF_Reference_CCImage100(benchmark::State& state) {
    const std::vector<std::string> strings = ttfStrings();
    for (auto _ : state) {
        for (const std::string& s : strings) {
            CCImage image;
            // Each string is drawn into a fresh bitmap only; no label texture or sprite is made,
            // which is the difference the summary's note names.
            image.initWithString(s.c_str(), 0, 0, CCImage::kAlignTopLeft, "DejaVuSans", 12);
            benchmark::DoNotOptimize(image.getData());
        }
    }
}

BENCHMARK(BMFont_LayoutWrapCentre)->Unit(benchmark::kMicrosecond);
BENCHMARK(BMFont_Reference_PlainQuads)->Unit(benchmark::kMicrosecond);
BENCHMARK(TTF_SetString100)->Unit(benchmark::kMillisecond);
BENCHMARK(TTF_Reference_CCImage100)->Unit(benchmark::kMillisecond);

void PrintSummary(const rzbench::CRatioReporter& r) {
    r.TimeRatio("BMFont_LayoutWrapCentre", "BMFont_Reference_PlainQuads", "(aim <= 3)");
    r.TimeRatio("TTF_SetString100", "TTF_Reference_CCImage100", "(label texture and sprite over the bitmap)");
}

}  // namespace

int main(int argc, char** argv) {
    const int rc = rzbench::RunWithRatios(argc, argv, PrintSummary);
    // Purged only after RunWithRatios returns, once every benchmark and the summary have finished.
    CCPoolManager::purgePoolManager();
    return rc;
}
