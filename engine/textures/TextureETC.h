// TextureETC: loads a PKM (ETC1) file into a GL RGB texture, decoding the blocks
// on the CPU. Lives for one load; the GL name then belongs to a CCTexture2D.
#pragma once

#include <string>

#include "base/CCObject.h"
#include "gl/CCGL.h"

namespace e2d {

class TextureETC : public CCObject {
public:
    TextureETC();
    // Leaves the GL texture alone: its owner is the texture object that took it.
    ~TextureETC() override;

    // Resolves the path through the file utilities, then loadTexture.
    bool initWithFile(const char* file);
    // Reads, decodes and uploads; false (no GL texture) for a bad or short file.
    bool loadTexture(const char* fullPath);

    GLuint getName() const { return m_uName; }
    int getWidth() const { return m_nWidth; }
    int getHeight() const { return m_nHeight; }

    // Decodes the RGB pixels of a whole PKM file held in memory: a new[] buffer of
    // width x height x 3 bytes, or null for a bad or short file. No GL.
    static unsigned char* decodePKM(const unsigned char* data, unsigned long size, int* pWidth, int* pHeight);

private:
    GLuint m_uName;
    int m_nWidth;
    int m_nHeight;
};

}  // namespace e2d
