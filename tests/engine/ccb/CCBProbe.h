// Test helpers for scene files: a loader whose property block is read by a test
// function, a pool scope, and reading writer bytes through a reader.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/CCAutoreleasePool.h"
#include "ccb/CCBReader.h"
#include "ccb/CCNodeLoader.h"
#include "ccb/CCNodeLoaderLibrary.h"
#include "nodes/CCNode.h"

namespace rztest {

// Drains what a test autoreleased.
struct PoolScope {
    PoolScope() { e2d::CCPoolManager::sharedPoolManager()->push(); }
    ~PoolScope() { e2d::CCPoolManager::sharedPoolManager()->pop(); }
};

// A loader that makes nodes with make() (a plain node by default) and hands the
// property block to parse() (two zero counts are read by default).
class ProbeLoader : public e2d::extension::CCNodeLoader {
public:
    std::function<e2d::CCNode*()> make;
    std::function<void(e2d::CCNode*, e2d::CCNode*, e2d::extension::CCBReader*)> parse;
    int nTag = 0;

    static ProbeLoader* create(int tag = 0) {
        ProbeLoader* l = new ProbeLoader();
        l->nTag = tag;
        l->autorelease();
        return l;
    }
    e2d::CCDictionary* customProperties() { return m_pCustomProperties; }

    void parseProperties(e2d::CCNode* node, e2d::CCNode* parent, e2d::extension::CCBReader* reader) override {
        if (parse) return parse(node, parent, reader);
        CCNodeLoader::parseProperties(node, parent, reader);
    }

protected:
    e2d::CCNode* createCCNode(e2d::CCNode*, e2d::extension::CCBReader*) override {
        e2d::CCNode* node = make ? make() : e2d::CCNode::create();
        if (node && nTag) node->setTag(nTag);
        return node;
    }
};

inline e2d::extension::CCData* dataOf(const std::vector<uint8_t>& bytes) {
    e2d::extension::CCData* data = new e2d::extension::CCData(bytes.data(), bytes.size());
    data->autorelease();
    return data;
}

// A reader over the library (autoreleased).
inline e2d::extension::CCBReader* readerWith(e2d::extension::CCNodeLoaderLibrary* lib) {
    e2d::extension::CCBReader* reader = new e2d::extension::CCBReader(lib);
    reader->autorelease();
    return reader;
}

inline e2d::CCNode* readBytes(e2d::extension::CCBReader* reader, const std::vector<uint8_t>& bytes,
                              e2d::CCObject* owner = nullptr) {
    return reader->readNodeGraphFromData(dataOf(bytes), owner, e2d::CCSize(320, 480));
}

}  // namespace rztest
