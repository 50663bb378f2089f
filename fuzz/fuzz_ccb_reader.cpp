// Fuzzes the scene-file reader: document bytes in, a node tree or NULL out. Records of
// the classes "Node" and "Layer" make plain nodes; any other class, property or bad
// read ends the reading.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "base/CCAutoreleasePool.h"
#include "ccb/CCBAnimationManager.h"
#include "ccb/CCBReader.h"
#include "ccb/CCNodeLoader.h"
#include "ccb/CCNodeLoaderLibrary.h"
#include "nodes/CCNode.h"
#include "support/CCFileUtils.h"

namespace {
// Sheets and sprites that documents name are looked up here: no file exists, so the
// fuzzed names never reach the file system.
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

unsigned countNodes(e2d::CCNode* node) {
    unsigned n = 1;
    e2d::CCArray* children = node->getChildren();
    for (unsigned i = 0; children && i < children->count(); ++i) {
        n += countNodes(static_cast<e2d::CCNode*>(children->objectAtIndex(i)));
    }
    return n;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Failed readings are logged on standard output; keep the run quiet.
    std::freopen("/dev/null", "w", stdout);
    static NoFiles noFiles;
    e2d::CCFileUtils::sharedFileUtils()->setDelegate(&noFiles);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    e2d::CCPoolManager::sharedPoolManager()->push();
    auto* bytes = new e2d::extension::CCData(data, size);
    auto* reader = new e2d::extension::CCBReader(library());
    e2d::CCNode* root = reader->readNodeGraphFromData(bytes, nullptr, e2d::CCSize(320, 480));
    if (root) {
        // A tree read from the bytes is whole: every node took at least one byte.
        if (countNodes(root) > size) std::abort();
        if (root->getUserObject() != reader->getAnimationManager()) std::abort();
    }
    reader->release();
    bytes->release();
    e2d::CCPoolManager::sharedPoolManager()->pop();
    return 0;
}
