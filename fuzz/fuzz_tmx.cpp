// Fuzzes the TMX map description reader: document bytes in, layers, tile sets,
// object groups and properties out. External tile sets are served from one
// fixed document so that the fuzzer also reaches them; every decoded layer is
// read cell by cell, and every tile set cuts rectangles from a made-up image.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/CCAutoreleasePool.h"
#include "support/CCFileUtils.h"
#include "tilemaps/CCTMXObjectGroup.h"
#include "tilemaps/CCTMXXMLParser.h"

namespace {

// Every name is the same external tile set document, which names itself again.
class TilesetFiles : public e2d::CCFileUtilsDelegate {
public:
    const char* fullPathForFilename(const char* name) override { return name ? name : ""; }
    bool isFileExist(const char*) override { return true; }
    unsigned char* getFileData(const char*, const char*, unsigned long* size) override {
        static const char kTileset[] =
            "<tileset firstgid=\"3\" name=\"ext\" tilewidth=\"8\" tileheight=\"8\" spacing=\"1\">"
            "<image source=\"t.png\"/><tile id=\"1\"><properties><property name=\"p\" value=\"v\"/>"
            "</properties></tile><tileset source=\"again.tsx\"/></tileset>";
        unsigned char* data = new unsigned char[sizeof kTileset - 1];
        std::memcpy(data, kTileset, sizeof kTileset - 1);
        *size = sizeof kTileset - 1;
        return data;
    }
};

TilesetFiles s_files;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Refused layers are logged on standard output; keep the run quiet.
    std::freopen("/dev/null", "w", stdout);
    e2d::CCFileUtils::sharedFileUtils()->setDelegate(&s_files);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    e2d::CCTMXMapInfo* info = e2d::CCTMXMapInfo::formatWithXML(text.c_str(), "maps");
    if (info == nullptr) {
        if (!text.empty() && text[0] != '\0') std::abort();
        return 0;
    }
    uint32_t sum = 0;
    for (unsigned i = 0; i < info->getLayers()->count(); ++i) {
        e2d::CCTMXLayerInfo* layer = static_cast<e2d::CCTMXLayerInfo*>(info->getLayers()->objectAtIndex(i));
        if (layer->m_pTiles == nullptr) continue;
        const unsigned long cells = e2d::ccTMXCellCount(layer->m_tLayerSize);
        if (cells == 0) std::abort();
        for (unsigned long c = 0; c < cells; ++c) sum += layer->m_pTiles[c];
    }
    for (unsigned i = 0; i < info->getTilesets()->count(); ++i) {
        e2d::CCTMXTilesetInfo* set = static_cast<e2d::CCTMXTilesetInfo*>(info->getTilesets()->objectAtIndex(i));
        set->m_tImageSize = e2d::CCSize(64, 64);
        const e2d::CCRect r = set->rectForGID(set->m_uFirstGid + sum % 7);
        if (set->columns() > 0 && r.size.width != set->m_tTileSize.width) std::abort();
    }
    for (unsigned i = 0; i < info->getObjectGroups()->count(); ++i) {
        e2d::CCTMXObjectGroup* group = static_cast<e2d::CCTMXObjectGroup*>(info->getObjectGroups()->objectAtIndex(i));
        (void)group->objectNamed("");
        (void)group->propertyNamed("name");
    }
    e2d::CCPoolManager::sharedPoolManager()->pop();
    return 0;
}
