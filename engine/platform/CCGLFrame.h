// CCGLFrame: the pixels of one drawn frame read back from GL, and the screenshot
// helper that writes one as a PNG file.
#pragma once

#include <string>
#include <vector>

namespace e2d {

struct CCGLFrame {
    int width = 0;
    int height = 0;
    // RGBA, 4 bytes a pixel, top row first.
    std::vector<unsigned char> rgba;

    // The pixel at (x, y), y counted from the top, as 0xRRGGBBAA; 0 outside.
    unsigned int pixel(int x, int y) const;
};

// Reads the bound framebuffer's width x height pixels into frame; false when GL
// reports an error.
bool ccReadFramebuffer(int width, int height, CCGLFrame& frame);
// Writes frame as an 8-bit RGBA PNG file; false (with a log line) on failure.
bool ccSaveFramePNG(const CCGLFrame& frame, const std::string& path);

}  // namespace e2d
