// Fuzzes the playing of scene-file timelines: the first byte picks the tween, the rest
// is a document; every timeline it holds is started in turn on the read tree and the
// scheduler stepped through it. Records of "Node" and "Layer" make plain nodes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "base/CCAutoreleasePool.h"
#include "ccb/CCBAnimationManager.h"
#include "ccb/CCBReader.h"
#include "ccb/CCBSequence.h"
#include "ccb/CCNodeLoader.h"
#include "ccb/CCNodeLoaderLibrary.h"
#include "director/CCDirector.h"
#include "director/CCScheduler.h"
#include "nodes/CCNode.h"
#include "support/CCFileUtils.h"

namespace {
// Sheets, sprites and sounds that documents name are looked up here: no file exists,
// so the fuzzed names never reach the file system.
struct NoFiles : e2d::CCFileUtilsDelegate {
    const char* fullPathForFilename(const char* pszFileName) override { return pszFileName; }
    bool isFileExist(const char*) override { return false; }
    unsigned char* getFileData(const char*, const char*, unsigned long* pSize) override {
        if (pSize) *pSize = 0;
        return nullptr;
    }
};

e2d::extension::CCNodeLoaderLibrary* library() {
    static e2d::extension::CCNodeLoaderLibrary* lib = [] {
        auto* l = new e2d::extension::CCNodeLoaderLibrary();
        auto* loader = new e2d::extension::CCNodeLoader();
        l->registerCCNodeLoader("Node", loader);
        l->registerCCNodeLoader("Layer", loader);
        loader->release();
        return l;
    }();
    return lib;
}

// Enough frames to pass every keyframe of a short timeline, a few of them irregular.
void stepFrames(e2d::CCScheduler* scheduler) {
    static const float kSteps[] = {0, 0.1f, 0.25f, 0.0001f, 0.5f, 1.0f, 0.1f, 2.0f};
    for (float dt : kSteps) scheduler->update(dt);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Logged lines go to standard output; keep the run quiet. Sound keyframes reach
    // the audio stack: OpenAL's null output.
    std::freopen("/dev/null", "w", stdout);
    setenv("ALSOFT_DRIVERS", "null", 1);
    static NoFiles noFiles;
    e2d::CCFileUtils::sharedFileUtils()->setDelegate(&noFiles);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const float tween = float(data[0] % 4) * 0.25f;
    e2d::CCScheduler* scheduler = e2d::CCDirector::sharedDirector()->getScheduler();
    e2d::CCPoolManager::sharedPoolManager()->push();
    auto* bytes = new e2d::extension::CCData(data + 1, size - 1);
    auto* reader = new e2d::extension::CCBReader(library());
    e2d::CCNode* root = reader->readNodeGraphFromData(bytes, nullptr, e2d::CCSize(320, 480));
    if (root) {
        root->retain();
        root->onEnter();
        stepFrames(scheduler);  // the auto-play timeline, if any
        e2d::extension::CCBAnimationManager* manager = reader->getAnimationManager();
        e2d::CCArray* sequences = manager->getSequences();
        for (unsigned i = 0; i < sequences->count() && i < 8; ++i) {
            auto* seq = static_cast<e2d::extension::CCBSequence*>(sequences->objectAtIndex(i));
            manager->runAnimations(seq->getSequenceId(), tween);
            stepFrames(scheduler);
        }
        root->onExit();
        root->cleanup();  // the action manager lets go of the nodes
        root->release();
    }
    reader->release();
    bytes->release();
    e2d::CCPoolManager::sharedPoolManager()->pop();
    return 0;
}
