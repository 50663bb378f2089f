// The TMX map description reader: element handlers, tile data decoding and the
// description records.
#include "tilemaps/CCTMXXMLParser.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "base/CCString.h"
#include "platform/CCCommon.h"
#include "support/CCFileUtils.h"
#include "support/ZipUtils.h"
#include "support/base64.h"
#include "tilemaps/CCTMXObjectGroup.h"

namespace e2d {

namespace {

// External tile sets may name further external tile sets; deeper chains (and
// a tile set naming itself) stop here.
constexpr int kMaxTilesetDepth = 4;
// Inflated tile data starts with at most this many bytes and grows as needed.
constexpr unsigned int kMaxInflateHint = 1u << 22;

// A missing attribute gives an empty string, so it cannot be told apart from one that is present
// but empty.
std::string Attribute(const TMXAttributeMap& attrs, const char* name) {
    auto it = attrs.find(name);
    return it == attrs.end() ? std::string() : it->second;
}

// atoi gives 0 for missing or non-numeric text and drops any fraction, so "12.9" becomes 12.
int IntAttribute(const TMXAttributeMap& attrs, const char* name) { return std::atoi(Attribute(attrs, name).c_str()); }

float FloatAttribute(const TMXAttributeMap& attrs, const char* name) {
    return static_cast<float>(std::atof(Attribute(attrs, name).c_str()));
}

CCString* Text(const std::string& text) { return CCString::create(text); }

// Whole part of v, held to the int range (hostile documents give any size).
int ToInt(double v) {
    // NaN fails both comparisons and is the only value for which v != v, so it maps to 0. Values
    // at or beyond the ends clamp, for example 3e9 gives INT32_MAX. Values inside the range
    // truncate toward zero, so -2.7 gives -2.
    if (!(v > -2147483648.0)) return v != v ? 0 : INT32_MIN;
    if (!(v < 2147483647.0)) return INT32_MAX;
    return static_cast<int>(v);
}

// Decimal text of the clamped whole part, for example 12.9 gives "12".
CCString* Number(double value) { return CCString::createWithFormat("%d", ToInt(value)); }

}  // namespace

// Fractions are dropped, so 10.7 x 3 gives 30 cells. Widths below 1 and NaN fail the >= tests and
// give 0. 4096 x 4097 = 16,781,312 is over the 16,777,216 limit and also gives 0.
unsigned long ccTMXCellCount(const CCSize& layerSize) {
    const float w = layerSize.width;
    const float h = layerSize.height;
    if (!(w >= 1) || !(h >= 1) || w > 65535 || h > 65535) return 0;
    const unsigned long cells = static_cast<unsigned long>(w) * static_cast<unsigned long>(h);
    return cells <= kCCTMXMaxCells ? cells : 0;
}

// ===== CCTMXLayerInfo =====

CCTMXLayerInfo::CCTMXLayerInfo()
    : m_pProperties(new CCDictionary()),
      m_tLayerSize(CCSizeZero),
      m_pTiles(nullptr),
      m_bVisible(true),
      m_cOpacity(255),
      m_bOwnTiles(true),
      m_uMinGID(100000),
      m_uMaxGID(0),
      m_tOffset(CCPointZero) {}

CCTMXLayerInfo::~CCTMXLayerInfo() {
    CC_SAFE_RELEASE(m_pProperties);
    // Tiles are freed only while this record owns them.
    if (m_bOwnTiles) std::free(m_pTiles);
}

void CCTMXLayerInfo::setProperties(CCDictionary* properties) {
    CC_SAFE_RETAIN(properties);
    CC_SAFE_RELEASE(m_pProperties);
    m_pProperties = properties;
}

// ===== CCTMXTilesetInfo =====

CCTMXTilesetInfo::CCTMXTilesetInfo()
    : m_uFirstGid(0), m_tTileSize(CCSizeZero), m_uSpacing(0), m_uMargin(0), m_tImageSize(CCSizeZero) {}

// Columns are (image width - 2 x margin + spacing) / (tile width + spacing), truncated. An image
// 100 wide with margin 2, spacing 1 and tiles 32 gives 97 / 33 = 2.94, so 2 columns. Non-positive,
// NaN or absurdly large results give 0.
int CCTMXTilesetInfo::columns() const {
    const float step = m_tTileSize.width + static_cast<float>(m_uSpacing);
    if (!(m_tTileSize.width > 0) || !(step > 0)) return 0;
    const float columns = (m_tImageSize.width - 2.0f * m_uMargin + m_uSpacing) / step;
    if (!(columns >= 1) || columns > 1e6f) return 0;
    return static_cast<int>(columns);
}

CCRect CCTMXTilesetInfo::rectForGID(uint32_t gid) {
    const int max = columns();
    if (max <= 0) return CCRectZero;
    // g is the tile's index inside this set; its column is g % columns and its row is g / columns.
    const uint32_t g = (gid & kCCFlippedMask) - m_uFirstGid;
    CCRect rect;
    rect.size = m_tTileSize;
    // With first GID 1, GID 4, 2 columns, 32-pixel tiles, margin 2 and spacing 1: g = 3 gives
    // column 1 and row 1, so the origin is (2 + 33, 2 + 33) = (35, 35).
    rect.origin.x = static_cast<float>(m_uMargin + (g % static_cast<uint32_t>(max)) * (m_tTileSize.width + m_uSpacing));
    rect.origin.y =
        static_cast<float>(m_uMargin + (g / static_cast<uint32_t>(max)) * (m_tTileSize.height + m_uSpacing));
    return rect;
}

// ===== CCTMXMapInfo: creation and parsing =====

CCTMXMapInfo::CCTMXMapInfo()
    : m_nOrientation(CCTMXOrientationOrtho),
      m_tMapSize(CCSizeZero),
      m_tTileSize(CCSizeZero),
      m_pLayers(nullptr),
      m_pTilesets(nullptr),
      m_pObjectGroups(nullptr),
      m_nParentElement(TMXPropertyNone),
      m_uParentGID(0),
      m_nLayerAttribs(0),
      m_bStoringCharacters(false),
      m_pProperties(nullptr),
      m_pTileProperties(nullptr),
      m_uPendingFirstGid(0),
      m_nTilesetDepth(0) {}

CCTMXMapInfo::~CCTMXMapInfo() {
    CC_SAFE_RELEASE(m_pTilesets);
    CC_SAFE_RELEASE(m_pLayers);
    CC_SAFE_RELEASE(m_pProperties);
    CC_SAFE_RELEASE(m_pTileProperties);
    CC_SAFE_RELEASE(m_pObjectGroups);
}

// Autoreleased on success; on failure it is deleted directly, because it was never autoreleased.
CCTMXMapInfo* CCTMXMapInfo::formatWithTMXFile(const char* tmxFile) {
    CCTMXMapInfo* info = new CCTMXMapInfo();
    if (info->initWithTMXFile(tmxFile)) {
        info->autorelease();
        return info;
    }
    delete info;
    return nullptr;
}

CCTMXMapInfo* CCTMXMapInfo::formatWithXML(const char* tmxString, const char* resourcePath) {
    CCTMXMapInfo* info = new CCTMXMapInfo();
    if (info->initWithXML(tmxString, resourcePath)) {
        info->autorelease();
        return info;
    }
    delete info;
    return nullptr;
}

// Each parse starts from fresh, empty containers and cleared reader state. The file name is stored
// as a full path, because startImage and resolvePath take their folder from it.
void CCTMXMapInfo::prepareForParse(const char* tmxFile, const char* resourcePath) {
    setTilesets(CCArray::create());
    setLayers(CCArray::create());
    if (tmxFile != nullptr) m_sTMXFileName = CCFileUtils::sharedFileUtils()->fullPathForFilename(tmxFile);
    if (resourcePath != nullptr) m_sResourcePath = resourcePath;
    setObjectGroups(CCArray::createWithCapacity(4));
    setProperties(CCDictionary::create());
    setTileProperties(CCDictionary::create());
    m_sCurrentString.clear();
    m_bStoringCharacters = false;
    m_nLayerAttribs = TMXLayerAttribNone;
    m_nParentElement = TMXPropertyNone;
    m_uPendingFirstGid = 0;
}

bool CCTMXMapInfo::initWithTMXFile(const char* tmxFile) {
    // A null file name is refused before any containers are made.
    if (tmxFile == nullptr) return false;
    prepareForParse(tmxFile, nullptr);
    return parseXMLFile(m_sTMXFileName.c_str());
}

bool CCTMXMapInfo::initWithXML(const char* tmxString, const char* resourcePath) {
    // Without a file name, images and external tile sets are found through resourcePath alone.
    prepareForParse(nullptr, resourcePath);
    return parseXMLString(tmxString);
}

// The reader delivers its events to this object. A nested call from startTileset therefore adds
// into the same arrays and shares all the reader state.
bool CCTMXMapInfo::parseXMLFile(const char* xmlFilename) {
    if (xmlFilename == nullptr) return false;
    CCSAXParser parser;
    parser.init("UTF-8");
    parser.setDelegator(this);
    const std::string path = CCFileUtils::sharedFileUtils()->fullPathForFilename(xmlFilename);
    return parser.parse(path.c_str());
}

bool CCTMXMapInfo::parseXMLString(const char* xmlString) {
    // Empty text is refused before a parser is set up.
    if (xmlString == nullptr || *xmlString == '\0') return false;
    CCSAXParser parser;
    parser.init("UTF-8");
    parser.setDelegator(this);
    return parser.parse(xmlString, static_cast<unsigned int>(std::strlen(xmlString)));
}

// ===== CCTMXMapInfo: fields =====

void CCTMXMapInfo::setLayers(CCArray* layers) {
    // Every container setter retains the new value before releasing the old one, so setting the
    // same object again keeps it alive.
    CC_SAFE_RETAIN(layers);
    CC_SAFE_RELEASE(m_pLayers);
    m_pLayers = layers;
}

void CCTMXMapInfo::setTilesets(CCArray* tilesets) {
    CC_SAFE_RETAIN(tilesets);
    CC_SAFE_RELEASE(m_pTilesets);
    m_pTilesets = tilesets;
}

void CCTMXMapInfo::setObjectGroups(CCArray* groups) {
    CC_SAFE_RETAIN(groups);
    CC_SAFE_RELEASE(m_pObjectGroups);
    m_pObjectGroups = groups;
}

void CCTMXMapInfo::setProperties(CCDictionary* properties) {
    CC_SAFE_RETAIN(properties);
    CC_SAFE_RELEASE(m_pProperties);
    m_pProperties = properties;
}

void CCTMXMapInfo::setTileProperties(CCDictionary* tileProperties) {
    CC_SAFE_RETAIN(tileProperties);
    CC_SAFE_RELEASE(m_pTileProperties);
    m_pTileProperties = tileProperties;
}

// ===== parser events =====

namespace {

// Null for a null or empty array, and also when the last item is not of type T.
template <class T>
T* Last(CCArray* array) {
    return array != nullptr && array->count() > 0 ? dynamic_cast<T*>(array->lastObject()) : nullptr;
}

// The last object of the last group. Properties and polygons attach to the object opened most
// recently.
CCDictionary* LastObject(CCArray* groups) {
    CCTMXObjectGroup* group = Last<CCTMXObjectGroup>(groups);
    return group != nullptr ? Last<CCDictionary>(group->getObjects()) : nullptr;
}

}  // namespace

// Attributes arrive as name/value pairs ending at a null. A name with no value ends the scan, and
// emplace keeps the first value of a repeated name. Elements not in the table are ignored.
void CCTMXMapInfo::startElement(void*, const char* name, const char** atts) {
    if (name == nullptr) return;
    TMXAttributeMap attrs;
    for (const char** p = atts; p != nullptr && p[0] != nullptr && p[1] != nullptr; p += 2) attrs.emplace(p[0], p[1]);
    static const struct {
        const char* element;
        void (CCTMXMapInfo::*handler)(const TMXAttributeMap&);
    } kHandlers[] = {
        {"map", &CCTMXMapInfo::startMap},
        {"tileset", &CCTMXMapInfo::startTileset},
        {"tile", &CCTMXMapInfo::startTile},
        {"layer", &CCTMXMapInfo::startLayer},
        {"objectgroup", &CCTMXMapInfo::startObjectGroup},
        {"image", &CCTMXMapInfo::startImage},
        {"data", &CCTMXMapInfo::startData},
        {"object", &CCTMXMapInfo::startObject},
        {"property", &CCTMXMapInfo::startProperty},
        {"polygon", &CCTMXMapInfo::startPolygon},
    };
    for (const auto& h : kHandlers) {
        if (std::strcmp(name, h.element) == 0) {
            (this->*h.handler)(attrs);
            return;
        }
    }
}

void CCTMXMapInfo::startMap(const TMXAttributeMap& attrs) {
    const std::string orientation = Attribute(attrs, "orientation");
    // An unknown orientation leaves the previous value in place, which is orthogonal after
    // construction.
    if (orientation == "orthogonal") m_nOrientation = CCTMXOrientationOrtho;
    else if (orientation == "isometric") m_nOrientation = CCTMXOrientationIso;
    else if (orientation == "hexagonal") m_nOrientation = CCTMXOrientationHex;
    m_tMapSize = CCSize(FloatAttribute(attrs, "width"), FloatAttribute(attrs, "height"));
    m_tTileSize = CCSize(FloatAttribute(attrs, "tilewidth"), FloatAttribute(attrs, "tileheight"));
    // Property elements that follow now go to the map's own properties.
    m_nParentElement = TMXPropertyMap;
}

void CCTMXMapInfo::startTileset(const TMXAttributeMap& attrs) {
    const std::string source = Attribute(attrs, "source");
    // An external tile set is read by a nested parse of its file. The firstgid of the referencing
    // element waits in m_uPendingFirstGid for the tile set element inside that file.
    if (!source.empty()) {
        // The depth counter stops chains longer than four, including a file that names itself; the
        // reference is then skipped after a log line.
        if (m_nTilesetDepth >= kMaxTilesetDepth) {
            CCLog("TMX: [%s] external tile sets nested too deeply", source.c_str());
            return;
        }
        const std::string path = resolvePath(source);
        m_uPendingFirstGid = static_cast<unsigned int>(IntAttribute(attrs, "firstgid"));
        ++m_nTilesetDepth;
        parseXMLFile(path.c_str());
        --m_nTilesetDepth;
        // A document without a tile set element leaves nothing for the next one.
        m_uPendingFirstGid = 0;
        return;
    }
    // The array holds the only reference once the creation reference is released below.
    CCTMXTilesetInfo* tileset = new CCTMXTilesetInfo();
    tileset->m_sName = Attribute(attrs, "name");
    // A pending firstgid from the referencing element overrides the file's own value. It is
    // cleared right away so later tile sets use their own attribute; a pending 0 also falls back
    // to the attribute.
    if (m_uPendingFirstGid != 0) {
        tileset->m_uFirstGid = m_uPendingFirstGid;
        m_uPendingFirstGid = 0;
    } else {
        tileset->m_uFirstGid = static_cast<unsigned int>(IntAttribute(attrs, "firstgid"));
    }
    tileset->m_uSpacing = static_cast<unsigned int>(IntAttribute(attrs, "spacing"));
    tileset->m_uMargin = static_cast<unsigned int>(IntAttribute(attrs, "margin"));
    tileset->m_tTileSize = CCSize(FloatAttribute(attrs, "tilewidth"), FloatAttribute(attrs, "tileheight"));
    if (m_pTilesets != nullptr) m_pTilesets->addObject(tileset);
    tileset->release();
}

void CCTMXMapInfo::startTile(const TMXAttributeMap& attrs) {
    CCTMXTilesetInfo* tileset = Last<CCTMXTilesetInfo>(m_pTilesets);
    if (tileset == nullptr) {
        CCLog("TMX: [%s] tile %s outside a tile set ignored", m_sTMXFileName.c_str(), Attribute(attrs, "id").c_str());
        // Its properties have nowhere to go.
        m_nParentElement = TMXPropertyNone;
        return;
    }
    // The tile's GID is the set's first GID plus its id, for example 101 + 5 = 106. A fresh, empty
    // dictionary replaces any earlier one stored under that GID.
    m_uParentGID = tileset->m_uFirstGid + static_cast<unsigned int>(IntAttribute(attrs, "id"));
    if (m_pTileProperties != nullptr)
        m_pTileProperties->setObject(CCDictionary::create(), static_cast<int>(m_uParentGID));
    m_nParentElement = TMXPropertyTile;
}

void CCTMXMapInfo::startLayer(const TMXAttributeMap& attrs) {
    CCTMXLayerInfo* layer = new CCTMXLayerInfo();
    layer->m_sName = Attribute(attrs, "name");
    layer->m_tLayerSize = CCSize(FloatAttribute(attrs, "width"), FloatAttribute(attrs, "height"));
    // Only the exact text "0" hides a layer; a missing attribute leaves it visible.
    layer->m_bVisible = Attribute(attrs, "visible") != "0";
    const std::string opacity = Attribute(attrs, "opacity");
    if (opacity.empty()) {
        layer->m_cOpacity = 255;
    } else {
        // Opacity is scaled to 0..255 and truncated. "0.5" gives 127.5, so 127, while "2" gives
        // 510 and 510 & 0xFF = 254. A non-finite or huge value gives 0.
        const double scaled = std::atof(opacity.c_str()) * 255.0;
        // Out-of-range values keep the low eight bits of their integer part.
        const long whole = std::isfinite(scaled) && std::fabs(scaled) < 1e15 ? static_cast<long>(scaled) : 0;
        layer->m_cOpacity = static_cast<unsigned char>(whole & 0xFF);
    }
    // The offset stays in tiles, as read.
    layer->m_tOffset = CCPoint(FloatAttribute(attrs, "x"), FloatAttribute(attrs, "y"));
    if (m_pLayers != nullptr) m_pLayers->addObject(layer);
    layer->release();
    m_nParentElement = TMXPropertyLayer;
}

void CCTMXMapInfo::startObjectGroup(const TMXAttributeMap& attrs) {
    CCTMXObjectGroup* group = new CCTMXObjectGroup();
    group->setGroupName(Attribute(attrs, "name").c_str());
    // The offset is turned into pixels with the map's tile size, which is zero unless the map
    // element came first. For x = 2 and tiles 32 wide the offset is 64.
    group->setPositionOffset(
        CCPoint(FloatAttribute(attrs, "x") * m_tTileSize.width, FloatAttribute(attrs, "y") * m_tTileSize.height));
    if (m_pObjectGroups != nullptr) m_pObjectGroups->addObject(group);
    group->release();
    m_nParentElement = TMXPropertyObjectGroup;
}

void CCTMXMapInfo::startImage(const TMXAttributeMap& attrs) {
    CCTMXTilesetInfo* tileset = Last<CCTMXTilesetInfo>(m_pTilesets);
    // The image belongs to the last tile set read; an image before any tile set is ignored.
    if (tileset == nullptr) return;
    const std::string source = Attribute(attrs, "source");
    const size_t slash = m_sTMXFileName.rfind('/');
    // With a folder in the file name, "a/b.tmx" and "t.png" give "a/t.png". Otherwise the resource
    // path is put in front, or the name is kept bare.
    if (slash != std::string::npos) {
        tileset->m_sSourceImage = m_sTMXFileName.substr(0, slash + 1) + source;
    } else {
        tileset->m_sSourceImage = m_sResourcePath.empty() ? source : m_sResourcePath + "/" + source;
    }
}

std::string CCTMXMapInfo::resolvePath(const std::string& source) const {
    const size_t slash = m_sTMXFileName.rfind('/');
    std::string path;
    if (slash != std::string::npos) {
        path = m_sTMXFileName.substr(0, slash + 1) + source;
    } else {
        // Without a folder the name stays relative: it never turns into a name
        // at the file-system root.
        path = m_sResourcePath.empty() ? source : m_sResourcePath + "/" + source;
    }
    // The combined name is then looked up through the file utilities, like a document name.
    return CCFileUtils::sharedFileUtils()->fullPathForFilename(path.c_str());
}

void CCTMXMapInfo::startData(const TMXAttributeMap& attrs) {
    // Each data element says for itself how it is stored.
    m_nLayerAttribs = TMXLayerAttribNone;
    m_sCurrentString.clear();
    m_bStoringCharacters = false;
    if (Attribute(attrs, "encoding") != "base64") return;
    m_nLayerAttribs |= TMXLayerAttribBase64;
    m_bStoringCharacters = true;
    const std::string compression = Attribute(attrs, "compression");
    if (compression == "gzip") m_nLayerAttribs |= TMXLayerAttribGzip;
    else if (compression == "zlib") m_nLayerAttribs |= TMXLayerAttribZlib;
}

// An object outside any group is dropped, and its properties are dropped with it.
void CCTMXMapInfo::startObject(const TMXAttributeMap& attrs) {
    CCTMXObjectGroup* group = Last<CCTMXObjectGroup>(m_pObjectGroups);
    if (group == nullptr) {
        CCLog("TMX: [%s] object %s outside an object group ignored", m_sTMXFileName.c_str(),
              Attribute(attrs, "name").c_str());
        m_nParentElement = TMXPropertyNone;
        return;
    }
    CCDictionary* object = CCDictionary::create();
    // Missing attributes become empty texts, so these five keys are always present.
    for (const char* key : {"name", "type", "width", "height", "gid"})
        object->setObject(Text(Attribute(attrs, key)), key);
    const CCPoint offset = group->getPositionOffset();
    // x is the whole part of the attribute plus the group offset.
    object->setObject(Number(double(IntAttribute(attrs, "x")) + ToInt(offset.x)), "x");
    // Top-down y of the top edge becomes bottom-up y of the bottom edge.
    const int mapHeight = ToInt(double(m_tMapSize.height) * m_tTileSize.height);
    // With a map 10 rows tall of 32-pixel tiles the height is 320; an object at y = 64 with height
    // 32 and no offset gets 320 - 64 - 32 = 224.
    const double y =
        double(mapHeight) - (double(IntAttribute(attrs, "y")) + ToInt(offset.y)) - IntAttribute(attrs, "height");
    object->setObject(Number(y), "y");
    if (group->getObjects() != nullptr) group->getObjects()->addObject(object);
    m_nParentElement = TMXPropertyObject;
}

void CCTMXMapInfo::startProperty(const TMXAttributeMap& attrs) {
    CCDictionary* target = nullptr;
    // m_nParentElement picks the dictionary; a property with no current owner, or whose owner is
    // missing, is dropped.
    switch (m_nParentElement) {
        case TMXPropertyMap: target = m_pProperties; break;
        case TMXPropertyLayer: {
            CCTMXLayerInfo* layer = Last<CCTMXLayerInfo>(m_pLayers);
            target = layer ? layer->getProperties() : nullptr;
            break;
        }
        case TMXPropertyObjectGroup: {
            CCTMXObjectGroup* group = Last<CCTMXObjectGroup>(m_pObjectGroups);
            target = group ? group->getProperties() : nullptr;
            break;
        }
        case TMXPropertyObject: target = LastObject(m_pObjectGroups); break;
        case TMXPropertyTile:
            if (m_pTileProperties != nullptr) {
                target = dynamic_cast<CCDictionary*>(m_pTileProperties->objectForKey(static_cast<int>(m_uParentGID)));
            }
            break;
        default: break;
    }
    if (target != nullptr) target->setObject(Text(Attribute(attrs, "value")), Attribute(attrs, "name"));
}

// The group is not null whenever the object is, because LastObject reaches the object through that
// same last group.
void CCTMXMapInfo::startPolygon(const TMXAttributeMap& attrs) {
    CCTMXObjectGroup* group = Last<CCTMXObjectGroup>(m_pObjectGroups);
    CCDictionary* object = LastObject(m_pObjectGroups);
    const std::string points = Attribute(attrs, "points");
    if (object == nullptr || points.empty()) return;
    const CCPoint offset = group->getPositionOffset();
    CCArray* list = CCArray::create();
    size_t start = 0;
    while (true) {
        // Points are split on single spaces. "0,0 32,-16" with offset (64, 0) gives {64, 0} and
        // {96, -16}. Back-to-back spaces add an empty dictionary, and a token with no comma gets
        // only an x.
        const size_t space = points.find(' ', start);
        const std::string token = points.substr(start, space == std::string::npos ? std::string::npos : space - start);
        CCDictionary* point = CCDictionary::create();
        if (!token.empty()) {
            const size_t comma = token.find(',');
            point->setObject(Number(double(std::atoi(token.substr(0, comma).c_str())) + ToInt(offset.x)), "x");
            if (comma != std::string::npos) {
                point->setObject(Number(double(std::atoi(token.c_str() + comma + 1)) + ToInt(offset.y)), "y");
            }
        }
        list->addObject(point);
        if (space == std::string::npos) break;
        start = space + 1;
    }
    // The list replaces any earlier "points" value of that object.
    object->setObject(list, "points");
}

void CCTMXMapInfo::endElement(void*, const char* name) {
    if (name == nullptr) return;
    // Only these four closing elements end property routing; other closing elements leave the
    // current owner as it is.
    if (std::strcmp(name, "data") == 0) {
        endData();
    } else if (std::strcmp(name, "map") == 0 || std::strcmp(name, "layer") == 0 ||
               std::strcmp(name, "objectgroup") == 0 || std::strcmp(name, "object") == 0) {
        m_nParentElement = TMXPropertyNone;
    }
}

// Data that was not base64 leaves the layer untouched here.
void CCTMXMapInfo::endData() {
    if (!(m_nLayerAttribs & TMXLayerAttribBase64)) return;
    m_bStoringCharacters = false;
    CCTMXLayerInfo* layer = Last<CCTMXLayerInfo>(m_pLayers);
    // On refusal the layer keeps whatever tiles it had before, which is null for a layer that had
    // none.
    if (layer != nullptr && !decodeTiles(layer)) {
        CCLog("TMX: [%s] layer %s: tile data refused", m_sTMXFileName.c_str(), layer->m_sName.c_str());
    }
    // What one data element held never reaches the next.
    m_sCurrentString.clear();
}

// The layer size sets the cell count and each cell takes four bytes. A 100x100 layer has 10,000
// cells, needs at least 40,000 decoded bytes, and uses 40,000 as its inflate hint.
bool CCTMXMapInfo::decodeTiles(CCTMXLayerInfo* layer) {
    const unsigned long cells = ccTMXCellCount(layer->m_tLayerSize);
    if (cells == 0) return false;
    unsigned char* decoded = nullptr;
    int length = base64Decode(reinterpret_cast<const unsigned char*>(m_sCurrentString.data()),
                              static_cast<unsigned int>(m_sCurrentString.size()), &decoded);
    if (decoded == nullptr) return false;
    if (m_nLayerAttribs & (TMXLayerAttribGzip | TMXLayerAttribZlib)) {
        unsigned char* inflated = nullptr;
        // The hint is capped at 4,194,304 bytes; inflating may grow past it.
        const unsigned long hint = cells * 4 < kMaxInflateHint ? cells * 4 : kMaxInflateHint;
        length = ZipUtils::ccInflateMemoryWithHint(decoded, static_cast<unsigned int>(length), &inflated,
                                                   static_cast<unsigned int>(hint));
        // The base64 buffer is freed whether inflating succeeded or not.
        std::free(decoded);
        decoded = inflated;
        if (decoded == nullptr) return false;
    }
    // Short data would leave cells the layer reads past the end of.
    if (length < 0 || static_cast<unsigned long>(length) / 4 < cells) {
        std::free(decoded);
        return false;
    }
    uint32_t* tiles = static_cast<uint32_t*>(std::malloc(cells * sizeof(uint32_t)));
    if (tiles != nullptr) {
        for (unsigned long i = 0; i < cells; ++i) {
            const unsigned char* p = decoded + i * 4;
            // GIDs are read little-endian whatever the host order. The bytes 01 00 00 80 give
            // 0x80000001, which is GID 1 with the horizontal flag.
            tiles[i] = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
        }
    }
    std::free(decoded);
    if (tiles == nullptr) return false;
    // A second data element for the same layer replaces the first one's tiles and frees them if
    // they were owned.
    if (layer->m_bOwnTiles) std::free(layer->m_pTiles);
    layer->m_pTiles = tiles;
    layer->m_bOwnTiles = true;
    return true;
}

void CCTMXMapInfo::textHandler(void*, const char* ch, int len) {
    // The reader may hand over text in several pieces, so pieces are appended only while a base64
    // data element is open.
    if (m_bStoringCharacters && ch != nullptr && len > 0) m_sCurrentString.append(ch, static_cast<size_t>(len));
}

}  // namespace e2d
