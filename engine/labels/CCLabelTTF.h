// CCLabelTTF: one text rendered by the font rasteriser into a texture of its own
// and drawn as a sprite, always in the process-wide default font; an optional
// shadow or outline drawn by tinted copies of the texture behind it.
#pragma once

#include <string>

#include "sprites/CCSprite.h"
#include "textures/CCTexture2D.h"

namespace e2d {

struct _ccFontDefinition;

// Text styles: none, a drop shadow, an outline.
enum { kCCLabelTTFStyleSimple = 0, kCCLabelTTFStyleShadow = 1, kCCLabelTTFStyleOutline = 2 };

// Tag of the label's style child (shadow sprite or outline batch).
constexpr int kCCLabelTTFStyleTag = 0x7E57A9E1;

class CCLabelTTF : public CCSprite, public CCLabelProtocol {
public:
    CCLabelTTF();
    ~CCLabelTTF() override;

    // ===== creation (autoreleased; null when the sprite's init fails) =====
    // The font name and size arguments are ignored: the default font is used.
    static CCLabelTTF* create();
    // Centred, top.
    static CCLabelTTF* create(const char* string, const char* fontName, float fontSize);
    static CCLabelTTF* create(const char* string, const char* fontName, float fontSize, const CCSize& dimensions,
                              CCTextAlignment hAlignment);
    static CCLabelTTF* create(const char* string, const char* fontName, float fontSize, const CCSize& dimensions,
                              CCTextAlignment hAlignment, CCVerticalTextAlignment vAlignment);

    // ===== initialisers =====
    // Empty text, left, top.
    bool init() override;
    // Left, top.
    bool initWithString(const char* string, const char* fontName, float fontSize);
    bool initWithString(const char* string, const char* fontName, float fontSize, const CCSize& dimensions,
                        CCTextAlignment hAlignment);
    virtual bool initWithString(const char* string, const char* fontName, float fontSize, const CCSize& dimensions,
                                CCTextAlignment hAlignment, CCVerticalTextAlignment vAlignment);

    // ===== text and layout (each setter re-renders only on a change with text present) =====
    // Null counts as "".
    void setString(const char* string) override;
    const char* getString() override { return m_string.c_str(); }
    CCTextAlignment getHorizontalAlignment() const { return m_hAlignment; }
    void setHorizontalAlignment(CCTextAlignment alignment);
    CCVerticalTextAlignment getVerticalAlignment() const { return m_vAlignment; }
    void setVerticalAlignment(CCVerticalTextAlignment verticalAlignment);
    CCSize getDimensions() const { return m_tDimensions; }
    void setDimensions(const CCSize& dim);
    // The largest font size in points; larger sizes are clamped to it.
    static constexpr float kMaxFontSize = 1024;
    float getFontSize() const { return m_fFontSize; }
    // Sizes outside 0 to kMaxFontSize are clamped, not a number is refused (each
    // with a log line).
    void setFontSize(float fontSize);
    // A name other than the stored one puts the default name back.
    void setFontName(const char* fontName);
    const char* getFontName() const { return m_fontName.c_str(); }

    // ===== style =====
    // Stores both and rebuilds the style child at once.
    void setStyle(int style, const ccColor3B& color = ccc3(0, 0, 0));
    int getStyle() const { return m_nStyle; }
    const ccColor3B& getStyleColor() const { return m_styleColor; }

    // ===== the process-wide default font =====
    // Replaces the default font name with a copy; null is ignored.
    static void setDefaultFontName(const char* fontName);
    // Replaces the default font size (points).
    static void setDefaultFontSize(int fontSize);
    // The default font name ("fonts/YaHei.ttf" at start).
    static const char* getDefaultFontName();
    // The default font size (12 at start).
    static int getDefaultFontSize();

protected:
    // Renders the text into a new texture and shows all of it.
    void updateTexture();
    // The font record in pixels: default font, white, no shadow or stroke.
    _ccFontDefinition prepareTextDefinition();
    // Removes the style child and adds the current style's.
    void updateStyle();
    // Re-renders after a setter changed something, unless the text is empty.
    void refreshIfText();

    CCSize m_tDimensions;
    CCTextAlignment m_hAlignment;
    CCVerticalTextAlignment m_vAlignment;
    std::string m_fontName;  // empty until init
    float m_fFontSize;
    std::string m_string;
    int m_nStyle;
    ccColor3B m_styleColor;
};

}  // namespace e2d
