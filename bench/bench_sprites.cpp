// Sprite drawing on the offscreen EGL view: moving sprites from one sheet in one
// batch node, drawn by the director's main loop, against a raw GLES2 loop that moves
// the same quads and streams them with the same shader in one draw call; and the same
// sprites drawing themselves, printed beside. Frames overlap with the driver as in
// the client (the view's swap paces them). The sprite count is the benchmarks'
// argument: 10,000, or the number given as the program's first argument. Afterwards
// the program searches the largest batch-node count that still draws 60 frames a
// second and prints it (skipped with --no_fps_search).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "OffscreenDirector.h"
#include "RatioReporter.h"
#include "base/CCAutoreleasePool.h"
#include "director/CCDirector.h"
#include "gl/CCGLProgram.h"
#include "gl/CCShaderCache.h"
#include "gl/ccGLStateCache.h"
#include "gl/counting/GLCallCounter.h"
#include "nodes/CCScene.h"
#include "platform/CCEGLView.h"
#include "sprites/CCSprite.h"
#include "sprites/CCSpriteBatchNode.h"
#include "sprites/CCSpriteFrame.h"
#include "sprites/CCSpriteFrameCache.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"
#include "textures/ccQuadTypes.h"

using namespace e2d;

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 960;
int g_nSprites = 10000;         // the benchmarks' argument
constexpr int kCells = 16;      // frames of the sheet, 4 x 4 cells
constexpr float kCell = 32.0f;  // cell size in pixels

// Where sprite i is in frame t: a base spread over the window and a small circle.
CCPoint placeOf(int i, int t) {
    const float bx = static_cast<float>((i * 37) % (kWidth - 32) + 16);
    const float by = static_cast<float>((i * 91) % (kHeight - 32) + 16);
    static const float dx[8] = {0, 3, 4, 3, 0, -3, -4, -3};
    static const float dy[8] = {4, 3, 0, -3, -4, -3, 0, 3};
    return CCPoint(bx + dx[(i + t) & 7], by + dy[(i + t) & 7]);
}

// The sheet: a 128 x 128 texture of 16 coloured cells, one sprite frame per cell.
CCTexture2D* makeSheet() {
    std::vector<unsigned char> rgba(128 * 128 * 4);
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 128; ++x) {
            const int cell = (y / 32) * 4 + x / 32;
            unsigned char* p = &rgba[(y * 128 + x) * 4];
            p[0] = static_cast<unsigned char>(cell * 16);
            p[1] = static_cast<unsigned char>(255 - cell * 16);
            p[2] = static_cast<unsigned char>((x ^ y) & 0xFF);
            p[3] = 255;
        }
    }
    CCTexture2D* texture = new CCTexture2D();
    texture->initWithData(rgba.data(), kCCTexture2DPixelFormat_RGBA8888, 128, 128, CCSize(128, 128));
    CCSpriteFrameCache* cache = CCSpriteFrameCache::sharedSpriteFrameCache();
    for (int c = 0; c < kCells; ++c) {
        const CCRect rect((c % 4) * kCell, (c / 4) * kCell, kCell, kCell);
        cache->addSpriteFrame(CCSpriteFrame::createWithTexture(texture, rect), std::to_string(c).c_str());
    }
    return texture;
}

enum class Mode { Batched, SelfRendered, Raw };

// The offscreen director with the sheet, and the sprites in a batch node, on their
// own, or not at all (for the raw loop).
class SpriteScene {
public:
    SpriteScene(Mode mode, int nSprites) : m_director(kWidth, kHeight), m_nSprites(nSprites) {
        if (!m_director.ok()) return;
        m_texture = makeSheet();
        if (mode == Mode::Raw) return;
        CCScene* scene = CCScene::create();
        CCNode* parent = scene;
        if (mode == Mode::Batched) {
            parent = CCSpriteBatchNode::createWithTexture(m_texture, nSprites);
            if (!parent) return;
            scene->addChild(parent);
        }
        for (int i = 0; i < nSprites; ++i) {
            CCSprite* sprite = CCSprite::createWithSpriteFrameName(std::to_string(i % kCells).c_str());
            sprite->setPosition(placeOf(i, 0));
            parent->addChild(sprite);
            m_sprites.push_back(sprite);
        }
        CCDirector::sharedDirector()->runWithScene(scene);
    }
    // The frames and sprites keep the sheet until the director's end.
    ~SpriteScene() { CC_SAFE_RELEASE(m_texture); }
    bool ok() const { return m_director.ok(); }
    CCTexture2D* texture() const { return m_texture; }
    // Every sprite moves, then one frame through the clock's tick.
    void frame() {
        ++m_frame;
        for (int i = 0; i < m_nSprites; ++i) m_sprites[i]->setPosition(placeOf(i, m_frame));
        m_director.frame();
    }
    void finish() { m_director.finish(); }
    bool complete() const { return static_cast<int>(m_sprites.size()) == m_nSprites; }

private:
    rzbench::COffscreenDirector m_director;
    CCTexture2D* m_texture = nullptr;
    std::vector<CCSprite*> m_sprites;
    int m_nSprites;
    int m_frame = 0;
};

void runScene(benchmark::State& state, Mode mode) {
    const int nSprites = static_cast<int>(state.range(0));
    SpriteScene scene(mode, nSprites);
    if (!scene.ok()) return state.SkipWithError("no EGL context");
    scene.frame();
    scene.finish();
    glcount::reset();
    for (auto _ : state) scene.frame();
    scene.finish();
    state.SetItemsProcessed(state.iterations() * nSprites);
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draw_calls_per_frame"] =
        (glcount::calls("glDrawElements") + glcount::calls("glDrawArrays")) / static_cast<double>(state.iterations());
}

void Sprites_BatchNodeMoving(benchmark::State& state) { runScene(state, Mode::Batched); }

void Sprites_SelfRenderedMoving(benchmark::State& state) { runScene(state, Mode::SelfRendered); }

// ----- the reference: the same quads moved and streamed by hand -----

void Sprites_Reference_RawQuads(benchmark::State& state) {
    const int kSprites = static_cast<int>(state.range(0));
    SpriteScene scene(Mode::Raw, kSprites);
    if (!scene.ok()) return state.SkipWithError("no EGL context");
    // The quads as the batch holds them: texture coordinates and colours fixed,
    // positions rewritten every frame.
    std::vector<ccV3F_C4B_T2F_Quad> quads(kSprites);
    std::vector<GLushort> indices(kSprites * 6);
    for (int i = 0; i < kSprites; ++i) {
        const int c = i % kCells;
        const float l = (c % 4) * 0.25f, t = (c / 4) * 0.25f;
        const ccColor4B white = {255, 255, 255, 255};
        quads[i].tl = {vertex3(0, 0, 0), white, tex2(l, t)};
        quads[i].bl = {vertex3(0, 0, 0), white, tex2(l, t + 0.25f)};
        quads[i].tr = {vertex3(0, 0, 0), white, tex2(l + 0.25f, t)};
        quads[i].br = {vertex3(0, 0, 0), white, tex2(l + 0.25f, t + 0.25f)};
        const GLushort v = static_cast<GLushort>(i * 4);
        const GLushort pattern[6] = {v,
                                     static_cast<GLushort>(v + 1),
                                     static_cast<GLushort>(v + 2),
                                     static_cast<GLushort>(v + 3),
                                     static_cast<GLushort>(v + 2),
                                     static_cast<GLushort>(v + 1)};
        std::copy(pattern, pattern + 6, &indices[i * 6]);
    }
    GLuint buffers[2];
    glGenBuffers(2, buffers);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size() * sizeof(GLushort), indices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    CCGLProgram* program = CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor);
    int frameNumber = 0;
    auto frame = [&] {
        ++frameNumber;
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        for (int i = 0; i < kSprites; ++i) {
            const CCPoint p = placeOf(i, frameNumber);
            const float x0 = p.x - kCell / 2, y0 = p.y - kCell / 2, x1 = x0 + kCell, y1 = y0 + kCell;
            quads[i].tl.vertices = vertex3(x0, y1, 0);
            quads[i].bl.vertices = vertex3(x0, y0, 0);
            quads[i].tr.vertices = vertex3(x1, y1, 0);
            quads[i].br.vertices = vertex3(x1, y0, 0);
        }
        program->use();
        program->setUniformsForBuiltins();
        ccGLBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        ccGLBindTexture2D(scene.texture()->getName());
        ccGLEnableVertexAttribs(kCCVertexAttribFlag_PosColorTex);
        glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
        glBufferData(GL_ARRAY_BUFFER, quads.size() * sizeof(ccV3F_C4B_T2F_Quad), quads.data(), GL_DYNAMIC_DRAW);
        const GLsizei stride = sizeof(ccV3F_C4B_T2F);
        glVertexAttribPointer(kCCVertexAttrib_Position, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
        glVertexAttribPointer(kCCVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<void*>(offsetof(ccV3F_C4B_T2F, colors)));
        glVertexAttribPointer(kCCVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(ccV3F_C4B_T2F, texCoords)));
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
        glDrawElements(GL_TRIANGLES, kSprites * 6, GL_UNSIGNED_SHORT, nullptr);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        CCEGLView::sharedOpenGLView()->swapBuffers();
    };
    frame();
    glFinish();
    for (auto _ : state) frame();
    glFinish();
    state.SetItemsProcessed(state.iterations() * kSprites);
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    glDeleteBuffers(2, buffers);
}

void PrintSummary(const rzbench::CRatioReporter& r) {
    const std::string strArg = "/" + std::to_string(g_nSprites) + "/real_time";
    r.TimeRatio("Sprites_BatchNodeMoving" + strArg, "Sprites_Reference_RawQuads" + strArg, "(aim <= 1.0)");
    r.TimeRatio("Sprites_SelfRenderedMoving" + strArg, "Sprites_Reference_RawQuads" + strArg, "(no batch node)");
}

// Seconds per frame of the batch node with nSprites sprites, over frames after a warm-up.
double secondsPerFrame(int nSprites) {
    SpriteScene scene(Mode::Batched, nSprites);
    if (!scene.ok() || !scene.complete()) return 1.0;
    for (int i = 0; i < 3; ++i) scene.frame();
    scene.finish();
    const int kFrames = 30;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kFrames; ++i) scene.frame();
    scene.finish();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kFrames;
}

// The largest count (to 250 sprites) whose frames take at most 1/60 s; a batch node
// holds at most 16,383 sprites (16-bit vertex indices).
int spritesHoldingSixtyFps() {
    int nLow = 0, nHigh = 16500;  // nLow holds, nHigh does not
    while (nHigh - nLow > 250) {
        const int nMid = (nLow + nHigh) / 2 / 250 * 250;
        if (nMid <= nLow) break;
        if (secondsPerFrame(nMid) <= 1.0 / 60) nLow = nMid;
        else nHigh = nMid;
    }
    return nLow;
}

}  // namespace

int main(int argc, char** argv) {
    // A first argument that is a number is the sprite count; --no_fps_search skips the search.
    bool bSearch = true;
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (i == 1 && argv[i][0] >= '0' && argv[i][0] <= '9') {
            g_nSprites = std::max(1, std::atoi(argv[i]));
        } else if (std::strcmp(argv[i], "--no_fps_search") == 0) {
            bSearch = false;
        } else {
            args.push_back(argv[i]);
        }
    }
    benchmark::RegisterBenchmark("Sprites_BatchNodeMoving", Sprites_BatchNodeMoving)
        ->Arg(g_nSprites)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("Sprites_Reference_RawQuads", Sprites_Reference_RawQuads)
        ->Arg(g_nSprites)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("Sprites_SelfRenderedMoving", Sprites_SelfRenderedMoving)
        ->Arg(g_nSprites)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    // A frame of 10,000 sprites takes a tenth of a second, nearly all of it the driver's
    // rasterising (the same for every side): half a second made five frames a side, and
    // one frame slowed by a neighbour on the core moved a side's time by several percent.
    // Each side runs three times for a second, the runs of all sides shuffled, and the
    // fastest run of each is compared.
    int nArgs = static_cast<int>(args.size());
    const int rc = rzbench::RunWithRatios(nArgs, args.data(), PrintSummary,
                                          {"--benchmark_repetitions=3", "--benchmark_min_time=1",
                                           "--benchmark_enable_random_interleaving=true"});
    if (rc == 0 && bSearch) {
        std::printf("sprites in one batch node holding 60 fps: %d (aim >= 7500)\n", spritesHoldingSixtyFps());
    }
    CCPoolManager::purgePoolManager();
    return rc;
}
