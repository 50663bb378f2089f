// Fuzz target: the brace text readers of points, sizes and rectangles.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/CCGeometryText.h"

namespace {
bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof(float)) == 0; }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Property-list values arrive as C strings: stop at the first zero byte.
    std::string text(reinterpret_cast<const char*>(data), size);
    const char* psz = text.c_str();
    e2d::CCPoint p = e2d::CCPointFromString(psz);
    e2d::CCSize s = e2d::CCSizeFromString(psz);
    e2d::CCRect r = e2d::CCRectFromString(psz);
    // Points and sizes share one reader: they must agree.
    if (!sameBits(p.x, s.width) || !sameBits(p.y, s.height)) {
        std::abort();
    }
    (void)r;
    return 0;
}
