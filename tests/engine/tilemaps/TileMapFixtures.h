// Test helpers for tile maps: TMX documents with base64 tile data (plain, zlib
// or gzip), tile sets, and a tile image of four coloured 8 x 8 tiles written
// to the test's folder.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "../sprites/SpriteFixtures.h"

namespace rztest {

inline std::string Base64(const std::string& bytes) {
    static const char* const kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        const uint32_t v =
            uint32_t(uint8_t(bytes[i])) << 16 | uint32_t(uint8_t(bytes[i + 1])) << 8 | uint8_t(bytes[i + 2]);
        for (int s = 18; s >= 0; s -= 6) out += kAlphabet[(v >> s) & 63];
    }
    if (i < bytes.size()) {
        uint32_t v = uint32_t(uint8_t(bytes[i])) << 16;
        if (i + 1 < bytes.size()) v |= uint32_t(uint8_t(bytes[i + 1])) << 8;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? kAlphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

inline std::string Zlib(const std::string& data) {
    uLongf length = compressBound(static_cast<uLong>(data.size()));
    std::string out(length, '\0');
    compress(reinterpret_cast<Bytef*>(&out[0]), &length, reinterpret_cast<const Bytef*>(data.data()),
             static_cast<uLong>(data.size()));
    out.resize(length);
    return out;
}

// GIDs as little-endian bytes.
inline std::string GidBytes(const std::vector<uint32_t>& gids) {
    std::string out;
    for (uint32_t g : gids) PutLE32(out, g);
    return out;
}

// A data element: compression "" (plain base64), "zlib" or "gzip".
inline std::string Data(const std::vector<uint32_t>& gids, const std::string& compression = "zlib") {
    std::string bytes = GidBytes(gids);
    if (compression == "zlib") bytes = Zlib(bytes);
    if (compression == "gzip") bytes = Gzip(bytes);
    const std::string attr = compression.empty() ? "" : " compression=\"" + compression + "\"";
    return "<data encoding=\"base64\"" + attr + ">\n   " + Base64(bytes) + "\n  </data>";
}

inline std::string Layer(const std::string& name, int w, int h, const std::string& data,
                         const std::string& extra = "") {
    return "<layer name=\"" + name + "\" width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) + "\"" +
           extra + ">" + data + "</layer>\n";
}

// An inline tile set of 8 x 8 tiles cut from tiles.png (16 x 16: four tiles).
inline std::string Tileset(int firstGid = 1, const std::string& image = "tiles.png", int tile = 8) {
    const std::string t = std::to_string(tile);
    return "<tileset firstgid=\"" + std::to_string(firstGid) + "\" name=\"set" + std::to_string(firstGid) +
           "\" tilewidth=\"" + t + "\" tileheight=\"" + t + "\"><image source=\"" + image +
           "\" width=\"16\" height=\"16\"/></tileset>\n";
}

inline std::string Map(const std::string& body, int w = 4, int h = 3, int tile = 8,
                       const std::string& orientation = "orthogonal") {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.0\" orientation=\"" + orientation +
           "\" width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) + "\" tilewidth=\"" +
           std::to_string(tile) + "\" tileheight=\"" + std::to_string(tile) + "\">\n" + body + "</map>\n";
}

// Tile colours of tiles.png by tile id (GID 1 to 4 with the first GID 1).
constexpr uint32_t kTileColours[4] = {0xFF0000FF, 0x00FF00FF, 0x0000FFFF, 0xFFFF00FF};

class TileMapGLTest : public SpriteGLTest {
protected:
    void SetUp() override {
        SpriteGLTest::SetUp();
        if (IsSkipped()) return;
        WriteTiles("tiles.png", 8);
    }
    // A 2 x 2 grid of tile-sized squares in the four colours, row by row.
    void WriteTiles(const std::string& name, int tile) {
        std::string px;
        for (int y = 0; y < 2 * tile; ++y) {
            for (int x = 0; x < 2 * tile; ++x) {
                const uint32_t c = kTileColours[(y / tile) * 2 + x / tile];
                px += RGBA(1, c >> 24, (c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF);
            }
        }
        WritePNG(m_dir, name, 2 * tile, 2 * tile, px);
    }
    // Writes the document as name in the folder; its full path.
    std::string WriteMap(const std::string& name, const std::string& tmx) { return Write(name, tmx); }
};

}  // namespace rztest
