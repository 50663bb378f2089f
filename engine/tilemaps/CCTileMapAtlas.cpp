// CCTileMapAtlas: cells of a TGA map turned into the quads of an atlas node.
#include "tilemaps/CCTileMapAtlas.h"

#include <cstdio>

#include "base/CCValue.h"
#include "director/CCDirector.h"
#include "platform/CCCommon.h"
#include "sprites/ccCreate.h"
#include "support/CCFileUtils.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureAtlas.h"

namespace e2d {

namespace {

// Builds the dictionary key for a cell, e.g. (3, 7) becomes "3,7". atlasIndexAt and
// updateAtlasValues both build keys this way, so the lookups match the stored entries.
std::string CellKey(int x, int y) {
    char key[32];
    std::snprintf(key, sizeof key, "%d,%d", x, y);
    return key;
}

// Returns the byte stride of one pixel: a depth of 24 gives 3 and a depth of 32 gives 4. The
// division truncates.
unsigned BytesPerPixel(const TGAImage* info) { return info->pixelDepth / 8u; }

}  // namespace

CCTileMapAtlas::CCTileMapAtlas() : m_pTGAInfo(nullptr), m_pPosToAtlasIndex(nullptr), m_nItemsToRender(0) {}

CCTileMapAtlas::~CCTileMapAtlas() {
    tgaFreeImage(m_pTGAInfo);
    CC_SAFE_RELEASE(m_pPosToAtlasIndex);
}

CCTileMapAtlas* CCTileMapAtlas::create(const char* tile, const char* mapFile, int tileWidth, int tileHeight) {
    return ccCreateWith<CCTileMapAtlas>(
        [&](CCTileMapAtlas* n) { return n->initWithTileFile(tile, mapFile, tileWidth, tileHeight); });
}

bool CCTileMapAtlas::initWithTileFile(const char* tile, const char* mapFile, int tileWidth, int tileHeight) {
    // The map must be loaded and counted before the atlas node is set up, because the count of
    // non-empty cells becomes the atlas capacity.
    if (tileWidth <= 0 || tileHeight <= 0 || !loadTGAfile(mapFile)) return false;
    calculateItemsToRender();
    if (!CCAtlasNode::initWithTileFile(tile, static_cast<unsigned>(tileWidth), static_cast<unsigned>(tileHeight),
                                       static_cast<unsigned>(m_nItemsToRender))) {
        return false;
    }
    // The index is recreated before updateAtlasValues runs, because that method returns early
    // while the index is null.
    CC_SAFE_RELEASE(m_pPosToAtlasIndex);
    m_pPosToAtlasIndex = new CCDictionary();
    updateAtlasValues();
    // The content size is the map's cells times the tile size, e.g. a 10x8 map of 32x16 tiles
    // gives 320x128.
    setContentSize(
        CCSize(static_cast<float>(m_pTGAInfo->width * tileWidth), static_cast<float>(m_pTGAInfo->height * tileHeight)));
    return true;
}

bool CCTileMapAtlas::loadTGAfile(const char* file) {
    if (file == nullptr) return false;
    const std::string path = CCFileUtils::sharedFileUtils()->fullPathForFilename(file);
    TGAImage* info = tgaLoadFile(path.c_str());
    if (info == nullptr) {
        CCLog("CCTileMapAtlas: [%s] cannot be read", file);
        return false;
    }
    // Cells are read as three bytes (red, green, blue) of each pixel.
    if (info->status != TGA_OK || info->imageData == nullptr || BytesPerPixel(info) < 3) {
        CCLog("CCTileMapAtlas: [%s] status %d, depth %d: not a map", file, info->status, info->pixelDepth);
        tgaFreeImage(info);
        return false;
    }
    // The previous image is freed only after the new one passes the checks, so a failed load keeps
    // the old map.
    tgaFreeImage(m_pTGAInfo);
    m_pTGAInfo = info;
    return true;
}

void CCTileMapAtlas::calculateItemsToRender() {
    m_nItemsToRender = 0;
    // Counts cells whose red byte is non-zero. cellAt cannot return null here, because x and y
    // stay inside the map and the image was just checked.
    for (int x = 0; x < m_pTGAInfo->width; ++x) {
        for (int y = 0; y < m_pTGAInfo->height; ++y) {
            if (cellAt(CCPoint(static_cast<float>(x), static_cast<float>(y)))[0] != 0) ++m_nItemsToRender;
        }
    }
}

unsigned char* CCTileMapAtlas::cellAt(const CCPoint& pos) {
    if (m_pTGAInfo == nullptr || m_pTGAInfo->imageData == nullptr) return nullptr;
    // The negated comparisons also reject NaN coordinates. Fractions truncate, so 2.7 reads cell
    // 2.
    if (!(pos.x >= 0) || !(pos.y >= 0) || !(pos.x < m_pTGAInfo->width) || !(pos.y < m_pTGAInfo->height)) return nullptr;
    const size_t x = static_cast<size_t>(pos.x);
    const size_t y = static_cast<size_t>(pos.y);
    // Pixels are stored row by row, e.g. width 10, stride 3, cell (2, 1) starts at (2 + 10) * 3 =
    // byte 36.
    return m_pTGAInfo->imageData + (x + y * static_cast<size_t>(m_pTGAInfo->width)) * BytesPerPixel(m_pTGAInfo);
}

int CCTileMapAtlas::atlasIndexAt(int x, int y) {
    if (m_pPosToAtlasIndex == nullptr) return -1;
    // Returns -1 when the key is absent or the stored object is not a CCInteger.
    CCInteger* index = dynamic_cast<CCInteger*>(m_pPosToAtlasIndex->objectForKey(CellKey(x, y)));
    return index ? index->getValue() : -1;
}

ccColor3B CCTileMapAtlas::tileAt(const CCPoint& position) {
    const unsigned char* cell = cellAt(position);
    return cell ? ccc3(cell[0], cell[1], cell[2]) : ccc3(0, 0, 0);
}

void CCTileMapAtlas::setTile(const ccColor3B& tile, const CCPoint& position) {
    unsigned char* cell = cellAt(position);
    if (cell == nullptr || cell[0] == 0) return;
    cell[0] = tile.r;
    cell[1] = tile.g;
    cell[2] = tile.b;
    // The quad slot comes from the index built by updateAtlasValues; a cell without an entry
    // changes its bytes but no quad is redrawn.
    const int index = atlasIndexAt(static_cast<int>(position.x), static_cast<int>(position.y));
    if (index >= 0) updateAtlasValueAt(position, tile, static_cast<unsigned int>(index));
}

void CCTileMapAtlas::releaseMap() {
    tgaFreeImage(m_pTGAInfo);
    m_pTGAInfo = nullptr;
    CC_SAFE_RELEASE_NULL(m_pPosToAtlasIndex);
}

void CCTileMapAtlas::updateAtlasValueAt(const CCPoint& pos, const ccColor3B& value, unsigned int index) {
    // A script may have taken the atlas or its texture away (setTextureAtlas(nil)).
    if (!m_pTextureAtlas || !m_pTextureAtlas->getTexture()) {
        CCLog("CCTileMapAtlas: no atlas or texture to place tiles in; tile not placed");
        return;
    }
    // Indices past the capacity are ignored, and a zero items-per-row is rejected because it is
    // used as a divisor below.
    if (index >= m_pTextureAtlas->getCapacity() || m_uItemsPerRow == 0) return;
    ccV3F_C4B_T2F_Quad& quad = m_pTextureAtlas->getQuads()[index];
    const int x = static_cast<int>(pos.x);
    const int y = static_cast<int>(pos.y);
    // The red byte picks the tile item, counted row by row across the tile image, e.g. 8 items per
    // row and red 19 give column 3, row 2.
    const unsigned column = value.r % m_uItemsPerRow;
    const unsigned row = value.r / m_uItemsPerRow;
    CCTexture2D* texture = m_pTextureAtlas->getTexture();
    const float textureWide = static_cast<float>(texture->getPixelsWide());
    const float textureHigh = static_cast<float>(texture->getPixelsHigh());
    const float scale = CCDirector::sharedDirector()->getContentScaleFactor();
    const float itemWidthInPixels = m_uItemWidth * scale;
    const float itemHeightInPixels = m_uItemHeight * scale;
    // Texture coordinates use pixel sizes scaled by the content scale factor, e.g. a 16-wide item
    // at scale 2 in a 256-wide texture spans 0.375 to 0.5 for column 3.
    const float left = column * itemWidthInPixels / textureWide;
    const float right = left + itemWidthInPixels / textureWide;
    const float top = row * itemHeightInPixels / textureHigh;
    const float bottom = top + itemHeightInPixels / textureHigh;
    quad.tl.texCoords = tex2(left, top);
    quad.tr.texCoords = tex2(right, top);
    quad.bl.texCoords = tex2(left, bottom);
    quad.br.texCoords = tex2(right, bottom);
    const float w = static_cast<float>(m_uItemWidth);
    const float h = static_cast<float>(m_uItemHeight);
    // Vertices are in unscaled points: cell (x, y) covers x*w to x*w+w and y*h to y*h+h, with bl
    // at the lower y.
    quad.bl.vertices = vertex3(x * w, y * h, 0);
    quad.br.vertices = vertex3(x * w + w, y * h, 0);
    quad.tl.vertices = vertex3(x * w, y * h + h, 0);
    quad.tr.vertices = vertex3(x * w + w, y * h + h, 0);
    // Every corner takes the node's displayed colour and opacity.
    const ccColor4B color = ccc4(_displayedColor.r, _displayedColor.g, _displayedColor.b, _displayedOpacity);
    quad.tl.colors = quad.tr.colors = quad.bl.colors = quad.br.colors = color;
    m_pTextureAtlas->setDirty(true);
    const unsigned int total = m_pTextureAtlas->getTotalQuads();
    // The quad count grows to cover this index, e.g. a total of 4 and index 6 adds 3.
    if (index + 1 > total) m_pTextureAtlas->increaseTotalQuadsWith(index + 1 - total);
}

void CCTileMapAtlas::updateAtlasValues() {
    if (m_pTGAInfo == nullptr || m_pPosToAtlasIndex == nullptr) return;
    int total = 0;
    for (int x = 0; x < m_pTGAInfo->width; ++x) {
        // The inner loop stops once total reaches the counted cells, which is the atlas capacity;
        // later columns are then skipped one by one.
        for (int y = 0; y < m_pTGAInfo->height && total < m_nItemsToRender; ++y) {
            const CCPoint pos(static_cast<float>(x), static_cast<float>(y));
            const unsigned char* cell = cellAt(pos);
            if (cell[0] == 0) continue;
            // Quad indices are handed out column by column (x outer, y inner), and each cell's
            // index is recorded so setTile can find its quad.
            updateAtlasValueAt(pos, ccc3(cell[0], cell[1], cell[2]), static_cast<unsigned int>(total));
            m_pPosToAtlasIndex->setObject(CCInteger::create(total), CellKey(x, y));
            ++total;
        }
    }
}

}  // namespace e2d
