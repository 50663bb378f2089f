// Nine-slice sprites on the offscreen EGL view: 500 of them resized every frame
// (their parts laid out again and drawn by the director's main loop) against 500
// batch nodes of nine plain sprites over the same texture, scaled and placed by
// hand to the same rectangles, drawn by the same loop.
#include <vector>

#include "OffscreenDirector.h"
#include "RatioReporter.h"
#include "base/CCAutoreleasePool.h"
#include "gui/CCScale9Sprite.h"
#include "nodes/CCScene.h"
#include "sprites/CCSprite.h"
#include "sprites/CCSpriteBatchNode.h"
#include "sprites/CCSpriteFrame.h"
#include "textures/CCTexture2D.h"

using namespace e2d;
using namespace e2d::extension;

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 960;
constexpr int kCount = 500;
constexpr float kImage = 30;  // the image is 30 x 30 with borders of 10
constexpr float kBorder = 10;

// The size of sprite i in frame t: between 24 x 24 and 100 x 60.
CCSize sizeOf(int i, int t) {
    // Width is 24 + (i * 7 + t) % 77, from 24 to 100, and height is 24 + (i * 3 + t) % 37, from 24
    // to 60. For i = 1 and t = 1 that gives 32 x 28. Changing t changes every size each frame.
    return CCSize(24.0f + static_cast<float>((i * 7 + t) % 77), 24.0f + static_cast<float>((i * 3 + t) % 37));
}

CCPoint placeOf(int i) {
    // x lies in 0..539 and y in 0..899, so even a 100 x 60 sprite stays inside the 640 x 960
    // frame. For i = 1 the sprite is placed at (37, 91).
    return CCPoint(static_cast<float>((i * 37) % (kWidth - 100)), static_cast<float>((i * 91) % (kHeight - 60)));
}

CCTexture2D* makeTexture() {
    std::vector<unsigned char> rgba(30 * 30 * 4);
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 30; ++x) {
            unsigned char* p = &rgba[(y * 30 + x) * 4];
            // A 10-pixel band around the edge gets one colour and the 10 x 10 centre another.
            // Alpha is always 255.
            const bool edge = x < 10 || x >= 20 || y < 10 || y >= 20;
            p[0] = edge ? 40 : 200;
            p[1] = edge ? 90 : 200;
            p[2] = edge ? 200 : 220;
            p[3] = 255;
        }
    }
    // The texture is made with new, so the caller holds a reference and releases it when the
    // benchmark ends.
    CCTexture2D* texture = new CCTexture2D();
    texture->initWithData(rgba.data(), kCCTexture2DPixelFormat_RGBA8888, 30, 30, CCSize(30, 30));
    return texture;
}

// The reference: nine plain sprites in a batch node, laid out by hand.
struct HandNineSlice {
    HandNineSlice(CCTexture2D* texture, CCNode* parent, CCPoint at) {
        // The batch is given room for exactly nine parts.
        batch = CCSpriteBatchNode::createWithTexture(texture, 9);
        batch->setPosition(at);
        parent->addChild(batch);
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 3; ++col) {
                // Part (row, col) covers the 10 x 10 cell at (col * 10, row * 10) of the texture.
                CCSprite* part = CCSprite::createWithTexture(texture, CCRect(col * kBorder, row * kBorder, kBorder,
                                                                             kBorder));
                // A zero anchor makes each position the part's bottom-left corner.
                part->setAnchorPoint(CCPointZero);
                batch->addChild(part);
                parts[row][col] = part;  // row 0 is the image's top
            }
        }
    }
    void resize(const CCSize& size) {
        // The middle column and row are stretched to fill everything but the two borders. A width
        // of 100 gives sx = 8, so the middle spans 10..90. The smallest width, 24, gives sx = 0.4.
        const float sx = (size.width - 2 * kBorder) / kBorder;
        const float sy = (size.height - 2 * kBorder) / kBorder;
        const float xs[3] = {0, kBorder, size.width - kBorder};
        // Row 0 holds the image's top, so it is placed highest, at height - 10. With height 60 the
        // rows sit at 50, 10 and 0, and sy = 4.
        const float ys[3] = {size.height - kBorder, kBorder, 0};
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 3; ++col) {
                CCSprite* part = parts[row][col];
                part->setPosition(CCPoint(xs[col], ys[row]));
                // Corners keep scale 1. Only the middle column scales in x and only the middle row
                // in y.
                part->setScaleX(col == 1 ? sx : 1.0f);
                part->setScaleY(row == 1 ? sy : 1.0f);
            }
        }
    }
    CCSpriteBatchNode* batch;
    CCSprite* parts[3][3];
};

void NineSlice_Resized500(benchmark::State& state) {
    rzbench::COffscreenDirector director(kWidth, kHeight);
    if (!director.ok()) return state.SkipWithError("no EGL context");
    CCTexture2D* texture = makeTexture();
    // The frame covers the whole 30 x 30 image. The cap insets below mark the 10 x 10 centre at
    // (10, 10) as the part that stretches.
    CCSpriteFrame* frame = CCSpriteFrame::createWithTexture(texture, CCRect(0, 0, kImage, kImage));
    CCScene* scene = CCScene::create();
    std::vector<CCScale9Sprite*> sprites;
    for (int i = 0; i < kCount; ++i) {
        CCScale9Sprite* sprite =
            CCScale9Sprite::createWithSpriteFrame(frame, CCRect(kBorder, kBorder, kImage - 2 * kBorder, kImage - 2 * kBorder));
        sprite->setAnchorPoint(CCPointZero);
        sprite->setPosition(placeOf(i));
        scene->addChild(sprite);
        sprites.push_back(sprite);
    }
    CCDirector::sharedDirector()->runWithScene(scene);
    int t = 0;
    for (auto _ : state) {
        ++t;
        // Every sprite gets a new size each frame, so each one lays its parts out again before the
        // director draws.
        for (int i = 0; i < kCount; ++i) sprites[i]->setContentSize(sizeOf(i, t));
        director.frame();
    }
    director.finish();
    // Items processed counts sprites per frame. This benchmark and its reference are registered
    // without UseRealTime, so the times compared are CPU time.
    state.SetItemsProcessed(state.iterations() * kCount);
    texture->release();
}

void NineSlice_Reference_HandLaidBatches500(benchmark::State& state) {
    rzbench::COffscreenDirector director(kWidth, kHeight);
    if (!director.ok()) return state.SkipWithError("no EGL context");
    CCTexture2D* texture = makeTexture();
    CCScene* scene = CCScene::create();
    std::vector<HandNineSlice> sprites;
    // With the reserve in place, emplace_back never reallocates while the 500 batches are built.
    sprites.reserve(kCount);
    for (int i = 0; i < kCount; ++i) sprites.emplace_back(texture, scene, placeOf(i));
    CCDirector::sharedDirector()->runWithScene(scene);
    int t = 0;
    for (auto _ : state) {
        ++t;
        // The reference applies the same sizeOf sizes as the engine side, placed by hand.
        for (int i = 0; i < kCount; ++i) sprites[i].resize(sizeOf(i, t));
        director.frame();
    }
    director.finish();
    state.SetItemsProcessed(state.iterations() * kCount);
    texture->release();
}

void PrintSummary(const rzbench::CRatioReporter& r) {
    // The names have no /real_time suffix because these two benchmarks do not use real time.
    r.TimeRatio("NineSlice_Resized500", "NineSlice_Reference_HandLaidBatches500", "(aim <= 1.3)");
}

}  // namespace

BENCHMARK(NineSlice_Resized500)->Unit(benchmark::kMillisecond);
BENCHMARK(NineSlice_Reference_HandLaidBatches500)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    const int rc = rzbench::RunWithRatios(argc, argv, PrintSummary);
    CCPoolManager::purgePoolManager();
    return rc;
}
