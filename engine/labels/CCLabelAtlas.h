// CCLabelAtlas: the char-map label: each byte of its text selects one cell of a
// grid image, counted from a first character.
#pragma once

#include <string>

#include "sprites/CCAtlasNode.h"

namespace e2d {

class CCLabelAtlas : public CCAtlasNode, public CCLabelProtocol {
public:
    CCLabelAtlas() : m_uMapStartChar(0) {}

    // Autoreleased; null when initialisation fails.
    static CCLabelAtlas* create(const char* string, const char* charMapFile, unsigned int itemWidth,
                                unsigned int itemHeight, unsigned int startCharMap);
    // From a char-map property list ("textureFilename", "itemWidth", "itemHeight",
    // "firstChar", "version").
    static CCLabelAtlas* create(const char* string, const char* fntFile);

    bool initWithString(const char* string, const char* charMapFile, unsigned int itemWidth, unsigned int itemHeight,
                        unsigned int startCharMap);
    bool initWithString(const char* string, CCTexture2D* texture, unsigned int itemWidth, unsigned int itemHeight,
                        unsigned int startCharMap);
    // False (logged) when the file cannot be read or lacks a key.
    bool initWithString(const char* theString, const char* fntFile);

    void updateAtlasValues() override;
    // Null does nothing; so does any text on a label that was not initialised
    // (a log line).
    void setString(const char* label) override;
    const char* getString() override { return m_sString.c_str(); }

protected:
    // Whether the label has its atlas, texture and grid; a log line when not.
    bool isLaidOut(const char* call) const;

    std::string m_sString;
    unsigned int m_uMapStartChar;
};

}  // namespace e2d
