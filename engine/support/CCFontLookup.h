// CCFontLookup: finds the font file for a font name: a font file the name
// resolves to in the resources, else the name's last path component without
// its extension as a PostScript, family or full name through fontconfig, else
// the default (sans-serif) font.
#pragma once

#include <cstdint>
#include <string>

namespace e2d {

class CCFontLookup {
public:
    // The font file for the name; "" when not even a default font exists.
    // *pbSystem (when given) tells whether fontconfig named it (a file of the
    // system, read from disk) rather than the resources (read through the file
    // utilities).
    static std::string fontFileForName(const char* pszFontName, bool* pbSystem = nullptr);
    // A font file holding the character, for glyphs the chosen font lacks;
    // "" when no installed font has it.
    static std::string fallbackFileForCode(uint32_t uCode);
    // The name's last path component without its extension.
    static std::string fontStem(const std::string& strName);
    // Forgets the cached answers (tests, font changes).
    static void purge();
};

}  // namespace e2d
