// The bitmap-font label's word wrap: lines broken at spaces (or anywhere, when
// asked) where the next character would pass the label's width.
#include "director/CCDirector.h"
#include "labels/CCLabelBMFont.h"
#include "labels/ccBMFontPen.h"
#include "labels/ccUTF16.h"

namespace e2d {

namespace {

// The word wrap's progress: the text wrapped so far (out[0, count)), the word being
// gathered (the source characters from wordBegin to the one at hand), and the left
// edges where the line and the word began (-1 while not begun).
struct WrapState {
    WrapState(const unsigned short* source, unsigned short* buffer) : src(source), out(buffer) {}

    const unsigned short* src;
    unsigned short* out;
    size_t count = 0;
    size_t wordBegin = 0;
    bool lineStarted = false;
    bool wordStarted = false;
    float startOfLine = -1;
    float startOfWord = -1;

    // The word ends before end; the next one begins at next.
    void moveWord(size_t end, size_t next) {
        for (size_t j = wordBegin; j < end; ++j) out[count++] = src[j];
        wordBegin = next;
    }
    // Ends the line after the word (which ends before end): its trailing spaces go, a
    // line feed follows.
    void endLine(size_t end, size_t next) {
        while (end > wordBegin && isUnicodeSpace(src[end - 1])) --end;
        moveWord(end, next);
        out[count++] = '\n';
        lineStarted = wordStarted = false;
        startOfLine = startOfWord = -1;
    }
    // A placed character at left: it may begin the word, and the line.
    void notePlaced(float left) {
        if (!wordStarted) {
            startOfWord = left;
            wordStarted = true;
        }
        if (!lineStarted) {
            startOfLine = startOfWord;
            lineStarted = true;
        }
    }
    // A space (at index i) closes the word it ends.
    void endWord(size_t i) {
        moveWord(i + 1, i + 1);
        wordStarted = false;
        startOfWord = -1;
    }
    // A character past the width where lines break only at spaces: the word stays
    // whole, the text before it ends its line (what came before is dropped when it
    // holds nothing but spaces).
    void breakBeforeWord() {
        size_t j = count;
        while (j > 0 && out[j - 1] == ' ') --j;
        if (j > 0) {
            while (count > 0 && isUnicodeSpace(out[count - 1])) --count;
            if (count > 0) out[count++] = '\n';
        } else {
            count = 0;
        }
        lineStarted = false;
        startOfLine = -1;
    }
};

}  // namespace

void CCLabelBMFont::wrapLines(const std::vector<unsigned short>& w, std::vector<unsigned short>& wrapped) const {
    const size_t n = w.size();
    // Each character is copied at most once and brings at most one line feed.
    wrapped.resize(2 * n + 1);
    // Edges are where the layout would put each character (anchored at its centre)
    // on one long line, measured with the layout's own pen. Without a font nothing
    // is placed (nor logged).
    ccBMFontPen pen(m_pConfiguration, CCDirector::sharedDirector()->getContentScaleFactor());
    const float S = m_fScaleX;
    const float width = m_fWidth;
    const bool breakWithoutSpaces = m_bLineBreakWithoutSpaces;
    WrapState st(w.data(), wrapped.data());
    size_t measured = n;  // the character whose edges are at hand (a line break takes it again)
    float left = 0, right = 0;
    bool placed = false;
    for (size_t i = 0; i < n;) {
        const unsigned short c = w[i];
        if (c == '\n') {
            pen.newLine();
            st.endLine(i, i + 1);
            ++i;
            continue;
        }
        if (measured != i) {
            measured = i;
            long long originX;
            const ccBMFontDef* g = pen.take(c, originX);
            placed = g != nullptr;
            if (placed) {
                const float halfWidth = pen.width(*g) * S * 0.5f;
                const float centre = pen.centreX(*g, originX) * S;
                left = centre - halfWidth;
                right = centre + halfWidth;
            } else if (m_pConfiguration != nullptr) {
                logMissingGlyph(c);
            }
        }
        if (!placed) {
            // A character without a glyph takes no room: it stays in its word.
            ++i;
            continue;
        }
        st.notePlaced(left);
        if (isUnicodeSpace(c)) {
            st.endWord(i);
            ++i;
            continue;
        }
        if (right - st.startOfLine > width) {
            if (!breakWithoutSpaces) {
                st.breakBeforeWord();
                ++i;
                continue;
            }
            // A character wider than the width on a line of its own stays there;
            // breaking before it again would never end.
            if (!(st.wordBegin == i && st.startOfLine == left)) {
                st.endLine(i, i);
                continue;  // the same character again, on the new line
            }
        }
        ++i;
    }
    st.moveWord(n, n);
    wrapped.resize(st.count);
}

}  // namespace e2d
