// CCTMXTiledMap: the node showing a TMX map: one CCTMXLayer child per visible
// layer, with the map's sizes, orientation, object groups and properties.
#pragma once

#include "nodes/CCNode.h"
#include "tilemaps/CCTMXLayer.h"
#include "tilemaps/CCTMXObjectGroup.h"
#include "tilemaps/CCTMXXMLParser.h"

namespace e2d {

class CCTMXTiledMap : public CCNode {
public:
    CCTMXTiledMap();
    // Releases the properties, object groups and tile properties.
    ~CCTMXTiledMap() override;

    // Autoreleased; null when the file cannot be read or is empty.
    static CCTMXTiledMap* create(const char* tmxFile);
    // Autoreleased; null when the text is null, empty or gives no map.
    static CCTMXTiledMap* createWithXML(const char* tmxString, const char* resourcePath);
    bool initWithTMXFile(const char* tmxFile);
    bool initWithXML(const char* tmxString, const char* resourcePath);

    // The first layer child of that name; null when none.
    CCTMXLayer* layerNamed(const char* layerName);
    // The first object group of that name; null when none.
    CCTMXObjectGroup* objectGroupNamed(const char* groupName);
    // Null when the map has no such property.
    CCString* propertyNamed(const char* propertyName);
    // The tile properties stored under exactly that GID; null when none.
    CCDictionary* propertiesForGID(int gid);

    virtual const CCSize& getMapSize() { return m_tMapSize; }
    virtual void setMapSize(const CCSize& size) { m_tMapSize = size; }
    virtual const CCSize& getTileSize() { return m_tTileSize; }
    virtual void setTileSize(const CCSize& size) { m_tTileSize = size; }
    virtual int getMapOrientation() { return m_nMapOrientation; }
    virtual void setMapOrientation(int orientation) { m_nMapOrientation = orientation; }
    virtual CCArray* getObjectGroups() { return m_pObjectGroups; }
    virtual void setObjectGroups(CCArray* groups);
    virtual CCDictionary* getProperties() { return m_pProperties; }
    virtual void setProperties(CCDictionary* properties);

protected:
    void buildWithMapInfo(CCTMXMapInfo* mapInfo);
    // Null when the layer has no tile set or no tile data (it is then skipped).
    CCTMXLayer* makeLayer(CCTMXLayerInfo* layerInfo, CCTMXMapInfo* mapInfo);
    CCTMXTilesetInfo* tilesetForLayer(CCTMXLayerInfo* layerInfo, CCTMXMapInfo* mapInfo);

    CCSize m_tMapSize;
    CCSize m_tTileSize;
    int m_nMapOrientation;
    CCArray* m_pObjectGroups;
    CCDictionary* m_pProperties;
    CCDictionary* m_pTileProperties;
};

}  // namespace e2d
