// Text passes around the XML library: nesting-depth bounds and scan, and the save layout.
#include "VxXmlText.h"
#include <pthread.h>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr bool IsSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

// Character classes by table: the scan runs over every byte of every document read.
enum : unsigned char { kNodeName = 1, kAttrName = 2 };
struct CharClasses {
    unsigned char aClass[256];
    constexpr CharClasses() : aClass() {
        for (int i = 1; i < 256; ++i) {
            const char c = (char)i;
            if (IsSpace(c) || c == '/' || c == '>' || c == '?') continue;
            aClass[i] = kNodeName;
            if (c != '<' && c != '=' && c != '!') aClass[i] |= kAttrName;
        }
    }
};
constexpr CharClasses s_classes;

bool IsNodeNameChar(char c) { return (s_classes.aClass[(unsigned char)c] & kNodeName) != 0; }
bool IsAttrNameChar(char c) { return (s_classes.aClass[(unsigned char)c] & kAttrName) != 0; }
void SkipSpace(const char*& p) {
    while (IsSpace(*p)) ++p;
}

// First position in [p, pEnd) holding c, or pEnd. The scan's searches are mostly short
// (an attribute value, the text between two tags), too short for a library call to pay.
const char* FindByte(const char* p, const char* pEnd, char c) {
#if defined(__SSE2__)
    const __m128i vNeedle = _mm_set1_epi8(c);
    for (; pEnd - p >= 16; p += 16) {
        const __m128i vText = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const unsigned uHits = (unsigned)_mm_movemask_epi8(_mm_cmpeq_epi8(vText, vNeedle));
        if (uHits) return p + __builtin_ctz(uHits);
    }
#endif
    while (p < pEnd && *p != c) ++p;
    return p;
}

// Moves past the first occurrence of szEnd; false (p at the end) when there is none.
bool SkipPast(const char*& p, const char* szEnd) {
    const char* hit = std::strstr(p, szEnd);
    if (!hit) {
        p += std::strlen(p);
        return false;
    }
    p = hit + std::strlen(szEnd);
    return true;
}

// "<!DOCTYPE " body: up to '>' outside square brackets. p is past "<!DOCTYPE ".
bool SkipDoctype(const char*& p) {
    while (*p != '>') {
        if (*p == '\0') return false;
        if (*p++ != '[') continue;
        for (int nDepth = 1; nDepth > 0; ++p) {
            if (*p == '\0') return false;
            if (*p == '[') ++nDepth;
            if (*p == ']') --nDepth;
        }
    }
    ++p;
    return true;
}

// Markup starting with "<!" (p at '!'): comment, CDATA, doctype or another skipped node.
bool SkipBang(const char*& p) {
    if (std::strncmp(p, "!--", 3) == 0) {
        p += 3;
        return SkipPast(p, "-->");
    }
    if (std::strncmp(p, "![CDATA[", 8) == 0) {
        p += 8;
        return SkipPast(p, "]]>");
    }
    if (std::strncmp(p, "!DOCTYPE", 8) == 0 && IsSpace(p[8])) {
        p += 9;
        return SkipDoctype(p);
    }
    return SkipPast(p, ">");
}

// Attributes of a start tag, p just past the name. False on a syntax error.
bool SkipAttributes(const char*& p, const char* pEnd) {
    SkipSpace(p);
    while (IsAttrNameChar(*p)) {
        while (IsAttrNameChar(*p)) ++p;
        SkipSpace(p);
        if (*p != '=') return false;
        ++p;
        SkipSpace(p);
        const char cQuote = *p;
        if (cQuote != '"' && cQuote != '\'') return false;
        const char* pClose = FindByte(p + 1, pEnd, cQuote);
        if (pClose == pEnd) return false;
        p = pClose + 1;
        SkipSpace(p);
    }
    return true;
}

}  // namespace

namespace {

// The number of '<' in [p, pEnd); with kCopy, the bytes are copied to pCopy on the way.
template <bool kCopy>
size_t CountTagStartsIn(const char* p, const char* const pEnd, char* pCopy) {
    size_t uCount = 0;
#if defined(__SSE2__)
    // Per-byte-lane counts over blocks of 64 bytes, each adding at most 4 to a lane, so 63
    // blocks at a time fit a byte; then summed.
    const __m128i vOpen = _mm_set1_epi8('<');
    while (pEnd - p >= 64) {
        const size_t uBlocks = (size_t)(pEnd - p) / 64;
        const size_t uBytes = 64 * (uBlocks < 63 ? uBlocks : 63);
        __m128i vLanes = _mm_setzero_si128();
        for (size_t i = 0; i < uBytes; i += 64) {
            const __m128i v0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
            const __m128i v1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 16));
            const __m128i v2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 32));
            const __m128i v3 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 48));
            const __m128i vHits = _mm_add_epi8(_mm_add_epi8(_mm_cmpeq_epi8(v0, vOpen), _mm_cmpeq_epi8(v1, vOpen)),
                                               _mm_add_epi8(_mm_cmpeq_epi8(v2, vOpen), _mm_cmpeq_epi8(v3, vOpen)));
            vLanes = _mm_sub_epi8(vLanes, vHits);
            if (kCopy) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(pCopy + i), v0);
                _mm_storeu_si128(reinterpret_cast<__m128i*>(pCopy + i + 16), v1);
                _mm_storeu_si128(reinterpret_cast<__m128i*>(pCopy + i + 32), v2);
                _mm_storeu_si128(reinterpret_cast<__m128i*>(pCopy + i + 48), v3);
            }
        }
        p += uBytes;
        if (kCopy) pCopy += uBytes;
        const __m128i vSums = _mm_sad_epu8(vLanes, _mm_setzero_si128());
        uCount += (size_t)_mm_cvtsi128_si32(vSums) + (size_t)_mm_extract_epi16(vSums, 4);
    }
#endif
    for (; p < pEnd; ++p) {
        uCount += (*p == '<');
        if (kCopy) *pCopy++ = *p;
    }
    return uCount;
}

}  // namespace

size_t VxXmlCountTagStarts(const char* pText, size_t& uLength) {
    uLength = std::strlen(pText);
    return CountTagStartsIn<false>(pText, pText + uLength, nullptr);
}

size_t VxXmlCountTagStarts(const char* pText, size_t uLength, char* pCopy) {
    if (!pCopy) return CountTagStartsIn<false>(pText, pText + uLength, nullptr);
    const size_t uCount = CountTagStartsIn<true>(pText, pText + uLength, pCopy);
    pCopy[uLength] = '\0';
    return uCount;
}

namespace {

// Stack taken per element level by the library's recursive parse: a few hundred bytes in
// the optimised and sanitizer builds, so a level is counted as several times that.
const size_t kStackPerLevel = 2048;
// Stack left aside below the caller for everything else the parse calls.
const size_t kStackReserve = 256 * 1024;

// Lowest usable address of the calling thread's stack; NULL when it cannot be told.
const char* StackLow() {
    pthread_attr_t attr;
    if (pthread_getattr_np(pthread_self(), &attr) != 0) return nullptr;
    void* pAddr = nullptr;
    size_t uSize = 0, uGuard = 0;
    const bool bKnown = pthread_attr_getstack(&attr, &pAddr, &uSize) == 0 && uSize != 0;
    if (pthread_attr_getguardsize(&attr, &uGuard) != 0) uGuard = 0;
    pthread_attr_destroy(&attr);
    return bKnown ? static_cast<const char*>(pAddr) + uGuard : nullptr;
}

}  // namespace

size_t VxXmlStackLevels() {
    thread_local const char* const s_pLow = StackLow();
    const char* pHere = static_cast<const char*>(__builtin_frame_address(0));
    if (!s_pLow || pHere < s_pLow || (size_t)(pHere - s_pLow) <= kStackReserve) return 0;
    return ((size_t)(pHere - s_pLow) - kStackReserve) / kStackPerLevel;
}

int VxXmlNestingDepth(const char* p, int nLimit) {
    int nDepth = 0, nMax = 0;
    const char* const pEnd = p + std::strlen(p);
    while ((p = FindByte(p, pEnd, '<')) != pEnd) {
        ++p;
        if (*p == '!') {
            if (!SkipBang(p)) break;
        } else if (*p == '?') {
            ++p;  // the parser looks for "?>" after the '?' of "<?"
            if (!SkipPast(p, "?>")) break;
        } else if (*p == '/') {
            if (nDepth == 0) break;  // a closing tag at the top level ends the parse
            --nDepth;
            ++p;
            while (IsNodeNameChar(*p)) ++p;
            SkipSpace(p);
            if (*p != '>') break;
            ++p;
        } else {
            const char* pName = p;
            while (IsNodeNameChar(*p)) ++p;
            if (p == pName || !SkipAttributes(p, pEnd)) break;
            bool bOpen = (*p == '>');
            if (!bOpen && !(p[0] == '/' && p[1] == '>')) break;
            if (nDepth + 1 > nMax) nMax = nDepth + 1;
            if (nMax > nLimit) return nLimit + 1;
            nDepth += bOpen ? 1 : 0;
            p += bOpen ? 1 : 2;
        }
    }
    return nMax;
}

namespace {

// Copies one start tag or declaration (s[i] just past "<" or "<?") into out, breaking
// the line before each attribute after the first. Returns the index after the copy.
size_t CopyTagBreakingAttributes(std::string_view s, size_t i, std::string& out) {
    size_t n = s.size();
    while (i < n && !IsSpace(s[i]) && s[i] != '>' && s[i] != '/' && s[i] != '?') out += s[i++];
    int nAttr = 0;
    while (i < n && s[i] == ' ') {
        size_t j = i + 1;
        while (j < n && s[j] != '=' && s[j] != '>' && s[j] != ' ') ++j;
        if (j + 1 >= n || s[j] != '=' || (s[j + 1] != '"' && s[j + 1] != '\'')) break;
        size_t k = s.find(s[j + 1], j + 2);
        if (k == std::string_view::npos) break;
        out += (nAttr++ == 0) ? " " : "\n\t\t";
        out.append(s, i + 1, k + 1 - (i + 1));
        i = k + 1;
    }
    return i;
}

}  // namespace

void VxXmlBreakAttributes(std::string_view s, std::string& out) {
    out.reserve(out.size() + s.size() + s.size() / 8);
    size_t i = 0, n = s.size();
    while (i < n) {
        if (s[i] != '<' || i + 1 >= n) {
            // Text up to the next tag, as it is.
            size_t k = s.find('<', i + 1);
            if (k == std::string_view::npos) k = n;
            out.append(s, i, k - i);
            i = k;
            continue;
        }
        const char* pEnd = nullptr;
        if (s.compare(i, 4, "<!--") == 0) pEnd = "-->";
        else if (s.compare(i, 9, "<![CDATA[") == 0) pEnd = "]]>";
        else if (s[i + 1] == '!' || s[i + 1] == '/') pEnd = ">";
        else if (s[i + 1] == '?' && s.compare(i, 5, "<?xml") != 0) pEnd = "?>";
        if (pEnd) {
            size_t k = s.find(pEnd, i + 1);
            k = (k == std::string_view::npos) ? n : k + std::strlen(pEnd);
            out.append(s, i, k - i);
            i = k;
            continue;
        }
        size_t nOpen = (s[i + 1] == '?') ? 2 : 1;
        out.append(s, i, nOpen);
        i = CopyTagBreakingAttributes(s, i + nOpen, out);
    }
}
