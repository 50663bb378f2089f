// The process-wide default label font: name and size, main thread only.
#include <string>

#include "labels/CCLabelTTF.h"

namespace e2d {

namespace {
std::string& defaultFontName() {
    static std::string s_strName("fonts/YaHei.ttf");
    return s_strName;
}
int s_nDefaultFontSize = 12;
}  // namespace

void CCLabelTTF::setDefaultFontName(const char* fontName) {
    if (fontName != nullptr) defaultFontName() = fontName;
}

void CCLabelTTF::setDefaultFontSize(int fontSize) { s_nDefaultFontSize = fontSize; }

const char* CCLabelTTF::getDefaultFontName() { return defaultFontName().c_str(); }

int CCLabelTTF::getDefaultFontSize() { return s_nDefaultFontSize; }

}  // namespace e2d
