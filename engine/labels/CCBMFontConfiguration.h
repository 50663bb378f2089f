// CCBMFontConfiguration: a parsed bitmap-font description (the text .fnt form):
// glyph rectangles and advances, kerning pairs, line height and the atlas image;
// kept in a process-wide cache by file name until purged.
#pragma once

#include <uthash.h>

#include <cstddef>
#include <set>
#include <string>

#include "base/CCGeometry.h"
#include "base/CCObject.h"

namespace e2d {

// One glyph: its rectangle in the atlas (pixels), offsets and advance (pixels).
struct ccBMFontDef {
    unsigned int charID;
    CCRect rect;
    short xOffset;
    short yOffset;
    short xAdvance;
};

// The padding line's four values.
struct ccBMFontPadding {
    int left;
    int top;
    int right;
    int bottom;
};

struct tCCFontDefHashElement {
    unsigned int key;  // the glyph id
    ccBMFontDef fontDef;
    UT_hash_handle hh;
};

struct tCCKerningHashElement {
    int key;  // (first << 16) | (second & 0xFFFF)
    int amount;
    UT_hash_handle hh;
};

class CCBMFontConfiguration : public CCObject {
public:
    CCBMFontConfiguration();
    // Frees every glyph and kerning entry and the character set.
    ~CCBMFontConfiguration() override;

    // Autoreleased; null when the file cannot be read.
    static CCBMFontConfiguration* create(const char* fntFile);
    // False when the file cannot be read; a broken line is logged and skipped.
    bool initWithFNTfile(const char* fntFile);
    // Parses description text; page images are looked up beside fntFile.
    bool initWithText(const char* text, size_t length, const char* fntFile);

    // The glyph of an id, or null.
    const ccBMFontDef* fontDef(unsigned int charID) const {
        return charID < 256 ? m_pLatinDefs[charID] : hashedFontDef(charID);
    }
    // The amount of a kerning pair, 0 when absent.
    int kerningAmount(unsigned short first, unsigned short second) const;
    bool hasKerning() const { return m_pKerningDictionary != nullptr; }
    // The ids of all glyphs; null before a parse succeeded.
    std::set<unsigned int>* getCharacterSet() const { return m_pCharacterSet; }
    const char* getAtlasName() const { return m_sAtlasName.c_str(); }
    void setAtlasName(const char* atlasName) { m_sAtlasName = atlasName ? atlasName : ""; }
    unsigned int glyphCount() const { return HASH_COUNT(m_pFontDefDictionary); }

    tCCFontDefHashElement* m_pFontDefDictionary;
    int m_nCommonHeight;
    ccBMFontPadding m_tPadding;
    std::string m_sAtlasName;
    tCCKerningHashElement* m_pKerningDictionary;
    std::set<unsigned int>* m_pCharacterSet;  // owned

private:
    // Glyphs of ids below 256 found without hashing; filled after parsing.
    const ccBMFontDef* m_pLatinDefs[256];

    const ccBMFontDef* hashedFontDef(unsigned int charID) const;

    void parseLine(const std::string& line, int lineNumber, const char* fntFile);
    void parseInfoArguments(const std::string& line);
    void parseCommonArguments(const std::string& line);
    void parseImageFileName(const std::string& line, const char* fntFile, int lineNumber);
    void parseCharacterDefinition(const std::string& line, const char* fntFile, int lineNumber);
    void parseKerningEntry(const std::string& line, const char* fntFile, int lineNumber);
    void purgeFontDefDictionary();
    void purgeKerningDictionary();
};

// The cached configuration of a file name (parsed on first use); null when the
// file cannot be read. Not retained for the caller.
CCBMFontConfiguration* loadFntConfiguration(const char* fntFile);
// Empties and drops the cache.
void purgeFntConfigurations();

}  // namespace e2d
