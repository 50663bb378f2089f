// CCLuaStackValue construction, copying and release of its owned parts.
#include "script/CCLuaValue.h"

namespace e2d {

CCLuaStackValue CCLuaStackValue::intValue(int nValue) {
    CCLuaStackValue v;
    v.m_nType = CCLuaValueTypeInt;
    v.m_field.intValue = nValue;
    return v;
}

CCLuaStackValue CCLuaStackValue::floatValue(float fValue) {
    CCLuaStackValue v;
    v.m_nType = CCLuaValueTypeFloat;
    v.m_field.floatValue = fValue;
    return v;
}

CCLuaStackValue CCLuaStackValue::booleanValue(bool bValue) {
    CCLuaStackValue v;
    v.m_nType = CCLuaValueTypeBoolean;
    v.m_field.booleanValue = bValue;
    return v;
}

// The text is copied into a heap string that the value owns; clear() deletes it.
CCLuaStackValue CCLuaStackValue::stringValue(const std::string& strValue) {
    CCLuaStackValue v;
    v.m_nType = CCLuaValueTypeString;
    v.m_field.stringValue = new std::string(strValue);
    return v;
}

CCLuaStackValue CCLuaStackValue::dictValue(const CCLuaValueDict& dict) {
    CCLuaStackValue v;
    v.m_nType = CCLuaValueTypeDict;
    v.m_field.dictValue = new CCLuaValueDict(dict);
    return v;
}

CCLuaStackValue CCLuaStackValue::arrayValue(const CCLuaValueArray& array) {
    CCLuaStackValue v;
    v.m_nType = CCLuaValueTypeArray;
    v.m_field.arrayValue = new CCLuaValueArray(array);
    return v;
}

// Only the type name is owned here; a null name is stored as "CCObject", so getCCObjectTypename
// always has a string to return for this kind.
CCLuaStackValue CCLuaStackValue::ccobjectValue(CCObject* pObject, const char* pszTypeName) {
    CCLuaStackValue v;
    v.m_nType = CCLuaValueTypeCCObject;
    v.m_field.ccobjectValue = pObject;
    v.m_pTypeName = new std::string(pszTypeName ? pszTypeName : "CCObject");
    return v;
}

// Starting as an int 0 with no type name keeps m_pTypeName null unless copy() sets it, since
// copy() touches it only for object values.
CCLuaStackValue::CCLuaStackValue(const CCLuaStackValue& rhs) : m_nType(CCLuaValueTypeInt), m_pTypeName(nullptr) {
    m_field.intValue = 0;
    copy(rhs);
}

CCLuaStackValue& CCLuaStackValue::operator=(const CCLuaStackValue& rhs) {
    // Without this check, self-assignment would delete the owned parts in clear() and then copy()
    // would read them.
    if (this != &rhs) {
        clear();
        copy(rhs);
    }
    return *this;
}

CCLuaStackValue::~CCLuaStackValue() { clear(); }

void CCLuaStackValue::copy(const CCLuaStackValue& rhs) {
    m_nType = rhs.m_nType;
    // The union is copied bit for bit first, then each owned pointer is replaced by a fresh deep
    // copy. Copying a dictionary of two entries builds a new map whose two values are copied again
    // through this function. An object pointer stays shared.
    m_field = rhs.m_field;
    switch (m_nType) {
        case CCLuaValueTypeString: m_field.stringValue = new std::string(*rhs.m_field.stringValue); break;
        case CCLuaValueTypeDict: m_field.dictValue = new CCLuaValueDict(*rhs.m_field.dictValue); break;
        case CCLuaValueTypeArray: m_field.arrayValue = new CCLuaValueArray(*rhs.m_field.arrayValue); break;
        case CCLuaValueTypeCCObject: m_pTypeName = new std::string(*rhs.m_pTypeName); break;
        default: break;
    }
}

void CCLuaStackValue::clear() {
    switch (m_nType) {
        case CCLuaValueTypeString: delete m_field.stringValue; break;
        case CCLuaValueTypeDict: delete m_field.dictValue; break;
        case CCLuaValueTypeArray: delete m_field.arrayValue; break;
        case CCLuaValueTypeCCObject: delete m_pTypeName; break;
        default: break;
    }
    // The reset to int 0 with a null type name makes a second clear(), or the destructor after
    // operator=, delete nothing twice.
    m_nType = CCLuaValueTypeInt;
    m_field.intValue = 0;
    m_pTypeName = nullptr;
}

}  // namespace e2d
