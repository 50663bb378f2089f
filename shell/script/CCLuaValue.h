// CCLuaStackValue: a tagged value the Lua stack pushes as a Lua value (numbers,
// booleans, strings, string-keyed dictionaries, arrays and engine objects).
#pragma once

#include <map>
#include <string>
#include <vector>

namespace e2d {

class CCObject;
class CCLuaStackValue;

typedef std::map<std::string, CCLuaStackValue> CCLuaValueDict;  // pushed in key order
typedef std::vector<CCLuaStackValue> CCLuaValueArray;

enum CCLuaValueType {
    CCLuaValueTypeInt = 0,
    CCLuaValueTypeFloat = 1,
    CCLuaValueTypeBoolean = 2,
    CCLuaValueTypeString = 3,
    CCLuaValueTypeDict = 4,
    CCLuaValueTypeArray = 5,
    CCLuaValueTypeCCObject = 6,
};

class CCLuaStackValue {
public:
    static CCLuaStackValue intValue(int nValue);
    static CCLuaStackValue floatValue(float fValue);
    static CCLuaStackValue booleanValue(bool bValue);
    static CCLuaStackValue stringValue(const std::string& strValue);
    static CCLuaStackValue dictValue(const CCLuaValueDict& dict);
    static CCLuaStackValue arrayValue(const CCLuaValueArray& array);
    // The object is not retained; it must outlive the push.
    static CCLuaStackValue ccobjectValue(CCObject* pObject, const char* pszTypeName);

    CCLuaStackValue() : m_nType(CCLuaValueTypeInt), m_pTypeName(nullptr) { m_field.intValue = 0; }
    CCLuaStackValue(const CCLuaStackValue& rhs);
    CCLuaStackValue& operator=(const CCLuaStackValue& rhs);
    ~CCLuaStackValue();

    int getType() const { return m_nType; }
    const std::string& getCCObjectTypename() const { return *m_pTypeName; }
    int intValue() const { return m_field.intValue; }
    float floatValue() const { return m_field.floatValue; }
    bool booleanValue() const { return m_field.booleanValue; }
    const std::string& stringValue() const { return *m_field.stringValue; }
    const CCLuaValueDict& dictValue() const { return *m_field.dictValue; }
    const CCLuaValueArray& arrayValue() const { return *m_field.arrayValue; }
    CCObject* ccobjectValue() const { return m_field.ccobjectValue; }

private:
    void copy(const CCLuaStackValue& rhs);
    void clear();

    union {
        int intValue;
        float floatValue;
        bool booleanValue;
        std::string* stringValue;     // owned
        CCLuaValueDict* dictValue;    // owned
        CCLuaValueArray* arrayValue;  // owned
        CCObject* ccobjectValue;      // not owned
    } m_field;
    int m_nType;
    std::string* m_pTypeName;  // owned; kind 6 only
};

}  // namespace e2d
