// Frame read-back and PNG screenshots through libpng.
#include "platform/CCGLFrame.h"

#include <png.h>

#include <cstdio>
#include <cstring>

#include "gl/CCGL.h"
#include "platform/CCCommon.h"
#include "support/ccEndian.h"

namespace e2d {

unsigned int CCGLFrame::pixel(int x, int y) const {
    // Coordinates outside the frame give 0, as does any pixel of an empty frame. Inside, the index
    // is (y × width + x) × 4; for example, (2, 1) in a 10-wide frame starts at byte 48.
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    // 0xRRGGBBAA: the bytes in memory order.
    return ccReadBE32(&rgba[(static_cast<size_t>(y) * width + x) * 4]);
}

bool ccReadFramebuffer(int width, int height, CCGLFrame& frame) {
    // Negative sizes are clamped to 0, and either dimension being 0 leaves rgba empty, which
    // returns false before any GL call.
    frame.width = width > 0 ? width : 0;
    frame.height = height > 0 ? height : 0;
    size_t rowBytes = static_cast<size_t>(frame.width) * 4;
    frame.rgba.resize(rowBytes * frame.height);
    if (frame.rgba.empty()) return false;
    // Errors left by the frame's drawing are not the read-back's: cleared first.
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {}
    // Each pixel is 4 bytes, so every row is a multiple of 4 and this alignment adds no row
    // padding, which keeps rows at exactly rowBytes.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, frame.width, frame.height, GL_RGBA, GL_UNSIGNED_BYTE, frame.rgba.data());
    // On failure the frame keeps its size but its pixel bytes are whatever the read left.
    if (glGetError() != GL_NO_ERROR) return false;
    // GL hands the bottom row first: swap rows in place.
    std::vector<unsigned char> row(rowBytes);
    // Swaps rows from both ends toward the middle. With height 4, row 0 swaps with 3 and row 1
    // with 2; with an odd height the middle row stays put.
    for (int top = 0, bottom = frame.height - 1; top < bottom; ++top, --bottom) {
        unsigned char* a = &frame.rgba[top * rowBytes];
        unsigned char* b = &frame.rgba[bottom * rowBytes];
        memcpy(row.data(), a, rowBytes);
        memcpy(a, b, rowBytes);
        memcpy(b, row.data(), rowBytes);
    }
    return true;
}

namespace {

// libpng reports errors through longjmp; the writer below keeps no C++ object alive
// across the calls that may jump.
bool WritePNG(FILE* file, const CCGLFrame& frame) {
    // With no error callbacks given, libpng's errors longjmp back to the setjmp below.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // setjmp returns nonzero only when libpng jumps back on an error; both structs are then freed
    // and the write counts as failed.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, frame.width, frame.height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int row = 0; row < frame.height; ++row) {
        // Rows go out top row first, matching the order ccReadFramebuffer leaves them in, so the
        // image is upright.
        png_write_row(png, &frame.rgba[static_cast<size_t>(row) * frame.width * 4]);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool ccSaveFramePNG(const CCGLFrame& frame, const std::string& path) {
    // Refuses an empty frame and any frame whose buffer does not hold exactly width × height × 4
    // bytes. For example, 2×3 needs 24 bytes.
    if (frame.width <= 0 || frame.height <= 0 ||
        frame.rgba.size() != static_cast<size_t>(frame.width) * frame.height * 4) {
        CCLog("screenshot: [%s] no frame to write", path.c_str());
        return false;
    }
    FILE* file = fopen(path.c_str(), "wb");
    if (!file) {
        CCLog("screenshot: [%s] cannot be created", path.c_str());
        return false;
    }
    bool written = WritePNG(file, frame);
    // A failing fclose also counts as a failed write, since buffered data may not have reached the
    // file.
    if (fclose(file) != 0) written = false;
    if (!written) {
        CCLog("screenshot: [%s] write failed", path.c_str());
        // The partly written file is removed so that no truncated PNG is left at the path.
        remove(path.c_str());
    }
    return written;
}

}  // namespace e2d
