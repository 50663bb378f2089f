// CCLabelTTF: the TrueType label's class settings, the one font and size every
// label and text texture of the process is rendered in.
#pragma once

namespace e2d {

class CCLabelTTF {
public:
    // Replaces the default font name with a copy; null is ignored.
    static void setDefaultFontName(const char* fontName);
    // Replaces the default font size (points).
    static void setDefaultFontSize(int fontSize);
    // The default font name ("fonts/YaHei.ttf" at start).
    static const char* getDefaultFontName();
    // The default font size (12 at start).
    static int getDefaultFontSize();
};

}  // namespace e2d
