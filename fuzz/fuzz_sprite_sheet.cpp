// Fuzzes the sprite-sheet reader: property-list bytes (XML or binary) in, sprite
// frames out through the sprite-frame cache, then the frames removed again.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "base/CCAutoreleasePool.h"
#include "base/CCDictionary.h"
#include "sprites/CCSpriteFrame.h"
#include "sprites/CCSpriteFrameCache.h"
#include "support/CCPlistReader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Skipped frames are logged on standard output; keep the run quiet.
    std::freopen("/dev/null", "w", stdout);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    e2d::CCPlistNode root;
    if (!e2d::CCPlistReader::parse(reinterpret_cast<const char*>(data), size, root, "fuzz") ||
        root.eKind != e2d::CCPlistNode::kDict) {
        return 0;
    }
    e2d::CCDictionary* dict = e2d::CCPlistReader::toDictionary(root);
    e2d::CCSpriteFrameCache* cache = new e2d::CCSpriteFrameCache();
    const unsigned added = cache->addSpriteFramesWithDictionary(dict, nullptr);
    if (added != cache->getFrameCount()) std::abort();
    e2d::CCDictElement* element = nullptr;
    CCDICT_FOREACH(dict, element) {
        // Every frame the reader made has usable geometry.
        if (e2d::CCSpriteFrame* frame = cache->spriteFrameByName(element->getStrKey())) {
            const e2d::CCRect& r = frame->getRectInPixels();
            if (!std::isfinite(r.size.width) || r.size.width < 0 || r.size.height < 0) std::abort();
        }
    }
    cache->removeSpriteFramesFromDictionary(dict);
    cache->release();
    dict->release();
    // Lookups of missing keys answer autoreleased empty strings: drain them as a frame would.
    e2d::CCPoolManager::sharedPoolManager()->pop();
    return 0;
}
