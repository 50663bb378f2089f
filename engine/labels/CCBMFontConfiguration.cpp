// The bitmap-font description reader: lines classified by their first words,
// key=value pairs scanned out of them, and the process-wide cache by file name.
#include "labels/CCBMFontConfiguration.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "base/CCDictionary.h"
#include "platform/CCCommon.h"
#include "support/CCFileUtils.h"

namespace e2d {

namespace {

// The value of key (e.g. "x=") in the line: from after the key to the next space.
bool valueOf(const std::string& line, const char* key, std::string* value) {
    // The first match anywhere in the line is used. The value runs to the next space or to the end
    // of the line, so "x=12 y=3" with key "x=" gives "12".
    size_t pos = line.find(key);
    if (pos == std::string::npos) return false;
    pos += std::strlen(key);
    size_t end = line.find(' ', pos);
    *value = line.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    return true;
}

// A decimal integer value; false when the key is missing or the value is no number.
bool intValue(const std::string& line, const char* key, long long* out) {
    std::string value;
    if (!valueOf(line, key, &value)) return false;
    char* end = nullptr;
    // errno is cleared first because strtoll sets it only on overflow; a stale ERANGE from an
    // earlier call would otherwise reject a good value.
    errno = 0;
    // strtoll skips leading blanks and stops at the first non-digit, so "12px" still yields 12.
    // Only text with no leading number, or a value out of long long range, fails.
    long long n = std::strtoll(value.c_str(), &end, 10);
    if (end == value.c_str() || errno == ERANGE) return false;
    *out = n;
    return true;
}

bool floatValue(const std::string& line, const char* key, float* out) {
    std::string value;
    if (!valueOf(line, key, &value)) return false;
    char* end = nullptr;
    float f = std::strtof(value.c_str(), &end);
    // Infinities and NaN are refused along with non-numbers. This includes a value such as "1e50",
    // which strtof turns into an infinite float.
    if (end == value.c_str() || !std::isfinite(f)) return false;
    *out = f;
    return true;
}

// A 16-bit field keeps the low 16 bits of its value.
short shortOf(long long n) { return static_cast<short>(static_cast<unsigned short>(n & 0xFFFF)); }

// Keeps the low 32 bits. For example, 4294967297 (2^32 + 1) becomes 1.
int intOf(long long n) { return static_cast<int>(static_cast<unsigned int>(n & 0xFFFFFFFFu)); }

bool startsWith(const std::string& line, const char* prefix) {
    // A line shorter than the prefix compares unequal, so short or empty lines match nothing.
    return line.compare(0, std::strlen(prefix), prefix) == 0;
}

// The file-name cache shared by loadFntConfiguration and purgeFntConfigurations. It is null until
// the first load and again after each purge.
CCDictionary* s_pConfigurations = nullptr;

}  // namespace

// ===== object =====

CCBMFontConfiguration::CCBMFontConfiguration()
    : m_pFontDefDictionary(nullptr),
      m_nCommonHeight(0),
      m_tPadding{0, 0, 0, 0},
      m_pKerningDictionary(nullptr),
      m_pCharacterSet(nullptr),
      m_pLatinDefs{} {}

// m_pCharacterSet is null when no parse ever ran; deleting null does nothing.
CCBMFontConfiguration::~CCBMFontConfiguration() {
    purgeFontDefDictionary();
    purgeKerningDictionary();
    m_sAtlasName.clear();
    delete m_pCharacterSet;
}

void CCBMFontConfiguration::purgeFontDefDictionary() {
    tCCFontDefHashElement *pElement, *pTmp;
    // HASH_ITER holds the next element in pTmp, so the current one can be unlinked and deleted
    // during the walk. After the last HASH_DEL the list head is null again.
    HASH_ITER(hh, m_pFontDefDictionary, pElement, pTmp) {
        HASH_DEL(m_pFontDefDictionary, pElement);
        delete pElement;
    }
}

void CCBMFontConfiguration::purgeKerningDictionary() {
    tCCKerningHashElement *pElement, *pTmp;
    HASH_ITER(hh, m_pKerningDictionary, pElement, pTmp) {
        HASH_DEL(m_pKerningDictionary, pElement);
        delete pElement;
    }
}

// On success the object is handed out autoreleased. On failure it was never handed out, so it is
// deleted at once.
CCBMFontConfiguration* CCBMFontConfiguration::create(const char* fntFile) {
    CCBMFontConfiguration* pRet = new CCBMFontConfiguration();
    if (pRet->initWithFNTfile(fntFile)) {
        pRet->autorelease();
        return pRet;
    }
    delete pRet;
    return nullptr;
}

// Only the lookup and the read go through the full path. The raw fntFile name is passed on, so
// page images are resolved against it. Since initWithText returns true for any non-null text, only
// an unreadable file makes this fail.
bool CCBMFontConfiguration::initWithFNTfile(const char* fntFile) {
    if (fntFile == nullptr) return false;
    std::string fullPath = CCFileUtils::sharedFileUtils()->fullPathForFilename(fntFile);
    unsigned long nSize = 0;
    unsigned char* pData = CCFileUtils::sharedFileUtils()->getFileData(fullPath.c_str(), "rb", &nSize);
    if (pData == nullptr) return false;
    bool bOk = initWithText(reinterpret_cast<const char*>(pData), nSize, fntFile);
    delete[] pData;
    return bOk;
}

// fontDef sends ids of 256 and above here. HASH_FIND_INT matches the key's bytes, which fits
// because the stored key is the same unsigned id.
const ccBMFontDef* CCBMFontConfiguration::hashedFontDef(unsigned int charID) const {
    tCCFontDefHashElement* pElement = nullptr;
    HASH_FIND_INT(m_pFontDefDictionary, &charID, pElement);
    return pElement ? &pElement->fontDef : nullptr;
}

int CCBMFontConfiguration::kerningAmount(unsigned short first, unsigned short second) const {
    // first takes the high 16 bits and second the low 16, as parseKerningEntry stores them. For
    // example, 65 and 86 give 0x00410056.
    int key = static_cast<int>((static_cast<unsigned int>(first) << 16) | second);
    tCCKerningHashElement* pElement = nullptr;
    HASH_FIND_INT(m_pKerningDictionary, &key, pElement);
    return pElement ? pElement->amount : 0;
}

// ===== parsing =====

bool CCBMFontConfiguration::initWithText(const char* text, size_t length, const char* fntFile) {
    // A second parse replaces the character set. Glyph and kerning entries already in the hashes
    // stay, and a repeated id or pair overwrites them.
    if (text == nullptr) return false;
    if (fntFile == nullptr) fntFile = "";
    delete m_pCharacterSet;
    m_pCharacterSet = new std::set<unsigned int>();
    // The text ends at its first zero byte, as a C string would.
    const char* pZero = static_cast<const char*>(std::memchr(text, 0, length));
    if (pZero != nullptr) length = static_cast<size_t>(pZero - text);
    size_t start = 0;
    int lineNumber = 0;
    while (start < length) {
        // Each pass takes the bytes up to the next '\n', or up to the end. "a\nb" gives two lines
        // and "a\n" gives one. When end equals length the loop stops, so no empty trailing line is
        // parsed.
        const char* pFeed = static_cast<const char*>(std::memchr(text + start, '\n', length - start));
        size_t end = pFeed ? static_cast<size_t>(pFeed - text) : length;
        std::string line(text + start, end - start);
        // A carriage return before the feed plays no part in the values.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Line numbers in the log count from 1.
        parseLine(line, ++lineNumber, fntFile);
        start = end + 1;
    }
    // A missing page is only logged; the parse still returns true.
    if (m_sAtlasName.empty()) CCLog("CCBMFontConfiguration: [%s] names no page image", fntFile);
    // This table is filled after every line is read, so a redefined glyph points at the definition
    // that was kept. Its pointers lead into hash elements, which are freed only by the purge in
    // the destructor.
    for (unsigned int id = 0; id < 256; ++id) {
        tCCFontDefHashElement* pElement = nullptr;
        HASH_FIND_INT(m_pFontDefDictionary, &id, pElement);
        m_pLatinDefs[id] = pElement ? &pElement->fontDef : nullptr;
    }
    return true;
}

// "chars c" must be tested before "char", because every "chars" line also starts with "char".
// Lines that match no prefix are ignored without a log.
void CCBMFontConfiguration::parseLine(const std::string& line, int lineNumber, const char* fntFile) {
    if (startsWith(line, "info face")) {
        parseInfoArguments(line);
    } else if (startsWith(line, "common lineHeight")) {
        parseCommonArguments(line);
    } else if (startsWith(line, "page id")) {
        parseImageFileName(line, fntFile, lineNumber);
    } else if (startsWith(line, "chars c")) {
        // the glyph count: not needed
    } else if (startsWith(line, "char")) {
        parseCharacterDefinition(line, fntFile, lineNumber);
    } else if (startsWith(line, "kerning first")) {
        parseKerningEntry(line, fntFile, lineNumber);
    }
}

void CCBMFontConfiguration::parseInfoArguments(const std::string& line) {
    std::string value;
    if (!valueOf(line, "padding=", &value)) return;
    int top = 0, right = 0, bottom = 0, left = 0;
    // File order: top, right, bottom, left.
    if (std::sscanf(value.c_str(), "%d,%d,%d,%d", &top, &right, &bottom, &left) == 4) {
        // For example, "padding=2,4,6,8" is top 2, right 4, bottom 6 and left 8, stored as {8, 2,
        // 4, 6}. With fewer than four numbers the padding stays as it was.
        m_tPadding = {left, top, right, bottom};
    }
}

void CCBMFontConfiguration::parseCommonArguments(const std::string& line) {
    long long n = 0;
    // A missing or non-numeric lineHeight leaves the earlier height untouched.
    if (intValue(line, "lineHeight=", &n)) m_nCommonHeight = intOf(n);
}

void CCBMFontConfiguration::parseImageFileName(const std::string& line, const char* fntFile, int lineNumber) {
    // The name lies between the first two double quotes, so file="font.png" gives font.png.
    // Without a closing quote the atlas name keeps its earlier value.
    size_t open = line.find('"');
    size_t close = open == std::string::npos ? std::string::npos : line.find('"', open + 1);
    if (close == std::string::npos) {
        CCLog("CCBMFontConfiguration: [%s] line %d: page without a quoted file name", fntFile, lineNumber);
        return;
    }
    std::string file = line.substr(open + 1, close - open - 1);
    // Each page line replaces the name, so when there are several pages the last one wins.
    m_sAtlasName = CCFileUtils::sharedFileUtils()->fullPathFromRelativeFile(file.c_str(), fntFile);
}

void CCBMFontConfiguration::parseCharacterDefinition(const std::string& line, const char* fntFile, int lineNumber) {
    long long id = 0, xOffset = 0, yOffset = 0, xAdvance = 0;
    float x = 0, y = 0, w = 0, h = 0;
    // The chain stops at the first key that is absent or not a number, and that key is named in
    // the log. x, y, width and height are floats; the rest are integers.
    const char* missing = !intValue(line, "id=", &id)               ? "id"
                          : !floatValue(line, "x=", &x)             ? "x"
                          : !floatValue(line, "y=", &y)             ? "y"
                          : !floatValue(line, "width=", &w)         ? "width"
                          : !floatValue(line, "height=", &h)        ? "height"
                          : !intValue(line, "xoffset=", &xOffset)   ? "xoffset"
                          : !intValue(line, "yoffset=", &yOffset)   ? "yoffset"
                          : !intValue(line, "xadvance=", &xAdvance) ? "xadvance"
                                                                    : nullptr;
    if (missing != nullptr) {
        CCLog("CCBMFontConfiguration: [%s] line %d: glyph without a valid %s, skipped", fntFile, lineNumber, missing);
        return;
    }
    ccBMFontDef def;
    // The id keeps its low 32 bits, and the offsets and advance keep their low 16. For example,
    // xadvance=70000 becomes 4464 (70000 - 65536).
    def.charID = static_cast<unsigned int>(id & 0xFFFFFFFFu);
    def.rect = CCRect(x, y, w, h);
    def.xOffset = shortOf(xOffset);
    def.yOffset = shortOf(yOffset);
    def.xAdvance = shortOf(xAdvance);

    tCCFontDefHashElement* pElement = nullptr;
    // A repeated id reuses its element, and the assignment below overwrites it. Inserting the id
    // into the set again changes nothing.
    HASH_FIND_INT(m_pFontDefDictionary, &def.charID, pElement);
    if (pElement != nullptr) {
        CCLog("CCBMFontConfiguration: [%s] line %d: glyph %u defined again, the later one kept", fntFile, lineNumber,
              def.charID);
    } else {
        pElement = new tCCFontDefHashElement();
        pElement->key = def.charID;
        HASH_ADD_INT(m_pFontDefDictionary, key, pElement);
    }
    pElement->fontDef = def;
    m_pCharacterSet->insert(def.charID);
}

void CCBMFontConfiguration::parseKerningEntry(const std::string& line, const char* fntFile, int lineNumber) {
    long long first = 0, second = 0, amount = 0;
    if (!intValue(line, "first=", &first) || !intValue(line, "second=", &second) ||
        !intValue(line, "amount=", &amount)) {
        CCLog("CCBMFontConfiguration: [%s] line %d: kerning pair lacks a value, skipped", fntFile, lineNumber);
        return;
    }
    // Bits of first above 16 fall off the shift, and second is masked to 16 bits. first=65 with
    // second=86 gives 0x00410056, the key kerningAmount builds. A repeated pair keeps its last
    // amount.
    int key = static_cast<int>((static_cast<unsigned int>(intOf(first)) << 16) |
                               (static_cast<unsigned int>(intOf(second)) & 0xFFFF));
    tCCKerningHashElement* pElement = nullptr;
    HASH_FIND_INT(m_pKerningDictionary, &key, pElement);
    if (pElement == nullptr) {
        pElement = new tCCKerningHashElement();
        pElement->key = key;
        HASH_ADD_INT(m_pKerningDictionary, key, pElement);
    }
    pElement->amount = intOf(amount);
}

// ===== cache =====

CCBMFontConfiguration* loadFntConfiguration(const char* fntFile) {
    // The cache is keyed by the name exactly as given, so two spellings of one path are parsed and
    // stored twice. The dictionary holds the result; a caller that keeps it past a purge must
    // retain it.
    if (fntFile == nullptr) return nullptr;
    if (s_pConfigurations == nullptr) s_pConfigurations = new CCDictionary();
    CCBMFontConfiguration* pRet = static_cast<CCBMFontConfiguration*>(s_pConfigurations->objectForKey(fntFile));
    if (pRet != nullptr) return pRet;
    pRet = CCBMFontConfiguration::create(fntFile);
    // A failed load is not cached, so each later call for that name tries the file again.
    if (pRet != nullptr) s_pConfigurations->setObject(pRet, fntFile);
    return pRet;
}

void purgeFntConfigurations() {
    if (s_pConfigurations == nullptr) return;
    // Labels that retained a configuration keep it alive after this. The next load creates a fresh
    // dictionary.
    s_pConfigurations->removeAllObjects();
    s_pConfigurations->release();
    s_pConfigurations = nullptr;
}

}  // namespace e2d
