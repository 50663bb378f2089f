// CCTMXTiledMap: building the layer nodes of a map and looking things up by name.
#include "tilemaps/CCTMXTiledMap.h"

#include <algorithm>
#include <cstring>

#include "platform/CCCommon.h"

namespace e2d {

// Sizes stay zero and the three containers stay null until buildWithMapInfo fills them, so every
// look-up checks for null before use.
CCTMXTiledMap::CCTMXTiledMap()
    : m_tMapSize(CCSizeZero),
      m_tTileSize(CCSizeZero),
      m_nMapOrientation(CCTMXOrientationOrtho),
      m_pObjectGroups(nullptr),
      m_pProperties(nullptr),
      m_pTileProperties(nullptr) {}

// The release macros accept null, so a map whose init failed before buildWithMapInfo can still be
// deleted.
CCTMXTiledMap::~CCTMXTiledMap() {
    CC_SAFE_RELEASE(m_pProperties);
    CC_SAFE_RELEASE(m_pObjectGroups);
    CC_SAFE_RELEASE(m_pTileProperties);
}

// On failure the map is deleted directly instead of released, because it was never autoreleased;
// the caller then gets null.
CCTMXTiledMap* CCTMXTiledMap::create(const char* tmxFile) {
    CCTMXTiledMap* map = new CCTMXTiledMap();
    if (map->initWithTMXFile(tmxFile)) {
        map->autorelease();
        return map;
    }
    delete map;
    return nullptr;
}

CCTMXTiledMap* CCTMXTiledMap::createWithXML(const char* tmxString, const char* resourcePath) {
    CCTMXTiledMap* map = new CCTMXTiledMap();
    if (map->initWithXML(tmxString, resourcePath)) {
        map->autorelease();
        return map;
    }
    delete map;
    return nullptr;
}

// The content size is reset first because buildWithMapInfo only grows it, taking the maximum of
// the current size and each added layer's size.
bool CCTMXTiledMap::initWithTMXFile(const char* tmxFile) {
    setContentSize(CCSizeZero);
    CCTMXMapInfo* mapInfo = CCTMXMapInfo::formatWithTMXFile(tmxFile);
    // The map description is autoreleased, so the map keeps only the containers it retains through
    // the setters below.
    if (mapInfo == nullptr) return false;
    buildWithMapInfo(mapInfo);
    return true;
}

bool CCTMXTiledMap::initWithXML(const char* tmxString, const char* resourcePath) {
    setContentSize(CCSizeZero);
    CCTMXMapInfo* mapInfo = CCTMXMapInfo::formatWithXML(tmxString, resourcePath);
    if (mapInfo == nullptr) return false;
    buildWithMapInfo(mapInfo);
    return true;
}

// Retaining before releasing means that passing the array already held does not free it on the
// way.
void CCTMXTiledMap::setObjectGroups(CCArray* groups) {
    CC_SAFE_RETAIN(groups);
    CC_SAFE_RELEASE(m_pObjectGroups);
    m_pObjectGroups = groups;
}

void CCTMXTiledMap::setProperties(CCDictionary* properties) {
    CC_SAFE_RETAIN(properties);
    CC_SAFE_RELEASE(m_pProperties);
    m_pProperties = properties;
}

// ===== building =====

void CCTMXTiledMap::buildWithMapInfo(CCTMXMapInfo* mapInfo) {
    m_tMapSize = mapInfo->getMapSize();
    m_tTileSize = mapInfo->getTileSize();
    m_nMapOrientation = mapInfo->getOrientation();
    setObjectGroups(mapInfo->getObjectGroups());
    setProperties(mapInfo->getProperties());
    // Tile properties use the same retain-then-release order inline, since this class has no
    // setter for them.
    CC_SAFE_RETAIN(mapInfo->getTileProperties());
    CC_SAFE_RELEASE(m_pTileProperties);
    m_pTileProperties = mapInfo->getTileProperties();

    CCArray* layers = mapInfo->getLayers();
    // index counts only the layers actually added, and serves as both z-order and tag. For layers
    // A (hidden), B and C, B gets 0 and C gets 1.
    int index = 0;
    for (unsigned int i = 0; layers != nullptr && i < layers->count(); ++i) {
        CCTMXLayerInfo* layerInfo = dynamic_cast<CCTMXLayerInfo*>(layers->objectAtIndex(i));
        if (layerInfo == nullptr || !layerInfo->m_bVisible) continue;
        CCTMXLayer* layer = makeLayer(layerInfo, mapInfo);
        if (layer == nullptr) continue;
        CCNode::addChild(layer, index, index);
        // For layers of 320x240 and 640x160 the map ends up 640x240.
        const CCSize& child = layer->getContentSize();
        const CCSize& mine = getContentSize();
        setContentSize(CCSize(std::max(mine.width, child.width), std::max(mine.height, child.height)));
        ++index;
    }
}

// Null (after a log line) when no tile set matches the layer's tiles, or when the layer cannot be
// created or set up; buildWithMapInfo then skips the layer.
CCTMXLayer* CCTMXTiledMap::makeLayer(CCTMXLayerInfo* layerInfo, CCTMXMapInfo* mapInfo) {
    CCTMXTilesetInfo* tileset = tilesetForLayer(layerInfo, mapInfo);
    if (tileset == nullptr) {
        CCLog("TMX: layer %s has no tiles of any tile set; skipped", layerInfo->m_sName.c_str());
        return nullptr;
    }
    CCTMXLayer* layer = CCTMXLayer::create(tileset, layerInfo, mapInfo);
    if (layer == nullptr || !layer->setupTiles()) {
        CCLog("TMX: layer %s cannot be drawn from tile set %s; skipped", layerInfo->m_sName.c_str(),
              tileset->m_sName.c_str());
        return nullptr;
    }
    return layer;
}

// A layer whose tile data was never decoded has null tiles, so it gets no tile set here. Sizes are
// clamped to 0..65535 before cells are read row by row.
CCTMXTilesetInfo* CCTMXTiledMap::tilesetForLayer(CCTMXLayerInfo* layerInfo, CCTMXMapInfo* mapInfo) {
    CCArray* tilesets = mapInfo->getTilesets();
    if (layerInfo->m_pTiles == nullptr || tilesets == nullptr) return nullptr;
    const unsigned width = static_cast<unsigned>(std::max(0.0f, std::min(layerInfo->m_tLayerSize.width, 65535.0f)));
    const unsigned height = static_cast<unsigned>(std::max(0.0f, std::min(layerInfo->m_tLayerSize.height, 65535.0f)));
    // Tile sets are scanned from last to first. The first one whose first GID is at or below any
    // non-empty cell's GID (flip bits removed) wins. With first GIDs 1 and 101 and cells 5 and
    // 120, the set at 101 is returned.
    for (unsigned int i = tilesets->count(); i-- > 0;) {
        CCTMXTilesetInfo* tileset = dynamic_cast<CCTMXTilesetInfo*>(tilesets->objectAtIndex(i));
        if (tileset == nullptr) continue;
        for (unsigned y = 0; y < height; ++y) {
            for (unsigned x = 0; x < width; ++x) {
                const uint32_t gid = layerInfo->m_pTiles[x + y * width];
                // GID 0 is an empty cell and never selects a tile set.
                if (gid != 0 && (gid & kCCFlippedMask) >= tileset->m_uFirstGid) return tileset;
            }
        }
    }
    return nullptr;
}

// ===== look-ups =====

CCTMXLayer* CCTMXTiledMap::layerNamed(const char* layerName) {
    if (layerName == nullptr || m_pChildren == nullptr) return nullptr;
    for (unsigned int i = 0; i < m_pChildren->count(); ++i) {
        // The cast skips children that are not layers; the first match in child order wins.
        CCTMXLayer* layer = dynamic_cast<CCTMXLayer*>(m_pChildren->objectAtIndex(i));
        if (layer != nullptr && std::strcmp(layer->getLayerName(), layerName) == 0) return layer;
    }
    return nullptr;
}

CCTMXObjectGroup* CCTMXTiledMap::objectGroupNamed(const char* groupName) {
    if (groupName == nullptr || m_pObjectGroups == nullptr) return nullptr;
    for (unsigned int i = 0; i < m_pObjectGroups->count(); ++i) {
        CCTMXObjectGroup* group = dynamic_cast<CCTMXObjectGroup*>(m_pObjectGroups->objectAtIndex(i));
        if (group != nullptr && std::strcmp(group->getGroupName(), groupName) == 0) return group;
    }
    return nullptr;
}

CCString* CCTMXTiledMap::propertyNamed(const char* propertyName) {
    if (propertyName == nullptr || m_pProperties == nullptr) return nullptr;
    // A value stored under that name that is not a string also gives null.
    return dynamic_cast<CCString*>(m_pProperties->objectForKey(std::string(propertyName)));
}

CCDictionary* CCTMXTiledMap::propertiesForGID(int gid) {
    if (m_pTileProperties == nullptr) return nullptr;
    // The key is used as given, so a GID that still carries flip bits finds nothing: startTile
    // stores keys without them.
    return dynamic_cast<CCDictionary*>(m_pTileProperties->objectForKey(gid));
}

}  // namespace e2d
