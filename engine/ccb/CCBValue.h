// Boxed scene-file values: numbers, flags, bytes and texts (CCBValue) and colours
// (ccColor3BWapper), so that they can sit in engine containers.
#pragma once

#include <string>

#include "base/CCObject.h"
#include "base/ccTypes.h"

namespace e2d {
namespace extension {

class CCBValue : public CCObject {
public:
    enum { kIntValue = 0, kFloatValue, kBoolValue, kUnsignedCharValue, kStringValue };

    static CCBValue* create(int nValue);
    static CCBValue* create(float fValue);
    static CCBValue* create(bool bValue);
    static CCBValue* create(unsigned char byValue);
    static CCBValue* create(const char* pszValue);

    // Each getter answers for its own type. Asked for another, the number getters
    // convert the stored number (a text value answers 0).
    int getIntValue() const;
    float getFloatValue() const;
    bool getBoolValue() const;
    unsigned char getByteValue() const;
    const char* getStringValue() const { return m_strValue.c_str(); }
    int getType() const { return mType; }

private:
    static CCBValue* make(int type);

    union {
        int nValue;
        float fValue;
    } m_value{};
    std::string m_strValue;
    int mType = kIntValue;
};

class ccColor3BWapper : public CCObject {
public:
    static ccColor3BWapper* create(const ccColor3B& color);
    const ccColor3B& getColor() const { return m_color; }

private:
    ccColor3B m_color{};
};

}  // namespace extension
}  // namespace e2d
