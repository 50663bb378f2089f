// Scene files: reading a generated ".ccbi" of 1,000 sheet sprites, each with a
// position, a frame, a colour and a three-keyframe timeline of position and colour
// that the document plays automatically, against building the same tree with direct
// calls running the same timeline as move and tint actions; and the reading without
// playing against the tree alone.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "OffscreenDirector.h"
#include "RatioReporter.h"
#include "actions/CCActionAppearance.h"
#include "actions/CCActionComposite.h"
#include "actions/CCActionMove.h"
#include "base/CCAutoreleasePool.h"
#include "ccb/CCBReader.h"
#include "ccb/CCBSampleDocuments.h"
#include "ccb/CCNodeLoaderLibrary.h"
#include "director/CCDirector.h"
#include "nodes/CCNode.h"
#include "sprites/CCSprite.h"
#include "sprites/CCSpriteFrame.h"
#include "sprites/CCSpriteFrameCache.h"
#include "support/CCImage.h"

using namespace e2d;
using namespace e2d::extension;

namespace {

constexpr int kSprites = 1000;
constexpr int kFrames = 16;  // cells of the 128 x 128 sheet

std::string frameName(int i) { return "f" + std::to_string(i % kFrames); }

// The sheet on disk (a PNG and its plist), loaded into the frame cache once.
class Sheet {
public:
    Sheet() {
        char tmpl[] = "/tmp/rz-bench-ccb-XXXXXX";
        m_dir = mkdtemp(tmpl) ? tmpl : "/tmp";
        std::vector<unsigned char> rgba(128 * 128 * 4, 255);
        CCImage image;
        image.initWithRawData(rgba.data(), int(rgba.size()), 128, 128, 8);
        image.saveToFile((m_dir + "/bench.png").c_str(), false);
        std::string frames;
        for (int c = 0; c < kFrames; ++c) {
            const std::string rect =
                "{{" + std::to_string(c % 4 * 32) + "," + std::to_string(c / 4 * 32) + "},{32,32}}";
            frames += "<key>" + frameName(c) + "</key><dict><key>frame</key><string>" + rect +
                      "</string><key>offset</key><string>{0,0}</string><key>sourceSize</key><string>{32,32}</string>"
                      "</dict>";
        }
        std::ofstream(m_dir + "/bench.plist")
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>frames</key><dict>"
            << frames
            << "</dict><key>metadata</key><dict><key>format</key><string>2</string><key>textureFileName</key>"
               "<string>bench.png</string></dict></dict></plist>\n";
        CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(plist().c_str());
    }
    ~Sheet() {
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    std::string plist() const { return m_dir + "/bench.plist"; }
    bool ok() const { return CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("f0") != nullptr; }

private:
    std::string m_dir;
};

std::vector<std::string> allFrames() {
    std::vector<std::string> names;
    for (int c = 0; c < kFrames; ++c) names.push_back(frameName(c));
    return names;
}

// Ends a built tree: its actions stop and the pool frees it.
void dropTree(CCNode* root) {
    root->cleanup();
    CCPoolManager::sharedPoolManager()->pop();
}

// Reads the document; with bPlay its timeline starts as it is read.
void readSheet(benchmark::State& state, bool bPlay) {
    rzbench::COffscreenDirector director(640, 960);
    Sheet sheet;
    if (!director.ok() || !sheet.ok()) return state.SkipWithError("no GL view or sheet");
    const rztest::CCBBytes bytes =
        rztest::spriteSheetDocument("CCNode", "CCSprite", kSprites, sheet.plist(), allFrames(), bPlay);
    // The stock loaders: plain nodes and sprites.
    CCNodeLoaderLibrary* lib = CCNodeLoaderLibrary::newDefaultCCNodeLoaderLibrary();
    lib->retain();
    CCData* data = new CCData(bytes.data(), bytes.size());
    for (auto _ : state) {
        CCPoolManager::sharedPoolManager()->push();
        CCBReader* reader = new CCBReader(lib);
        CCNode* root = reader->readNodeGraphFromData(data, nullptr, CCSize(640, 960));
        reader->release();
        if (!root || root->getChildrenCount() != unsigned(kSprites)) return state.SkipWithError("not read");
        dropTree(root);
    }
    data->release();
    lib->release();
    state.SetItemsProcessed(state.iterations() * kSprites);
}

void Ccb_ReadSpriteSheetAndPlay(benchmark::State& state) { readSheet(state, true); }
void Ccb_ReadSpriteSheet(benchmark::State& state) { readSheet(state, false); }

// The same tree by direct calls; with bActions also the timeline as actions: three
// keyframes one second apart, linear, of position and colour.
void buildDirect(benchmark::State& state, bool bActions) {
    rzbench::COffscreenDirector director(640, 960);
    Sheet sheet;
    if (!director.ok() || !sheet.ok()) return state.SkipWithError("no GL view or sheet");
    CCSpriteFrameCache* cache = CCSpriteFrameCache::sharedSpriteFrameCache();
    for (auto _ : state) {
        CCPoolManager::sharedPoolManager()->push();
        CCNode* root = CCNode::create();
        for (int i = 0; i < kSprites; ++i) {
            const float x = float(i % 40 * 16), y = float(i / 40 * 16);
            CCSprite* sprite = CCSprite::createWithSpriteFrame(cache->spriteFrameByName(frameName(i).c_str()));
            sprite->setPosition(CCPoint(x, y));
            sprite->setColor(ccc3(255, GLubyte(i % 256), 0));
            root->addChild(sprite);
            if (!bActions) continue;
            sprite->runAction(CCSequence::createWithTwoActions(CCMoveTo::create(1, CCPoint(x + 8, y + 4)),
                                                               CCMoveTo::create(1, CCPoint(x + 16, y + 8))));
            sprite->runAction(CCSequence::createWithTwoActions(CCTintTo::create(1, 155, GLubyte(i % 256), 100),
                                                               CCTintTo::create(1, 55, GLubyte(i % 256), 200)));
        }
        dropTree(root);
    }
    state.SetItemsProcessed(state.iterations() * kSprites);
}

void Ccb_Reference_DirectTree(benchmark::State& state) { buildDirect(state, false); }
void Ccb_Reference_DirectTreeAndActions(benchmark::State& state) { buildDirect(state, true); }

void PrintSummary(const rzbench::CRatioReporter& r) {
    r.TimeRatio("Ccb_ReadSpriteSheetAndPlay", "Ccb_Reference_DirectTreeAndActions", "(aim <= 1.5)");
    r.TimeRatio("Ccb_ReadSpriteSheet", "Ccb_Reference_DirectTree", "(read and stored, not played)");
}

}  // namespace

BENCHMARK(Ccb_ReadSpriteSheetAndPlay)->Unit(benchmark::kMillisecond);
BENCHMARK(Ccb_ReadSpriteSheet)->Unit(benchmark::kMillisecond);
BENCHMARK(Ccb_Reference_DirectTreeAndActions)->Unit(benchmark::kMillisecond);
BENCHMARK(Ccb_Reference_DirectTree)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    rzbench::CRatioReporter reporter(PrintSummary);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
