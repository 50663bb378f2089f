// The TMX map description reader: a TMX document (and the external tile sets it
// names) read through the SAX parser into a map description with its layers,
// tile sets, object groups and properties.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "base/CCArray.h"
#include "base/CCDictionary.h"
#include "base/CCGeometry.h"
#include "support/CCSAXParser.h"

namespace e2d {

// Layer-data bits of CCTMXMapInfo::getLayerAttribs.
enum {
    TMXLayerAttribNone = 1 << 0,
    TMXLayerAttribBase64 = 1 << 1,
    TMXLayerAttribGzip = 1 << 2,
    TMXLayerAttribZlib = 1 << 3,
};

// The element whose properties are being read.
enum {
    TMXPropertyNone,
    TMXPropertyMap,
    TMXPropertyLayer,
    TMXPropertyObjectGroup,
    TMXPropertyObject,
    TMXPropertyTile,
};

enum {
    CCTMXOrientationOrtho = 0,
    CCTMXOrientationHex = 1,
    CCTMXOrientationIso = 2,
};

// A GID: the tile id in the low 29 bits, the flip flags in the top three.
enum : uint32_t {
    kCCTMXTileHorizontalFlag = 0x80000000u,
    kCCTMXTileVerticalFlag = 0x40000000u,
    kCCTMXTileDiagonalFlag = 0x20000000u,
    kCCFlipedAll = kCCTMXTileHorizontalFlag | kCCTMXTileVerticalFlag | kCCTMXTileDiagonalFlag,
    kCCFlippedMask = ~kCCFlipedAll,
};

// The most cells a layer may have.
constexpr unsigned long kCCTMXMaxCells = 1ul << 24;
// Cells of a layer of that size (whole columns times whole rows); 0 when the
// size holds none or more than kCCTMXMaxCells.
unsigned long ccTMXCellCount(const CCSize& layerSize);

// Attributes of one element: the first value of a name wins.
using TMXAttributeMap = std::map<std::string, std::string>;

// One layer as read.
class CCTMXLayerInfo : public CCObject {
public:
    CCTMXLayerInfo();
    // Releases the properties; frees the tiles while it owns them.
    ~CCTMXLayerInfo() override;

    virtual CCDictionary* getProperties() { return m_pProperties; }
    // Retains the new dictionary, then releases the old one.
    virtual void setProperties(CCDictionary* properties);

    CCDictionary* m_pProperties;
    std::string m_sName;
    CCSize m_tLayerSize;
    uint32_t* m_pTiles;  // row-major, row 0 at the top; malloc'ed, width x height GIDs
    bool m_bVisible;
    unsigned char m_cOpacity;
    bool m_bOwnTiles;
    uint32_t m_uMinGID;
    uint32_t m_uMaxGID;
    CCPoint m_tOffset;  // in tiles
};

// One tile set as read.
class CCTMXTilesetInfo : public CCObject {
public:
    CCTMXTilesetInfo();

    // Items per row of the image, 0 when the sizes describe none.
    int columns() const;
    // The tile's rectangle in pixels of the image (flag bits ignored); a zero
    // rectangle when the image holds no whole column of tiles.
    CCRect rectForGID(uint32_t gid);

    std::string m_sName;
    uint32_t m_uFirstGid;
    CCSize m_tTileSize;
    unsigned int m_uSpacing;
    unsigned int m_uMargin;
    std::string m_sSourceImage;
    CCSize m_tImageSize;  // set by the layer from its texture
};

// The description of a whole map; the reader's event receiver.
class CCTMXMapInfo : public CCObject, public CCSAXDelegator {
public:
    CCTMXMapInfo();
    ~CCTMXMapInfo() override;

    // Autoreleased; null when the file cannot be read or is empty.
    static CCTMXMapInfo* formatWithTMXFile(const char* tmxFile);
    // Autoreleased; null for a null or empty text. resourcePath: the folder of
    // the images and tile sets the text names.
    static CCTMXMapInfo* formatWithXML(const char* tmxString, const char* resourcePath);

    bool initWithTMXFile(const char* tmxFile);
    bool initWithXML(const char* tmxString, const char* resourcePath);
    // False when the file cannot be read or is empty.
    bool parseXMLFile(const char* xmlFilename);
    // False for a null or empty text.
    bool parseXMLString(const char* xmlString);

    virtual int getOrientation() { return m_nOrientation; }
    virtual void setOrientation(int orientation) { m_nOrientation = orientation; }
    virtual const CCSize& getMapSize() { return m_tMapSize; }
    virtual void setMapSize(const CCSize& size) { m_tMapSize = size; }
    virtual const CCSize& getTileSize() { return m_tTileSize; }
    virtual void setTileSize(const CCSize& size) { m_tTileSize = size; }
    virtual CCArray* getLayers() { return m_pLayers; }
    virtual void setLayers(CCArray* layers);
    virtual CCArray* getTilesets() { return m_pTilesets; }
    virtual void setTilesets(CCArray* tilesets);
    virtual CCArray* getObjectGroups() { return m_pObjectGroups; }
    virtual void setObjectGroups(CCArray* groups);
    virtual int getParentElement() { return m_nParentElement; }
    virtual void setParentElement(int element) { m_nParentElement = element; }
    virtual unsigned int getParentGID() { return m_uParentGID; }
    virtual void setParentGID(unsigned int gid) { m_uParentGID = gid; }
    virtual int getLayerAttribs() { return m_nLayerAttribs; }
    virtual void setLayerAttribs(int attribs) { m_nLayerAttribs = attribs; }
    virtual bool getStoringCharacters() { return m_bStoringCharacters; }
    virtual void setStoringCharacters(bool storing) { m_bStoringCharacters = storing; }
    virtual CCDictionary* getProperties() { return m_pProperties; }
    virtual void setProperties(CCDictionary* properties);

    // ===== parser events (the context is not used) =====
    void startElement(void* ctx, const char* name, const char** atts) override;
    void endElement(void* ctx, const char* name) override;
    void textHandler(void* ctx, const char* ch, int len) override;

    // GID -> dictionary of that tile's properties.
    CCDictionary* getTileProperties() { return m_pTileProperties; }
    void setTileProperties(CCDictionary* tileProperties);
    const char* getCurrentString() { return m_sCurrentString.c_str(); }
    // A null text empties it.
    void setCurrentString(const char* currentString) { m_sCurrentString = currentString ? currentString : ""; }
    const char* getTMXFileName() { return m_sTMXFileName.c_str(); }
    void setTMXFileName(const char* fileName) { m_sTMXFileName = fileName ? fileName : ""; }

protected:
    void prepareForParse(const char* tmxFile, const char* resourcePath);
    // ===== element handlers =====
    void startMap(const TMXAttributeMap& attrs);
    void startTileset(const TMXAttributeMap& attrs);
    void startTile(const TMXAttributeMap& attrs);
    void startLayer(const TMXAttributeMap& attrs);
    void startObjectGroup(const TMXAttributeMap& attrs);
    void startImage(const TMXAttributeMap& attrs);
    void startData(const TMXAttributeMap& attrs);
    void startObject(const TMXAttributeMap& attrs);
    void startProperty(const TMXAttributeMap& attrs);
    void startPolygon(const TMXAttributeMap& attrs);
    void endData();
    // The decoded (and inflated) tile data of the last layer; false when refused.
    bool decodeTiles(CCTMXLayerInfo* layer);
    // A path next to the document, or in the resource folder.
    std::string resolvePath(const std::string& source) const;

    int m_nOrientation;
    CCSize m_tMapSize;
    CCSize m_tTileSize;
    CCArray* m_pLayers;
    CCArray* m_pTilesets;
    CCArray* m_pObjectGroups;
    int m_nParentElement;
    unsigned int m_uParentGID;
    int m_nLayerAttribs;
    bool m_bStoringCharacters;
    CCDictionary* m_pProperties;
    std::string m_sTMXFileName;
    std::string m_sResourcePath;
    std::string m_sCurrentString;
    CCDictionary* m_pTileProperties;
    unsigned int m_uPendingFirstGid;
    int m_nTilesetDepth;  // external tile sets being read, one inside the other
};

}  // namespace e2d
