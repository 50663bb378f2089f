// Resource path normalisation, the package name hash and the path pieces that
// choose a package slot.
#include <string.h>
#include "VxPackFormat.h"

namespace {

const VX_PACK_HASH_KEY kDefaultHashKey = {0x37A8470Eu, 0x7758B42Bu, 0xF4FA8928u, 0x267B0B11u, 0x9BE74448u, 0x66F42C48u};
VX_PACK_HASH_KEY s_hashKey = kDefaultHashKey;

// 32 x 32 -> 32 multiply that folds the high half back in, for the b chain.
inline uint32_t FoldProductB(uint32_t p, uint32_t x) {
    uint64_t prod = (uint64_t)p * x;
    uint32_t lo = (uint32_t)prod, hi = (uint32_t)(prod >> 32);
    if (hi == 0) return lo;
    uint64_t s = (uint64_t)lo + hi + 1;
    return (uint32_t)s + (uint32_t)(s >> 32);
}

// The same for the c chain: the high half enters doubled, a carry adds two.
inline uint32_t FoldProductC(uint32_t q, uint32_t c) {
    uint64_t prod = (uint64_t)q * c;
    uint32_t lo = (uint32_t)prod, hi = (uint32_t)(prod >> 32);
    uint64_t t = (uint64_t)lo + (uint32_t)(hi * 2u);
    return (uint32_t)t + ((t >> 32) ? 2u : 0u);
}

}  // namespace

const VX_PACK_HASH_KEY& VxGetPackHashKey() { return s_hashKey; }

void VxSetPackHashKey(const VX_PACK_HASH_KEY* pKey) { s_hashKey = pKey ? *pKey : kDefaultHashKey; }

// The hash over the text words and the two tail words; pText holds uLength bytes
// followed by at least three zero bytes.
static uint32_t HashWords(const unsigned char* pText, size_t uLength) {
    const VX_PACK_HASH_KEY& key = s_hashKey;
    uint32_t b = key.uSeedB, c = key.uSeedC, d = key.uSeedD;
    const size_t k = (uLength + 3) / 4;
    for (size_t i = 0; i < k + 2; ++i) {
        uint32_t w = (i < k) ? VxReadLE32(pText + 4 * i) : (i == k) ? key.uTail0 : key.uTail1;
        d = (d << 1) | (d >> 31);
        uint32_t m = d ^ key.uMask;
        uint32_t x = w ^ b;
        c ^= w;
        uint32_t p = ((c + m) & 0xBDEB77DEu) | 0x02040801u;
        uint32_t q = ((x + m) & 0x7D7EBBDEu) | 0x00804021u;
        b = FoldProductB(p, x);
        c = FoldProductC(q, c);
    }
    return b ^ c;
}

static inline unsigned char FoldCase(unsigned char ch) {
    return (ch >= 'A' && ch <= 'Z') ? (unsigned char)(ch + 0x20) : ch;
}

// The case-folded hash of at most the first 256 bytes of pName[0, uLength), stopping
// at a NUL. A NUL-terminated text has no all-zero word before its end, so the words
// counted are exactly those that hold its bytes.
static uint32_t HashBytes(const char* pName, size_t uLength) {
    unsigned char text[VX_PACK_HASH_TEXT + 4];
    size_t n = 0;
    for (; n < uLength && n < VX_PACK_HASH_TEXT && pName[n]; ++n) text[n] = FoldCase((unsigned char)pName[n]);
    text[n] = text[n + 1] = text[n + 2] = 0;
    return HashWords(text, n);
}

uint32_t HashName(const char* szName) { return szName ? HashBytes(szName, VX_PACK_HASH_TEXT) : HashBytes("", 0); }

namespace {

// Every read of a resource normalises its path: straight into the output, no copy.
bool NormalizeInto(const char* pIn, size_t uLength, StringT<char>& strOut) {
    if (uLength == 0) return false;
    strOut.resize(uLength);
    char* pOut = &strOut[0];
    size_t n = 0;
    for (size_t i = 0; i < uLength; ++i) {
        char ch = pIn[i] == '\\' ? '/' : pIn[i];
        if (ch == '/' && (n == 0 || pOut[n - 1] == '/')) continue;  // leading or repeated
        pOut[n++] = ch;
    }
    strOut.resize(n);
    return true;
}

}  // namespace

bool NormalizePath(const StringT<char>& strIn, StringT<char>& strOut) {
    if (&strIn == &strOut) {
        const StringT<char> strCopy(strIn);
        return NormalizeInto(strCopy.data(), strCopy.size(), strOut);
    }
    return NormalizeInto(strIn.data(), strIn.size(), strOut);
}

bool NormalizePath(const char* szIn, StringT<char>& strOut) {
    return szIn != nullptr && NormalizeInto(szIn, strlen(szIn), strOut);
}

bool HasParentRef(const StringT<char>& strPath) {
    if (strPath.find("..") == StringT<char>::npos) return false;
    const char* p = strPath.data();
    const size_t n = strPath.size();
    size_t uStart = 0;
    for (size_t i = 0; i <= n; ++i) {
        if (i < n && p[i] != '/' && p[i] != '\\') continue;
        if (i - uStart == 2 && p[uStart] == '.' && p[uStart + 1] == '.') return true;
        uStart = i + 1;
    }
    return false;
}

// Normalises on the fly into the hashed text: only its first 256 bytes count.
uint32_t HashPath(const char* szPath) {
    if (!szPath) return 0;
    unsigned char text[VX_PACK_HASH_TEXT + 4];
    size_t n = 0;
    for (const char* p = szPath; *p && n < VX_PACK_HASH_TEXT; ++p) {
        unsigned char ch = (*p == '\\') ? '/' : (unsigned char)*p;
        if (ch == '/' && (n == 0 || text[n - 1] == '/')) continue;  // leading or repeated
        text[n++] = FoldCase(ch);
    }
    text[n] = text[n + 1] = text[n + 2] = 0;
    return HashWords(text, n);
}

bool GetBaseName(const StringT<char>& strPath, StringT<char>& strOut) {
    size_t dot = strPath.rfind('.');
    if (dot == StringT<char>::npos) return false;
    size_t slash = strPath.rfind('/');
    size_t start = (slash == StringT<char>::npos) ? 0 : slash + 1;
    if (dot < start) return false;  // the only dots sit in a directory name
    strOut = strPath.substr(start, dot - start);
    return true;
}

bool GetFirstDir(const StringT<char>& strPath, StringT<char>& strOut) {
    size_t start = strPath.find_first_not_of('/');
    if (start == StringT<char>::npos) return false;
    size_t slash = strPath.find('/', start);
    if (slash == StringT<char>::npos) return false;
    strOut = strPath.substr(start, slash - start);
    return true;
}

uint32_t HashFirstDir(const StringT<char>& strPath) {
    // As GetFirstDir and HashName, without making the directory's string.
    size_t uStart = strPath.find_first_not_of('/');
    if (uStart == StringT<char>::npos) return 0;
    size_t uSlash = strPath.find('/', uStart);
    if (uSlash == StringT<char>::npos) return 0;
    return HashBytes(strPath.data() + uStart, uSlash - uStart);
}
