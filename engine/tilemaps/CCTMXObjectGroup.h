// CCTMXObjectGroup: one object group of a TMX map: name, offset, properties and
// objects (each a dictionary of texts), looked up by name.
#pragma once

#include <string>

#include "base/CCArray.h"
#include "base/CCDictionary.h"
#include "base/CCGeometry.h"
#include "base/CCString.h"

namespace e2d {

class CCTMXObjectGroup : public CCObject {
public:
    CCTMXObjectGroup();
    // Releases the objects and the properties.
    ~CCTMXObjectGroup() override;

    // The first object whose "name" text equals the name; null when none.
    CCDictionary* objectNamed(const char* objectName);
    // The group property of that name; null when none.
    CCString* propertyNamed(const char* propertyName);

    // Offset in pixels (the map's offset in tiles times the tile size).
    virtual const CCPoint& getPositionOffset() { return m_tPositionOffset; }
    virtual void setPositionOffset(const CCPoint& offset) { m_tPositionOffset = offset; }
    virtual CCDictionary* getProperties() { return m_pProperties; }
    // Retains the new dictionary, then releases the old one.
    virtual void setProperties(CCDictionary* properties);
    virtual CCArray* getObjects() { return m_pObjects; }
    // Retains the new array, then releases the old one.
    virtual void setObjects(CCArray* objects);

    const char* getGroupName() { return m_sGroupName.c_str(); }
    // A null name empties it.
    void setGroupName(const char* groupName) { m_sGroupName = groupName ? groupName : ""; }

protected:
    CCPoint m_tPositionOffset;
    CCDictionary* m_pProperties;
    CCArray* m_pObjects;
    std::string m_sGroupName;
};

}  // namespace e2d
