// CCTMXObjectGroup: objects and properties of one TMX object group.
#include "tilemaps/CCTMXObjectGroup.h"

#include <cstring>

namespace e2d {

// Both members are owned: the dictionary from new, the array retained after create; the destructor
// releases both.
CCTMXObjectGroup::CCTMXObjectGroup() : m_tPositionOffset(CCPointZero) {
    m_pProperties = new CCDictionary();
    m_pObjects = CCArray::create();
    m_pObjects->retain();
}

CCTMXObjectGroup::~CCTMXObjectGroup() {
    CC_SAFE_RELEASE(m_pObjects);
    CC_SAFE_RELEASE(m_pProperties);
}

void CCTMXObjectGroup::setProperties(CCDictionary* properties) {
    // Retaining before releasing keeps an object that is passed in again alive.
    CC_SAFE_RETAIN(properties);
    CC_SAFE_RELEASE(m_pProperties);
    m_pProperties = properties;
}

void CCTMXObjectGroup::setObjects(CCArray* objects) {
    CC_SAFE_RETAIN(objects);
    CC_SAFE_RELEASE(m_pObjects);
    m_pObjects = objects;
}

// Linear scan returning the first dictionary whose "name" string equals objectName; entries that
// are not dictionaries or have no string name are skipped.
CCDictionary* CCTMXObjectGroup::objectNamed(const char* objectName) {
    if (m_pObjects == nullptr || objectName == nullptr) return nullptr;
    for (unsigned int i = 0; i < m_pObjects->count(); ++i) {
        CCDictionary* object = dynamic_cast<CCDictionary*>(m_pObjects->objectAtIndex(i));
        if (object == nullptr) continue;
        CCString* name = dynamic_cast<CCString*>(object->objectForKey(std::string("name")));
        if (name != nullptr && std::strcmp(name->getCString(), objectName) == 0) return object;
    }
    return nullptr;
}

CCString* CCTMXObjectGroup::propertyNamed(const char* propertyName) {
    if (m_pProperties == nullptr || propertyName == nullptr) return nullptr;
    // Null as well when the value is not a CCString.
    return dynamic_cast<CCString*>(m_pProperties->objectForKey(std::string(propertyName)));
}

}  // namespace e2d
