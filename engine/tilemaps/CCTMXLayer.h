// CCTMXLayer: one layer of a TMX map drawn as a sprite batch: one quad per
// non-empty cell cut from the layer's one tile set, with flips, orientation
// placement, vertex z, and tiles read, changed and removed in place.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sprites/CCSpriteBatchNode.h"
#include "tilemaps/CCTMXXMLParser.h"

namespace e2d {

class CCSprite;

class CCTMXLayer : public CCSpriteBatchNode {
public:
    CCTMXLayer();
    // Releases the tile set, the reused sprite and the properties; frees the tiles.
    ~CCTMXLayer() override;

    // Autoreleased; null when it cannot be initialised.
    static CCTMXLayer* create(CCTMXTilesetInfo* tilesetInfo, CCTMXLayerInfo* layerInfo, CCTMXMapInfo* mapInfo);
    // False without a tile set texture, without tile data or with sizes that hold no cells.
    bool initWithLayerInfo(CCTMXTilesetInfo* tilesetInfo, CCTMXLayerInfo* layerInfo, CCTMXMapInfo* mapInfo);

    // Builds the quads of every non-empty cell; once, after creation. False when
    // the tile set image holds no whole tile, or on a second call.
    bool setupTiles();
    // Frees the tiles and the atlas index; the tile operations then do nothing.
    void releaseMap();

    // ===== tiles by coordinate (column, row from the top); outside the layer:
    // null, 0 or nothing =====
    // The cell's sprite, made on first request (owned by the layer); null for an empty cell.
    CCSprite* tileAt(const CCPoint& tileCoordinate);
    // The cell's GID without flags.
    unsigned int tileGIDAt(const CCPoint& tileCoordinate);
    // The GID with its flag bits; 0 outside the layer.
    unsigned int tileGIDAndFlagsAt(const CCPoint& tileCoordinate);
    void setTileGID(unsigned int gid, const CCPoint& tileCoordinate);
    // flags: the kCCTMXTile...Flag bits.
    void setTileGID(unsigned int gid, const CCPoint& tileCoordinate, unsigned int flags);
    void removeTileAt(const CCPoint& tileCoordinate);
    // The lower-left corner of a tile in the layer, in points.
    CCPoint positionAt(const CCPoint& tileCoordinate);
    // Null when there is no such property.
    CCString* propertyNamed(const char* propertyName);

    // ===== fields =====
    virtual const CCSize& getLayerSize() { return m_tLayerSize; }
    virtual void setLayerSize(const CCSize& size) { m_tLayerSize = size; }
    virtual const CCSize& getMapTileSize() { return m_tMapTileSize; }
    virtual void setMapTileSize(const CCSize& size) { m_tMapTileSize = size; }
    virtual uint32_t* getTiles() { return m_pTiles; }
    // Takes over a malloc'ed array of (the current) layer width x height GIDs.
    virtual void setTiles(uint32_t* tiles);
    virtual CCTMXTilesetInfo* getTileSet() { return m_pTileSet; }
    virtual void setTileSet(CCTMXTilesetInfo* tileSet);
    virtual unsigned int getLayerOrientation() { return m_uLayerOrientation; }
    virtual void setLayerOrientation(unsigned int orientation) { m_uLayerOrientation = orientation; }
    virtual CCDictionary* getProperties() { return m_pProperties; }
    virtual void setProperties(CCDictionary* properties);
    const char* getLayerName() { return m_sLayerName.c_str(); }
    void setLayerName(const char* layerName) { m_sLayerName = layerName ? layerName : ""; }
    unsigned char getOpacity() const { return m_cOpacity; }
    uint32_t getMinGID() const { return m_uMinGID; }
    uint32_t getMaxGID() const { return m_uMaxGID; }
    // Atlas order to cell index (ascending).
    const std::vector<int>& getAtlasIndexArray() const { return m_atlasIndexArray; }

    // ===== node overrides =====
    using CCSpriteBatchNode::addChild;
    // Tiles cannot be added as children: nothing happens.
    void addChild(CCNode* child, int zOrder, int tag) override;
    using CCSpriteBatchNode::removeChild;
    // A tile sprite made by tileAt: its cell is emptied as well.
    void removeChild(CCNode* child, bool cleanup) override;
    // Every tile sprite as by removeChild: the other tiles stay.
    void removeAllChildrenWithCleanup(bool cleanup) override;

protected:
    // Cell index of a coordinate, -1 outside the layer or without tiles.
    int cellIndex(const CCPoint& coordinate) const;
    // Whether the atlas and its texture the tiles are cut from are there (a script may
    // have taken them away); logged, naming the call, when not.
    bool hasTileImage(const char* call) const;
    CCPoint offsetInPixels(const CCPoint& offset) const;
    void readVertexZProperties();
    int tileVertexZ(const CCPoint& coordinate) const;
    CCRect tileRect(uint32_t gid) const;
    CCSprite* reusedTileWithRect(const CCRect& rect);
    void prepareTileSprite(CCSprite* sprite, const CCPoint& coordinate, uint32_t gid);
    // False when the atlas cannot take one more quad.
    bool appendTile(uint32_t gid, const CCPoint& coordinate);
    void insertTile(uint32_t gid, const CCPoint& coordinate);
    void refreshTile(uint32_t gid, const CCPoint& coordinate);
    // Atlas index of a cell's quad, -1 when the cell has none.
    int atlasIndexForCell(int cell) const;
    // Adds amount to the atlas index of every tile sprite at or after index.
    void shiftSpriteIndices(unsigned int index, int amount);

    CCSize m_tLayerSize;
    CCSize m_tMapTileSize;
    uint32_t* m_pTiles;          // malloc'ed
    unsigned long m_uCellCount;  // GIDs in m_pTiles
    CCTMXTilesetInfo* m_pTileSet;
    unsigned int m_uLayerOrientation;
    CCDictionary* m_pProperties;
    std::string m_sLayerName;
    unsigned char m_cOpacity;
    uint32_t m_uMinGID;
    uint32_t m_uMaxGID;
    int m_nVertexZvalue;
    bool m_bUseAutomaticVertexZ;
    CCSprite* m_pReusedTile;
    std::vector<int> m_atlasIndexArray;
    float m_fContentScaleFactor;
    bool m_bTilesSetUp;
};

}  // namespace e2d
