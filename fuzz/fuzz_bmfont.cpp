// Fuzzes the bitmap-font description reader: description bytes in, glyph and
// kerning maps out, checked against the character set; the same bytes also go
// through the label's UTF-8 to 16-bit conversion.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/CCAutoreleasePool.h"
#include "labels/CCBMFontConfiguration.h"
#include "labels/ccUTF16.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Broken lines are logged on standard output; keep the run quiet.
    std::freopen("/dev/null", "w", stdout);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* text = reinterpret_cast<const char*>(data);
    e2d::CCBMFontConfiguration* config = new e2d::CCBMFontConfiguration();
    if (!config->initWithText(text, size, "fonts/fuzz.fnt")) std::abort();
    // Every id in the character set has its glyph, and only those.
    if (config->getCharacterSet()->size() != config->glyphCount()) std::abort();
    for (unsigned int id : *config->getCharacterSet()) {
        const e2d::ccBMFontDef* def = config->fontDef(id);
        if (def == nullptr || def->charID != id) std::abort();
        (void)config->kerningAmount(static_cast<unsigned short>(id), static_cast<unsigned short>(id));
    }
    config->release();

    const std::string zeroEnded(text, size);
    const std::vector<unsigned short> units = e2d::utf8ToUtf16Vector(zeroEnded.c_str());
    if (static_cast<int>(units.size()) != e2d::utf8Length(zeroEnded.c_str())) std::abort();
    e2d::CCPoolManager::sharedPoolManager()->pop();
    return 0;
}
