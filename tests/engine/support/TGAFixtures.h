// Builders of TGA files in memory for the TGA reader and the TGA tile map.
#pragma once

#include <cstdint>
#include <string>

namespace rztest {

// An 18-byte TGA header, then the image ID, then the data.
inline std::string TGA(uint8_t type, int width, int height, uint8_t depth, const std::string& data,
                       uint8_t descriptor = 0, const std::string& id = std::string()) {
    std::string out(18, '\0');
    out[0] = static_cast<char>(id.size());
    out[2] = static_cast<char>(type);
    out[12] = static_cast<char>(width & 0xFF);
    out[13] = static_cast<char>((width >> 8) & 0xFF);
    out[14] = static_cast<char>(height & 0xFF);
    out[15] = static_cast<char>((height >> 8) & 0xFF);
    out[16] = static_cast<char>(depth);
    out[17] = static_cast<char>(descriptor);
    return out + id + data;
}

// Bytes as written: {10, 20, 30} -> "\x0a\x14\x1e".
inline std::string Bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) out.push_back(static_cast<char>(v));
    return out;
}

}  // namespace rztest
