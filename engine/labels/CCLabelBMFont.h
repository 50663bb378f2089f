// CCLabelBMFont: a text in a bitmap font, one sprite per character cut from the
// font's atlas and drawn by the label as a batch node; kerning, word wrap to a
// width and line alignment; colour and opacity pushed down to the characters.
#pragma once

#include <string>
#include <vector>

#include "labels/CCBMFontConfiguration.h"
#include "nodes/CCRGBAProtocol.h"
#include "sprites/CCSpriteBatchNode.h"
#include "textures/CCTexture2D.h"

namespace e2d {

class CCSprite;

// Width of a label that does not wrap.
constexpr float kCCLabelAutomaticWidth = -1;

class CCLabelBMFont : public CCSpriteBatchNode, public CCLabelProtocol, public CCRGBAProtocol {
public:
    CCLabelBMFont();
    // Releases the configuration.
    ~CCLabelBMFont() override;

    // ===== creation (autoreleased; null when the font file cannot be read) =====
    // No text, no font.
    static CCLabelBMFont* create();
    static CCLabelBMFont* create(const char* str, const char* fntFile);
    static CCLabelBMFont* create(const char* str, const char* fntFile, float width, CCTextAlignment alignment);
    static CCLabelBMFont* create(const char* str, const char* fntFile, float width, CCTextAlignment alignment,
                                 const CCPoint& imageOffset);
    // Empties the process-wide cache of font descriptions.
    static void purgeCachedData();

    bool init() override;
    bool initWithString(const char* str, const char* fntFile, float width = kCCLabelAutomaticWidth,
                        CCTextAlignment alignment = kCCTextAlignmentLeft, const CCPoint& imageOffset = CCPointZero);

    // ===== text =====
    // Null counts as "".
    void setString(const char* newString) override;
    virtual void setString(const char* newString, bool needUpdateLabel);
    const char* getString() override { return m_sInitialStringUTF8.c_str(); }
    virtual void setCString(const char* label);
    // Lays the 16-bit text out as given (false) or as the new text to wrap and align (true).
    virtual void setString(const unsigned short* newString, bool needUpdateLabel);
    // Wraps and aligns the text as set.
    virtual void updateLabel();
    // The laid-out text (after wrapping).
    const std::vector<unsigned short>& getLaidOutString() const { return m_sString; }

    // ===== layout settings (each runs updateLabel) =====
    virtual void setAlignment(CCTextAlignment alignment);
    CCTextAlignment getAlignment() const { return m_pAlignment; }
    virtual void setWidth(float width);
    float getWidth() const { return m_fWidth; }
    virtual void setLineBreakWithoutSpace(bool breakWithoutSpace);
    bool isLineBreakWithoutSpace() const { return m_bLineBreakWithoutSpaces; }
    void setScale(float scale) override;
    void setScale(float fScaleX, float fScaleY) override;
    void setScaleX(float scaleX) override;
    void setScaleY(float scaleY) override;
    void setAnchorPoint(const CCPoint& var) override;

    // ===== font =====
    // Null or the current name does nothing; an unreadable file leaves the label as it was.
    void setFntFile(const char* fntFile);
    const char* getFntFile() const { return m_sFntFile.c_str(); }
    CCBMFontConfiguration* getConfiguration() const { return m_pConfiguration; }

    // ===== colour and opacity =====
    bool isOpacityModifyRGB() override { return m_bIsOpacityModifyRGB; }
    void setOpacityModifyRGB(bool isOpacityModifyRGB) override;
    unsigned char getOpacity() override { return m_cRealOpacity; }
    unsigned char getDisplayedOpacity() override { return m_cDisplayedOpacity; }
    void setOpacity(unsigned char opacity) override;
    void updateDisplayedOpacity(unsigned char parentOpacity) override;
    // Always false, though the label passes its opacity on.
    bool isCascadeOpacityEnabled() override { return false; }
    void setCascadeOpacityEnabled(bool cascadeOpacityEnabled) override {
        m_bCascadeOpacityEnabled = cascadeOpacityEnabled;
    }
    const ccColor3B& getColor() override { return m_tRealColor; }
    const ccColor3B& getDisplayedColor() override { return m_tDisplayedColor; }
    void setColor(const ccColor3B& color) override;
    void updateDisplayedColor(const ccColor3B& parentColor) override;
    // Always false, though the label passes its colour on.
    bool isCascadeColorEnabled() override { return false; }
    void setCascadeColorEnabled(bool cascadeColorEnabled) override { m_bCascadeColorEnabled = cascadeColorEnabled; }

    // ===== children =====
    using CCSpriteBatchNode::removeChild;
    void removeChild(CCNode* child, bool cleanup) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

protected:
    // Where a line of the laid-out text ends: at the right edge of its last placed character.
    struct LineEnd {
        bool placed = false;  // false for a line without placed characters
        float right = 0;
    };
    // Measures the laid-out text before it is placed: the pen position of each
    // character (m_vecOrigins), where each line ends (m_vecLineEnds: none without a
    // font or text) and the size of the whole; characters without a glyph are logged.
    // The number of lines (a line feed that ends the text starts none); 0 when nothing is placed.
    long long measureGlyphs(CCSize& size);
    // Lays the laid-out text out: one sprite per character with a glyph, its
    // lines aligned when asked.
    void createFontChars(bool align = false);
    // The text broken into lines no wider than the width, into wrapped.
    void wrapLines(const std::vector<unsigned short>& text, std::vector<unsigned short>& wrapped) const;
    // The log line of a character the font has no glyph for.
    void logMissingGlyph(unsigned short c) const;
    // The character sprite of index k of the laid-out text, shown by the last layout; else null.
    // (Children the label did not make are left alone by its layouts.)
    CCSprite* charSprite(size_t k) const;

    std::vector<unsigned short> m_sString;  // laid out
    std::string m_sFntFile;
    std::vector<unsigned short> m_sInitialString;  // as set
    std::string m_sInitialStringUTF8;
    CCTextAlignment m_pAlignment;
    float m_fWidth;
    CCBMFontConfiguration* m_pConfiguration;  // retained
    bool m_bLineBreakWithoutSpaces;
    CCPoint m_tImageOffset;
    unsigned char m_cDisplayedOpacity;
    unsigned char m_cRealOpacity;
    ccColor3B m_tDisplayedColor;
    ccColor3B m_tRealColor;
    bool m_bCascadeColorEnabled;
    bool m_bCascadeOpacityEnabled;
    bool m_bIsOpacityModifyRGB;
    // The sprites this label made, by character index (not retained: they are children).
    std::vector<CCSprite*> m_vecCharSprites;
    // The last layout's measures of the laid-out text: each character's left in
    // pixels (pen, offset and kerning; for characters with a glyph), each line's end.
    std::vector<long long> m_vecOrigins;
    std::vector<LineEnd> m_vecLineEnds;
    // A UTF-8 text decoded on its way in (kept for its room).
    std::vector<unsigned short> m_vecDecoded;
};

}  // namespace e2d
