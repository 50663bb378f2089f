// CCTileMapAtlas: a tile map whose map is a TGA image: each pixel one cell, its
// red byte the tile item shown there (0 empty), drawn as one atlas of quads.
#pragma once

#include "base/CCDictionary.h"
#include "sprites/CCAtlasNode.h"
#include "support/CCTGAImage.h"

namespace e2d {

class CCTileMapAtlas : public CCAtlasNode {
public:
    CCTileMapAtlas();
    // Frees the map image and releases the cell index.
    ~CCTileMapAtlas() override;

    // Autoreleased; null when the map or the tile image cannot be used.
    static CCTileMapAtlas* create(const char* tile, const char* mapFile, int tileWidth, int tileHeight);
    // False when the map cannot be read, is not a 24- or 32-bit image, or the
    // atlas node refuses the tile image.
    bool initWithTileFile(const char* tile, const char* mapFile, int tileWidth, int tileHeight);

    // Changes a non-empty cell; an empty cell, or one outside the map, stays as it is.
    void setTile(const ccColor3B& tile, const CCPoint& position);
    // The cell's three bytes; black outside the map or after releaseMap.
    ccColor3B tileAt(const CCPoint& position);
    // Frees the map image and the cell index; the cell operations then do nothing.
    void releaseMap();
    // Rebuilds every quad from the map.
    void updateAtlasValues() override;

    virtual TGAImage* getTGAInfo() { return m_pTGAInfo; }
    // Stores the record (not freed here until the node ends or releaseMap).
    virtual void setTGAInfo(TGAImage* info) { m_pTGAInfo = info; }
    // Number of non-empty cells counted when the map was read.
    int getItemsToRender() const { return m_nItemsToRender; }
    // Quad index of cell (x, y), -1 when the cell has none.
    int atlasIndexAt(int x, int y);

protected:
    bool loadTGAfile(const char* file);
    void calculateItemsToRender();
    // Pixel of a position, null outside the map.
    unsigned char* cellAt(const CCPoint& position);
    void updateAtlasValueAt(const CCPoint& pos, const ccColor3B& value, unsigned int index);

    TGAImage* m_pTGAInfo;  // owned
    CCDictionary* m_pPosToAtlasIndex;
    int m_nItemsToRender;
};

}  // namespace e2d
