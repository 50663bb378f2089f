// CCTMXLayer: building, placing and editing the quads of one TMX layer.
#include "tilemaps/CCTMXLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "base/CCString.h"
#include "director/CCDirector.h"
#include "gl/CCGLProgram.h"
#include "gl/CCShaderCache.h"
#include "platform/CCCommon.h"
#include "sprites/CCSprite.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureAtlas.h"
#include "textures/CCTextureCache.h"

namespace e2d {

// ===== creation =====

CCTMXLayer::CCTMXLayer()
    : m_tLayerSize(CCSizeZero),
      m_tMapTileSize(CCSizeZero),
      m_pTiles(nullptr),
      m_uCellCount(0),
      m_pTileSet(nullptr),
      m_uLayerOrientation(CCTMXOrientationOrtho),
      m_pProperties(nullptr),
      m_cOpacity(255),
      m_uMinGID(0),
      m_uMaxGID(0),
      m_nVertexZvalue(0),
      m_bUseAutomaticVertexZ(false),
      m_pReusedTile(nullptr),
      m_fContentScaleFactor(1.0f),
      m_bTilesSetUp(false) {}

// The tiles came from malloc, so they are released with free; a null array after releaseMap is a
// no-op.
CCTMXLayer::~CCTMXLayer() {
    CC_SAFE_RELEASE(m_pTileSet);
    CC_SAFE_RELEASE(m_pReusedTile);
    CC_SAFE_RELEASE(m_pProperties);
    std::free(m_pTiles);
}

// On failure the fresh layer is deleted directly, since it was never autoreleased or handed out.
CCTMXLayer* CCTMXLayer::create(CCTMXTilesetInfo* tilesetInfo, CCTMXLayerInfo* layerInfo, CCTMXMapInfo* mapInfo) {
    CCTMXLayer* layer = new CCTMXLayer();
    if (layer->initWithLayerInfo(tilesetInfo, layerInfo, mapInfo)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool CCTMXLayer::initWithLayerInfo(CCTMXTilesetInfo* tilesetInfo, CCTMXLayerInfo* layerInfo, CCTMXMapInfo* mapInfo) {
    if (tilesetInfo == nullptr || layerInfo == nullptr || mapInfo == nullptr) return false;
    // A layer size holding no cells, or a layer with no tile data, is rejected before any texture
    // is loaded.
    const unsigned long cells = ccTMXCellCount(layerInfo->m_tLayerSize);
    if (cells == 0 || layerInfo->m_pTiles == nullptr) return false;
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(tilesetInfo->m_sSourceImage.c_str());
    if (texture == nullptr) return false;
    // A third of the cells to start with, never more than one atlas can hold.
    const unsigned int capacity = static_cast<unsigned int>(static_cast<float>(cells) * 0.35f + 1);
    // Worked example: a 30 x 20 layer has 600 cells, giving 600 * 0.35 + 1 = 211 quads to begin
    // with; setupTiles grows the atlas to the real count later.
    if (!initWithTexture(texture, std::min(capacity, CCTextureAtlas::kMaxCapacity))) return false;

    m_sLayerName = layerInfo->m_sName;
    m_tLayerSize = layerInfo->m_tLayerSize;
    m_uMinGID = layerInfo->m_uMinGID;
    m_uMaxGID = layerInfo->m_uMaxGID;
    m_cOpacity = layerInfo->m_cOpacity;
    CCDictionary* properties = layerInfo->getProperties();
    // The layer keeps its own dictionary, a copy or an empty one, so it never edits the
    // description's properties.
    setProperties(properties ? CCDictionary::createWithDictionary(properties) : CCDictionary::create());
    // Stored once here; tileRect and the content size below divide by it, while positionAt reads
    // the director's factor on every call.
    m_fContentScaleFactor = CCDirector::sharedDirector()->getContentScaleFactor();
    setTileSet(tilesetInfo);
    m_tMapTileSize = mapInfo->getTileSize();
    m_uLayerOrientation = static_cast<unsigned int>(mapInfo->getOrientation());
    // The layer edits its own copy: a description may build several layers.
    uint32_t* tiles = static_cast<uint32_t*>(std::malloc(cells * sizeof(uint32_t)));
    if (tiles == nullptr) return false;
    std::memcpy(tiles, layerInfo->m_pTiles, cells * sizeof(uint32_t));
    // Frees any array from an earlier initialisation before taking the new one.
    std::free(m_pTiles);
    m_pTiles = tiles;
    m_uCellCount = cells;

    const CCPoint offset = offsetInPixels(layerInfo->m_tOffset);
    setPosition(CCPoint(offset.x / m_fContentScaleFactor, offset.y / m_fContentScaleFactor));
    m_atlasIndexArray.clear();
    m_atlasIndexArray.reserve(cells);
    // Content size in points, e.g. 30 x 20 tiles of 32 x 32 pixels at factor 2 gives 480 x 320.
    setContentSize(CCSize(m_tLayerSize.width * m_tMapTileSize.width / m_fContentScaleFactor,
                          m_tLayerSize.height * m_tMapTileSize.height / m_fContentScaleFactor));
    // Reset here; readVertexZProperties in setupTiles may change both.
    m_bUseAutomaticVertexZ = false;
    m_nVertexZvalue = 0;
    return true;
}

// Quads already in the atlas stay drawn; only the cell data and the cell-to-quad index go, so
// cellIndex and atlasIndexForCell then find nothing.
void CCTMXLayer::releaseMap() {
    std::free(m_pTiles);
    m_pTiles = nullptr;
    m_uCellCount = 0;
    m_atlasIndexArray.clear();
    m_atlasIndexArray.shrink_to_fit();
}

// ===== fields =====

void CCTMXLayer::setTiles(uint32_t* tiles) {
    // Handing back the current array keeps it; a null array sets the count to 0, which makes every
    // coordinate lookup fail.
    if (tiles != m_pTiles) std::free(m_pTiles);
    m_pTiles = tiles;
    m_uCellCount = tiles ? ccTMXCellCount(m_tLayerSize) : 0;
}

void CCTMXLayer::setTileSet(CCTMXTilesetInfo* tileSet) {
    // Retaining before releasing keeps an object that is passed in again alive.
    CC_SAFE_RETAIN(tileSet);
    CC_SAFE_RELEASE(m_pTileSet);
    m_pTileSet = tileSet;
}

void CCTMXLayer::setProperties(CCDictionary* properties) {
    CC_SAFE_RETAIN(properties);
    CC_SAFE_RELEASE(m_pProperties);
    m_pProperties = properties;
}

CCString* CCTMXLayer::propertyNamed(const char* propertyName) {
    if (m_pProperties == nullptr || propertyName == nullptr) return nullptr;
    // Null as well when the value is not a CCString.
    return dynamic_cast<CCString*>(m_pProperties->objectForKey(std::string(propertyName)));
}

// ===== placement =====

CCPoint CCTMXLayer::offsetInPixels(const CCPoint& offset) const {
    const float tw = m_tMapTileSize.width;
    const float th = m_tMapTileSize.height;
    // Offsets are in tiles with y growing down. Ortho: (2, 1) with 32 x 32 tiles gives (64, -32).
    // Iso: (2, 1) with 64 x 32 tiles gives (32 * 1, 16 * -3) = (32, -48). Other orientations get
    // no offset.
    switch (m_uLayerOrientation) {
        case CCTMXOrientationOrtho: return CCPoint(offset.x * tw, -offset.y * th);
        case CCTMXOrientationIso: return CCPoint(tw / 2 * (offset.x - offset.y), th / 2 * (-offset.x - offset.y));
        default: return CCPointZero;
    }
}

CCPoint CCTMXLayer::positionAt(const CCPoint& pos) {
    const float lw = m_tLayerSize.width;
    const float lh = m_tLayerSize.height;
    const float tw = m_tMapTileSize.width;
    const float th = m_tMapTileSize.height;
    CCPoint ret = CCPointZero;
    switch (m_uLayerOrientation) {
        // Rows count from the top: with a 10-row layer and 32 x 32 tiles, (3, 2) gives (96, 32 *
        // 7) = (96, 224) pixels before scaling.
        case CCTMXOrientationOrtho: ret = CCPoint(pos.x * tw, th * (lh - pos.y - 1)); break;
        case CCTMXOrientationIso:
            // Iso: with a 10 x 10 layer and 64 x 32 tiles, (0, 0) gives (32 * 9, 16 * 18) = (288,
            // 288).
            ret = CCPoint(tw * 0.5f * (lw + pos.x - pos.y - 1), th * 0.5f * (2 * lh - pos.x - pos.y - 2));
            break;
        case CCTMXOrientationHex: {
            const double column = std::trunc(static_cast<double>(pos.x));
            // Hex columns overlap by a quarter: column 3 with 32-pixel tiles sits at x = 72, and
            // being odd it drops half a tile.
            const float diffY = std::fmod(column, 2.0) == 1.0 ? -th * 0.5f : 0.0f;
            ret = CCPoint(pos.x * tw * 3 * 0.25f, diffY + th * (lh - pos.y - 1));
            break;
        }
        default: break;
    }
    const float scale = CCDirector::sharedDirector()->getContentScaleFactor();
    return CCPoint(ret.x / scale, ret.y / scale);
}

// Reads "cc_vertexz": "automatic" turns on per-tile z and installs the alpha-test shader with
// "cc_alpha_func" as the threshold (0 when absent); any other value is read as one fixed z for
// every tile.
void CCTMXLayer::readVertexZProperties() {
    CCString* vertexz = propertyNamed("cc_vertexz");
    if (vertexz == nullptr) return;
    if (vertexz->compare("automatic") == 0) {
        m_bUseAutomaticVertexZ = true;
        CCString* alphaFunc = propertyNamed("cc_alpha_func");
        const float alpha = alphaFunc ? alphaFunc->floatValue() : 0.0f;
        CCGLProgram* program =
            CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColorAlphaTest);
        // Without the shader, automatic z stays on but the current shader is kept.
        if (program == nullptr) return;
        setShaderProgram(program);
        // GL uniform setters act on the bound program, so it is bound before the threshold is set.
        program->use();
        program->setUniformLocationWith1f(program->getUniformLocationForName(kCCUniformAlphaTestValue), alpha);
    } else {
        m_nVertexZvalue = vertexz->intValue();
    }
}

// Automatic ortho z: a 10-row layer gives row 2 a z of -(10 - 2) = -8, so lower rows come nearer.
// Hex gets 0.
int CCTMXLayer::tileVertexZ(const CCPoint& pos) const {
    if (!m_bUseAutomaticVertexZ) return m_nVertexZvalue;
    const float lw = m_tLayerSize.width;
    const float lh = m_tLayerSize.height;
    switch (m_uLayerOrientation) {
        case CCTMXOrientationOrtho: return static_cast<int>(-(lh - pos.y));
        case CCTMXOrientationIso:
            // lw + lh is truncated to a whole number first; 10 x 10 and (3, 4) give -(20 - 7) =
            // -13.
            return static_cast<int>(-(static_cast<float>(static_cast<unsigned>(lw + lh)) - (pos.x + pos.y)));
        default: return 0;
    }
}

// ===== quads =====

CCRect CCTMXLayer::tileRect(uint32_t gid) const {
    if (m_pTileSet == nullptr) return CCRectZero;
    // The tile set's rect is in pixels; dividing by the stored factor gives points.
    CCRect rect = m_pTileSet->rectForGID(gid);
    const float scale = m_fContentScaleFactor;
    return CCRect(rect.origin.x / scale, rect.origin.y / scale, rect.size.width / scale, rect.size.height / scale);
}

// One sprite, owned by the layer and released in the destructor, is retextured for every quad and
// never becomes a child; it only carries the geometry that insertQuadFromSprite or updateTransform
// writes.
CCSprite* CCTMXLayer::reusedTileWithRect(const CCRect& rect) {
    if (m_pReusedTile == nullptr) {
        m_pReusedTile = new CCSprite();
        m_pReusedTile->initWithTexture(m_pobTextureAtlas->getTexture(), rect, false);
    } else {
        m_pReusedTile->setBatchNode(nullptr);
        m_pReusedTile->setTextureRect(rect, false, rect.size);
    }
    m_pReusedTile->setBatchNode(this);
    return m_pReusedTile;
}

// Every property is reset because the reused sprite still carries the previous tile's flips,
// rotation and anchor.
void CCTMXLayer::prepareTileSprite(CCSprite* sprite, const CCPoint& pos, uint32_t gid) {
    sprite->setPosition(positionAt(pos));
    sprite->setVertexZ(static_cast<float>(tileVertexZ(pos)));
    sprite->setAnchorPoint(CCPointZero);
    sprite->setOpacity(m_cOpacity);
    sprite->setFlipX(false);
    sprite->setFlipY(false);
    sprite->setRotation(0.0f);
    if (gid & kCCTMXTileDiagonalFlag) {
        sprite->setAnchorPoint(CCPoint(0.5f, 0.5f));
        const CCSize size = sprite->getContentSize();
        const CCPoint at = positionAt(pos);
        // A diagonal flip rotates about the centre, and after a quarter turn width and height
        // trade places: a 32 x 16 tile at (64, 0) is centred at (72, 16).
        sprite->setPosition(CCPoint(at.x + size.height / 2, at.y + size.width / 2));
        const uint32_t flags = gid & (kCCTMXTileHorizontalFlag | kCCTMXTileVerticalFlag);
        // Diagonal with H turns 90, with V 270, with both 90 plus a horizontal flip; diagonal
        // alone turns 270 plus a horizontal flip.
        if (flags == kCCTMXTileHorizontalFlag) {
            sprite->setRotation(90.0f);
        } else if (flags == kCCTMXTileVerticalFlag) {
            sprite->setRotation(270.0f);
        } else if (flags == (kCCTMXTileHorizontalFlag | kCCTMXTileVerticalFlag)) {
            sprite->setRotation(90.0f);
            sprite->setFlipX(true);
        } else {
            sprite->setRotation(270.0f);
            sprite->setFlipX(true);
        }
    } else {
        if (gid & kCCTMXTileHorizontalFlag) sprite->setFlipX(true);
        if (gid & kCCTMXTileVerticalFlag) sprite->setFlipY(true);
    }
}

bool CCTMXLayer::hasTileImage(const char* call) const {
    if (m_pobTextureAtlas && m_pobTextureAtlas->getTexture()) return true;
    CCLog("CCTMXLayer::%s: the layer has no atlas or texture (taken away); ignored", call);
    return false;
}

bool CCTMXLayer::setupTiles() {
    // Once: a second pass would add every quad again.
    if (m_pTiles == nullptr || m_pTileSet == nullptr || m_bTilesSetUp || !hasTileImage("setupTiles")) return false;
    // The tile set needs the image size in pixels before it can count columns and cut rects.
    m_pTileSet->m_tImageSize = m_pobTextureAtlas->getTexture()->getContentSizeInPixels();
    // A tile set image narrower than one tile has no cells to cut.
    if (m_pTileSet->columns() <= 0) return false;
    m_pobTextureAtlas->getTexture()->setAliasTexParameters();
    readVertexZProperties();
    // Room for every tile at once (up to what one atlas holds) instead of growing by steps.
    unsigned long filled = 0;
    // Example: 450 filled cells of 600 resize the atlas from 211 to 450 quads in one step.
    for (unsigned long i = 0; i < m_uCellCount; ++i) filled += m_pTiles[i] != 0;
    const unsigned int wanted =
        static_cast<unsigned int>(std::min<unsigned long>(filled, CCTextureAtlas::kMaxCapacity));
    if (wanted > m_pobTextureAtlas->getCapacity()) m_pobTextureAtlas->resizeCapacity(wanted);
    const unsigned width = static_cast<unsigned>(m_tLayerSize.width);
    const unsigned height = static_cast<unsigned>(m_tLayerSize.height);
    // Cells go row by row in ascending index, so appending keeps m_atlasIndexArray sorted, which
    // the binary searches rely on.
    for (unsigned y = 0; y < height; ++y) {
        for (unsigned x = 0; x < width; ++x) {
            const unsigned long cell = x + static_cast<unsigned long>(y) * width;
            // Skips cells beyond the array when the layer size has since grown.
            if (cell >= m_uCellCount) continue;
            const uint32_t gid = m_pTiles[cell];
            if (gid == 0) continue;
            if (!appendTile(gid, CCPoint(static_cast<float>(x), static_cast<float>(y)))) {
                CCLog("TMX: layer %s has more tiles than one atlas draws; the rest from row %u are not shown",
                      m_sLayerName.c_str(), y);
                // Setting y to height makes the break leave both loops.
                y = height;
                break;
            }
            // These track the stored values, flag bits included, so a flipped tile raises the
            // maximum.
            m_uMinGID = std::min(gid, m_uMinGID);
            m_uMaxGID = std::max(gid, m_uMaxGID);
        }
    }
    // Set even when the atlas ran out, so a later call cannot add the same quads again.
    m_bTilesSetUp = true;
    return true;
}

int CCTMXLayer::cellIndex(const CCPoint& pos) const {
    if (m_pTiles == nullptr) return -1;
    // Written as negated comparisons so a NaN coordinate is rejected as well.
    if (!(pos.x >= 0) || !(pos.y >= 0) || !(pos.x < m_tLayerSize.width) || !(pos.y < m_tLayerSize.height)) return -1;
    // Width 30: (4, 2) gives 64. A fractional x is dropped, but a fractional y shifts by part of a
    // row: (0, 1.5) gives 45.
    const int cell = static_cast<int>(pos.x + pos.y * m_tLayerSize.width);
    // The layer size may have been changed since the tiles came.
    return cell >= 0 && static_cast<unsigned long>(cell) < m_uCellCount ? cell : -1;
}

int CCTMXLayer::atlasIndexForCell(int cell) const {
    // Entries and quads stay in step, so the entry's position is the quad's atlas index.
    auto it = std::lower_bound(m_atlasIndexArray.begin(), m_atlasIndexArray.end(), cell);
    if (it == m_atlasIndexArray.end() || *it != cell) return -1;
    return static_cast<int>(it - m_atlasIndexArray.begin());
}

bool CCTMXLayer::appendTile(uint32_t gid, const CCPoint& pos) {
    const int z = static_cast<int>(pos.x + pos.y * m_tLayerSize.width);
    CCSprite* tile = reusedTileWithRect(tileRect(gid));
    prepareTileSprite(tile, pos, gid);
    // Appending puts the quad after every existing one.
    const unsigned int index = static_cast<unsigned int>(m_atlasIndexArray.size());
    // Comparing the quad count before and after is the only sign that the insert was refused.
    const unsigned int before = m_pobTextureAtlas->getTotalQuads();
    insertQuadFromSprite(tile, index);
    // A quad the atlas could not take gets no entry, so entries and quads stay in step.
    if (m_pobTextureAtlas->getTotalQuads() == before) return false;
    m_atlasIndexArray.insert(m_atlasIndexArray.begin() + index, z);
    return true;
}

// Only tile sprites made by tileAt hold atlas indices; bare quads need no update. An amount of -1,
// cast to unsigned, wraps so that adding it subtracts one.
void CCTMXLayer::shiftSpriteIndices(unsigned int index, int amount) {
    if (m_pChildren == nullptr) return;
    for (unsigned int i = 0; i < m_pChildren->count(); ++i) {
        CCSprite* sprite = dynamic_cast<CCSprite*>(m_pChildren->objectAtIndex(i));
        if (sprite != nullptr && sprite->getAtlasIndex() >= index) {
            sprite->setAtlasIndex(sprite->getAtlasIndex() + static_cast<unsigned int>(amount));
        }
    }
}

void CCTMXLayer::insertTile(uint32_t gid, const CCPoint& pos) {
    const int z = static_cast<int>(pos.x + pos.y * m_tLayerSize.width);
    CCSprite* tile = reusedTileWithRect(tileRect(gid));
    prepareTileSprite(tile, pos, gid);
    // upper_bound keeps the array sorted: for [3, 7, 12] and cell 9 the quad goes in at index 2,
    // and sprites at 2 or later move up by one.
    auto it = std::upper_bound(m_atlasIndexArray.begin(), m_atlasIndexArray.end(), z);
    const unsigned int index = static_cast<unsigned int>(it - m_atlasIndexArray.begin());
    const unsigned int before = m_pobTextureAtlas->getTotalQuads();
    insertQuadFromSprite(tile, index);
    if (m_pobTextureAtlas->getTotalQuads() == before) return;
    m_atlasIndexArray.insert(m_atlasIndexArray.begin() + index, z);
    shiftSpriteIndices(index, 1);
    // The cell takes the GID only once the quad is in, so a full atlas leaves it empty.
    m_pTiles[z] = gid;
}

// Rewrites the cell's existing quad in place: the reused sprite, given that atlas index and marked
// dirty, writes its new rect and flips there. A cell with no quad is left unchanged.
void CCTMXLayer::refreshTile(uint32_t gid, const CCPoint& pos) {
    const int z = static_cast<int>(pos.x + pos.y * m_tLayerSize.width);
    const int index = atlasIndexForCell(z);
    if (index < 0) return;
    CCSprite* tile = reusedTileWithRect(tileRect(gid));
    prepareTileSprite(tile, pos, gid);
    tile->setAtlasIndex(static_cast<unsigned int>(index));
    tile->setDirty(true);
    tile->updateTransform();
    m_pTiles[z] = gid;
}

// ===== tile operations =====

unsigned int CCTMXLayer::tileGIDAndFlagsAt(const CCPoint& pos) {
    const int cell = cellIndex(pos);
    return cell < 0 ? 0 : m_pTiles[cell];
}

// The mask clears the flag bits.
unsigned int CCTMXLayer::tileGIDAt(const CCPoint& pos) { return tileGIDAndFlagsAt(pos) & kCCFlippedMask; }

CCSprite* CCTMXLayer::tileAt(const CCPoint& pos) {
    const int cell = cellIndex(pos);
    if (cell < 0) return nullptr;
    const uint32_t gid = m_pTiles[cell] & kCCFlippedMask;
    if (gid == 0) return nullptr;
    // Tile sprites are tagged with their cell index, so a second request returns the same sprite.
    if (CCSprite* existing = dynamic_cast<CCSprite*>(getChildByTag(cell))) return existing;
    if (!hasTileImage("tileAt")) return nullptr;
    const int index = atlasIndexForCell(cell);
    if (index < 0) return nullptr;
    CCSprite* tile = new CCSprite();
    tile->initWithTexture(m_pobTextureAtlas->getTexture(), tileRect(gid), false);
    tile->setBatchNode(this);
    tile->setPosition(positionAt(pos));
    tile->setVertexZ(static_cast<float>(tileVertexZ(pos)));
    tile->setAnchorPoint(CCPointZero);
    tile->setOpacity(m_cOpacity);
    // The sprite adopts the cell's existing quad instead of adding one; the children hold the
    // reference from here on, so the creation reference is dropped.
    addSpriteWithoutQuad(tile, static_cast<unsigned int>(index), cell);
    tile->release();
    return tile;
}

void CCTMXLayer::setTileGID(unsigned int gid, const CCPoint& pos) { setTileGID(gid, pos, 0); }

void CCTMXLayer::setTileGID(unsigned int gid, const CCPoint& pos, unsigned int flags) {
    const int cell = cellIndex(pos);
    if (cell < 0) return;
    const uint32_t current = m_pTiles[cell];
    // Nothing to do when both the GID and the flags already match.
    if ((current & kCCFlippedMask) == gid && (current & kCCFlipedAll) == flags) return;
    if (!hasTileImage("setTileGID")) return;
    if (gid == 0) {
        removeTileAt(pos);
        return;
    }
    const uint32_t gidAndFlags = gid | flags;
    // An empty cell has no quad yet, so a new one is inserted in cell order.
    if ((current & kCCFlippedMask) == 0) {
        insertTile(gidAndFlags, pos);
        return;
    }
    if (CCSprite* sprite = dynamic_cast<CCSprite*>(getChildByTag(cell))) {
        const CCRect rect = tileRect(gid);
        sprite->setTextureRect(rect, false, rect.size);
        // Flags are applied only when non-zero; otherwise the sprite keeps its current flips.
        if (flags != 0) prepareTileSprite(sprite, pos, gidAndFlags);
        m_pTiles[cell] = gidAndFlags;
    } else {
        refreshTile(gidAndFlags, pos);
    }
}

// The cell is cleared even when it has no quad. With a tile sprite, the base class's removeChild
// is called directly, because this class's override would erase a second index entry, the one now
// at the sprite's atlas index.
void CCTMXLayer::removeTileAt(const CCPoint& pos) {
    const int cell = cellIndex(pos);
    if (cell < 0 || (m_pTiles[cell] & kCCFlippedMask) == 0 || !hasTileImage("removeTileAt")) return;
    const int index = atlasIndexForCell(cell);
    m_pTiles[cell] = 0;
    if (index < 0) return;
    m_atlasIndexArray.erase(m_atlasIndexArray.begin() + index);
    if (CCSprite* sprite = dynamic_cast<CCSprite*>(getChildByTag(cell))) {
        CCSpriteBatchNode::removeChild(sprite, true);
    } else {
        m_pobTextureAtlas->removeQuadAtIndex(static_cast<unsigned int>(index));
        shiftSpriteIndices(static_cast<unsigned int>(index), -1);
    }
}

// ===== node overrides =====

void CCTMXLayer::addChild(CCNode*, int, int) {}

// Ignores anything that is not this layer's own sprite. The sprite's atlas index leads back to its
// cell, which is emptied before the base class removes the sprite.
void CCTMXLayer::removeChild(CCNode* child, bool cleanup) {
    CCSprite* sprite = dynamic_cast<CCSprite*>(child);
    if (sprite == nullptr || sprite->getParent() != this) return;
    const unsigned int index = sprite->getAtlasIndex();
    if (index < m_atlasIndexArray.size()) {
        const int cell = m_atlasIndexArray[index];
        if (m_pTiles != nullptr) m_pTiles[cell] = 0;
        m_atlasIndexArray.erase(m_atlasIndexArray.begin() + index);
    }
    CCSpriteBatchNode::removeChild(sprite, cleanup);
}

void CCTMXLayer::removeAllChildrenWithCleanup(bool cleanup) {
    // One by one, so every tile sprite takes its cell and its quad along and the
    // other tiles keep theirs.
    while (m_pChildren != nullptr && m_pChildren->count() > 0) {
        CCNode* child = static_cast<CCNode*>(m_pChildren->lastObject());
        const unsigned int before = m_pChildren->count();
        removeChild(child, cleanup);
        // A child that is not a CCSprite is left alone by removeChild, so it is removed as a plain
        // node; otherwise the loop would never end.
        if (m_pChildren->count() == before) CCNode::removeChild(child, cleanup);
    }
}

}  // namespace e2d
