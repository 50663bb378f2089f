// Tile maps on the offscreen EGL view. Loading: a 256 x 256 TMX map of four layers
// (zlib tile data, 16-pixel tiles) read and built into layer nodes, against decoding
// the same four layers' base64 and zlib data alone. Drawing: the map scrolled one
// pixel a frame under a 60 x 40 tile window (960 x 640), drawn by the director's main
// loop, against a raw GLES2 loop drawing the same quads (copied from the layers'
// atlases into static buffers) with the same shader and one draw call per layer.
#include <zlib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "OffscreenDirector.h"
#include "RatioReporter.h"
#include "TempDir.h"
#include "base/CCAutoreleasePool.h"
#include "director/CCDirector.h"
#include "gl/CCGLProgram.h"
#include "gl/CCShaderCache.h"
#include "gl/ccGLStateCache.h"
#include "kmmath/kmGLMatrix.h"
#include "nodes/CCScene.h"
#include "platform/CCEGLView.h"
#include "support/CCImage.h"
#include "support/ZipUtils.h"
#include "support/base64.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureAtlas.h"
#include "textures/CCTextureCache.h"
#include "tilemaps/CCTMXTiledMap.h"

using namespace e2d;

namespace {

// The map is 256 tiles a side, so each layer has 65536 cells of four GID bytes, 262144 bytes
// before compression, which is the inflate hint the reference passes.
constexpr int kMapTiles = 256;
constexpr int kLayers = 4;
constexpr int kTile = 16;
// The window is 60 x 40 tiles, 960 x 640 pixels; its width also sets the scroll range in
// ScrollingMap::offset.
constexpr int kViewWidth = 60 * kTile;
constexpr int kViewHeight = 40 * kTile;

// Encodes three bytes at a time into four characters. A last group of one or two bytes is padded
// with '=', so the output always has 4 * ceil(size / 3) characters: 4 bytes give 8 characters
// ending in "==". Empty input gives an empty string.
std::string Base64(const std::string& bytes) {
    static const char* const kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        // Only n > 1 and n > 2 are tested, so any n of 3 or more is a full group.
        const size_t n = bytes.size() - i;
        // Each byte goes through uint8_t first, so a char above 127 adds no sign-extended bits to
        // v.
        uint32_t v = uint32_t(uint8_t(bytes[i])) << 16;
        if (n > 1) v |= uint32_t(uint8_t(bytes[i + 1])) << 8;
        if (n > 2) v |= uint8_t(bytes[i + 2]);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += n > 1 ? kAlphabet[(v >> 6) & 63] : '=';
        out += n > 2 ? kAlphabet[v & 63] : '=';
    }
    return out;
}

// Layer l's GIDs: every cell of a quarter of the map's area (what one atlas holds at
// most), tiles 1 to 16 of a 64 x 64 tile image.
std::string LayerData(int l) {
    std::string bytes;
    for (int y = 0; y < kMapTiles; ++y) {
        for (int x = 0; x < kMapTiles; ++x) {
            // Mixes the cell's coordinates with the layer number, so each layer gets its own
            // pattern and every run builds the same bytes.
            const uint32_t hash = uint32_t(x) * 73856093u ^ uint32_t(y) * 19349663u ^ uint32_t(l) * 83492791u;
            // Hash residues 0 to 23 of 100 give a tile, so about 24 cells in 100 are filled. GIDs
            // run 1 to 16 and are taken from the hash bits above the low byte. All other cells are
            // 0, an empty cell.
            const uint32_t gid = (hash % 100) < 24 ? 1 + (hash >> 8) % 16 : 0;
            // Each GID is written as four bytes, low byte first.
            for (int b = 0; b < 4; ++b) bytes.push_back(static_cast<char>((gid >> (8 * b)) & 0xFF));
        }
    }
    // compressBound is the worst-case output size, so the buffer cannot be too small. compress
    // then sets length to the bytes it used, and resize trims the string to that length.
    uLongf length = compressBound(static_cast<uLong>(bytes.size()));
    std::string packed(length, '\0');
    compress(reinterpret_cast<Bytef*>(&packed[0]), &length, reinterpret_cast<const Bytef*>(bytes.data()),
             static_cast<uLong>(bytes.size()));
    packed.resize(length);
    return Base64(packed);
}

// The map and its tile image in a temporary folder, and the four layers' data texts.
struct MapFiles {
    // Holds the temporary folder. map.tmx names its image only as "tiles.png", so the image has to
    // sit in this same folder.
    rztest::TempDir dir;
    std::string tmx;
    // The layers' data texts in layer order. They are the same strings put into the map file, so
    // the reference decodes exactly the bytes the loader decodes.
    std::vector<std::string> layerTexts;
    MapFiles() {
        std::string rgba;
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                // The 64 x 64 image is a 4 x 4 grid of 16-pixel tiles, and t is the tile's
                // row-major index. For pixel x = 20, y = 35, t = 2 * 4 + 1 = 9. Red is t * 16 (at
                // most 240), so each tile has its own colour.
                const int t = (y / kTile) * 4 + x / kTile;
                rgba += std::string{char(t * 16), char(255 - t * 16), char((x ^ y) * 4), char(255)};
            }
        }
        CCImage image;
        // 64 * 64 pixels * 4 bytes = 16384 bytes, at 8 bits per component.
        image.initWithRawData(&rgba[0], static_cast<int>(rgba.size()), 64, 64, 8);
        image.saveToFile((dir / "tiles.png").c_str(), false);
        // firstgid 1 maps GIDs 1 to 16 onto the image's 16 tiles, and GID 0 stays empty.
        std::string doc =
            "<map version=\"1.0\" orientation=\"orthogonal\" width=\"256\" height=\"256\" "
            "tilewidth=\"16\" tileheight=\"16\"><tileset firstgid=\"1\" name=\"t\" tilewidth=\"16\" "
            "tileheight=\"16\"><image source=\"tiles.png\"/></tileset>\n";
        for (int l = 0; l < kLayers; ++l) {
            layerTexts.push_back(LayerData(l));
            doc += "<layer name=\"l" + std::to_string(l) +
                   "\" width=\"256\" height=\"256\"><data encoding=\"base64\" compression=\"zlib\">" +
                   layerTexts.back() + "</data></layer>\n";
        }
        doc += "</map>\n";
        // The path that write returns is what both loaders open.
        tmx = dir.write("map.tmx", doc);
    }
};

// The files are built once, on the first call, and shared by every benchmark. Each caller makes
// that first call before its timed loop, and the folder lives until the program exits.
MapFiles& Files() {
    static MapFiles s_files;
    return s_files;
}

void TileMap_Load(benchmark::State& state) {
    // The director and its GL view are made first, because building the layers needs a GL context
    // for the tile texture.
    rzbench::COffscreenDirector director(kViewWidth, kViewHeight);
    if (!director.ok()) return state.SkipWithError("no EGL context");
    const std::string path = Files().tmx;
    size_t quads = 0;
    for (auto _ : state) {
        CCTMXTiledMap* map = CCTMXTiledMap::create(path.c_str());
        // A map with a different number of layers ends the benchmark with an error instead of
        // being timed.
        if (map == nullptr || map->getChildrenCount() != kLayers) return state.SkipWithError("map not built");
        // Reset on each pass, so the counter reports one map's quads, not a sum over iterations.
        quads = 0;
        for (unsigned i = 0; i < kLayers; ++i) {
            quads += static_cast<CCTMXLayer*>(map->getChildren()->objectAtIndex(i))->getTextureAtlas()->getTotalQuads();
        }
        // Pops the autorelease pool, so the map made in this pass is released inside the loop
        // rather than piling up. The release is part of the measured time.
        CCPoolManager::sharedPoolManager()->pop();
    }
    state.counters["quads"] = static_cast<double>(quads);
}

// The reference: only the base64 and zlib decoding of the same four layers.
void TileMap_Reference_DecodeLayers(benchmark::State& state) {
    const std::vector<std::string>& texts = Files().layerTexts;
    for (auto _ : state) {
        for (const std::string& text : texts) {
            unsigned char* decoded = nullptr;
            // base64Decode allocates the decoded buffer and returns its length.
            const int n = base64Decode(reinterpret_cast<const unsigned char*>(text.data()),
                                       static_cast<unsigned int>(text.size()), &decoded);
            unsigned char* inflated = nullptr;
            // The hint is one layer's inflated size, 256 * 256 * 4 = 262144 bytes.
            const int m = ZipUtils::ccInflateMemoryWithHint(decoded, static_cast<unsigned int>(n), &inflated,
                                                            kMapTiles * kMapTiles * 4);
            benchmark::DoNotOptimize(m);
            // Both buffers are allocated by the helpers and freed per layer, so memory does not
            // grow across iterations.
            std::free(decoded);
            std::free(inflated);
        }
    }
}

// The map in a scene, scrolled by one pixel a frame (wrapping over the map's width).
struct ScrollingMap {
    // Declared first, so the GL view and director exist before the constructor body loads the map.
    rzbench::COffscreenDirector director{kViewWidth, kViewHeight};
    // Stays null when there is no EGL context or the map fails to load; every user checks this
    // before drawing.
    CCTMXTiledMap* map = nullptr;
    int frame = 0;
    ScrollingMap() {
        if (!director.ok()) return;
        CCScene* scene = CCScene::create();
        map = CCTMXTiledMap::create(Files().tmx.c_str());
        if (map == nullptr) return;
        scene->addChild(map);
        // The director then owns the scene, which holds the map as a child.
        CCDirector::sharedDirector()->runWithScene(scene);
    }
    // Pre-increments frame and wraps it by the scroll range 256 * 16 - 960 = 3136. Frame 1 gives
    // -1, and frame 3136 gives 0, back at the start. The map's right edge therefore never moves
    // inside the window.
    float offset() { return -static_cast<float>(++frame % (kMapTiles * kTile - kViewWidth)); }
};

void TileMap_DrawScrolling(benchmark::State& state) {
    ScrollingMap scene;
    if (scene.map == nullptr) return state.SkipWithError("no EGL context or no map");
    // One untimed frame, then a wait for the GPU, so first-frame setup stays out of the
    // measurement.
    scene.director.frame();
    scene.director.finish();
    for (auto _ : state) {
        scene.map->setPosition(CCPoint(scene.offset(), 0));
        scene.director.frame();
    }
    // Lets queued GPU work complete before the counter is set and the director is torn down.
    scene.director.finish();
    // kIsRate divides the iteration count by the elapsed seconds, so the counter reads as frames
    // per second.
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void TileMap_Reference_RawQuads(benchmark::State& state) {
    ScrollingMap scene;
    if (scene.map == nullptr) return state.SkipWithError("no EGL context or no map");
    // The layers' own quads in static buffers, one index buffer for the largest.
    std::vector<GLuint> buffers(kLayers);
    // The quad count of each layer, which sets how many indices its draw call uses.
    std::vector<GLsizei> counts(kLayers);
    glGenBuffers(kLayers, buffers.data());
    GLuint indexBuffer = 0;
    glGenBuffers(1, &indexBuffer);
    CCTexture2D* texture = nullptr;
    unsigned most = 0;
    for (int l = 0; l < kLayers; ++l) {
        CCTextureAtlas* atlas =
            static_cast<CCTMXLayer*>(scene.map->getChildren()->objectAtIndex(static_cast<unsigned>(l)))
                ->getTextureAtlas();
        // All layers come from the one tileset, so the texture kept from the last layer is bound
        // for every draw.
        texture = atlas->getTexture();
        counts[l] = static_cast<GLsizei>(atlas->getTotalQuads());
        // The largest layer sets the index buffer's size; each layer draws a prefix of that
        // buffer.
        most = std::max(most, atlas->getTotalQuads());
        glBindBuffer(GL_ARRAY_BUFFER, buffers[l]);
        // The quads are copied once into a static buffer. Scrolling only moves the matrix, so the
        // copy never needs updating.
        glBufferData(GL_ARRAY_BUFFER, counts[l] * sizeof(ccV3F_C4B_T2F_Quad), atlas->getQuads(), GL_STATIC_DRAW);
    }
    // Six indices per quad: two triangles over its four vertices. GLushort indices allow at most
    // 16384 quads (65536 vertices), which is the quarter-map limit in LayerData.
    std::vector<GLushort> indices(most * 6);
    for (unsigned i = 0; i < most; ++i) {
        const GLushort v = static_cast<GLushort>(i * 4);
        const GLushort pattern[6] = {
            v, GLushort(v + 1), GLushort(v + 2), GLushort(v + 3), GLushort(v + 2), GLushort(v + 1)};
        std::copy(pattern, pattern + 6, &indices[i * 6]);
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size() * sizeof(GLushort), indices.data(), GL_STATIC_DRAW);
    // Both buffers are unbound again, so later vertex pointers passed as client memory are not
    // read as buffer offsets.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    CCGLProgram* program = CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor);
    // One frame without the director: clear, translate by the scroll offset, draw each layer,
    // swap.
    auto frame = [&] {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // The push and pop keep each frame's translation from adding onto the previous one.
        kmGLPushMatrix();
        kmGLTranslatef(scene.offset(), 0, 0);
        program->use();
        // Uploads the current matrices, so it must come after the translate.
        program->setUniformsForBuiltins();
        // This blend is for premultiplied alpha.
        ccGLBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        ccGLBindTexture2D(texture->getName());
        ccGLEnableVertexAttribs(kCCVertexAttribFlag_PosColorTex);
        // Bound once per frame, because every layer draws from the same index buffer.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
        const GLsizei stride = sizeof(ccV3F_C4B_T2F);
        for (int l = 0; l < kLayers; ++l) {
            glBindBuffer(GL_ARRAY_BUFFER, buffers[l]);
            // With an array buffer bound, the pointer arguments are byte offsets into one vertex:
            // position at 0, colour and texture coordinates at their offsetof.
            glVertexAttribPointer(kCCVertexAttrib_Position, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
            glVertexAttribPointer(kCCVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                                  reinterpret_cast<void*>(offsetof(ccV3F_C4B_T2F, colors)));
            glVertexAttribPointer(kCCVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(offsetof(ccV3F_C4B_T2F, texCoords)));
            // counts[l] * 6 indices, a prefix of the shared index buffer.
            glDrawElements(GL_TRIANGLES, counts[l] * 6, GL_UNSIGNED_SHORT, nullptr);
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        kmGLPopMatrix();
        // Swapping here means both loops are paced by the view's swap in the same way.
        CCEGLView::sharedOpenGLView()->swapBuffers();
    };
    // An untimed warm-up frame, then a wait for the GPU, as in the director benchmark.
    frame();
    glFinish();
    for (auto _ : state) frame();
    glFinish();
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // The buffers are deleted while the scene's director, and so the context, still exists.
    glDeleteBuffers(kLayers, buffers.data());
    glDeleteBuffers(1, &indexBuffer);
}

// UseRealTime adds "/real_time" to each benchmark's name, so the ratios use those names.
void PrintSummary(const rzbench::CRatioReporter& r) {
    r.TimeRatio("TileMap_Load/real_time", "TileMap_Reference_DecodeLayers/real_time", "(build over decoding alone)");
    r.TimeRatio("TileMap_DrawScrolling/real_time", "TileMap_Reference_RawQuads/real_time", "(aim <= 1.2)");
}

}  // namespace

int main(int argc, char** argv) {
    // Every benchmark uses wall-clock time, because frames spend time in the GPU and the swap, not
    // only on this thread's CPU.
    benchmark::RegisterBenchmark("TileMap_Load", TileMap_Load)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("TileMap_Reference_DecodeLayers", TileMap_Reference_DecodeLayers)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("TileMap_DrawScrolling", TileMap_DrawScrolling)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("TileMap_Reference_RawQuads", TileMap_Reference_RawQuads)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    const int rc = rzbench::RunWithRatios(argc, argv, PrintSummary);
    // Purged after all benchmarks, when every offscreen director is gone.
    CCPoolManager::purgePoolManager();
    return rc;
}
