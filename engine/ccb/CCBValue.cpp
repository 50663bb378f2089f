// CCBValue and ccColor3BWapper: the boxed scene-file values.
#include "ccb/CCBValue.h"

namespace e2d {
namespace extension {

// Shared first step of every create: it sets the type tag and autoreleases, so a caller must
// retain the value to keep it past the current pool.
CCBValue* CCBValue::make(int type) {
    CCBValue* v = new CCBValue();
    v->mType = type;
    v->autorelease();
    return v;
}

CCBValue* CCBValue::create(int nValue) {
    CCBValue* v = make(kIntValue);
    v->m_value.nValue = nValue;
    return v;
}

CCBValue* CCBValue::create(float fValue) {
    CCBValue* v = make(kFloatValue);
    v->m_value.fValue = fValue;
    return v;
}

CCBValue* CCBValue::create(bool bValue) {
    CCBValue* v = make(kBoolValue);
    // Stored as 1 or 0 in the int slot, the exact value getBoolValue compares against.
    v->m_value.nValue = bValue ? 1 : 0;
    return v;
}

CCBValue* CCBValue::create(unsigned char byValue) {
    CCBValue* v = make(kUnsignedCharValue);
    v->m_value.nValue = byValue;
    return v;
}

CCBValue* CCBValue::create(const char* pszValue) {
    CCBValue* v = make(kStringValue);
    // A null text is stored as an empty string.
    v->m_strValue = pszValue ? pszValue : "";
    return v;
}

// A float is truncated toward zero: 2.9 gives 2 and -2.9 gives -2.
int CCBValue::getIntValue() const { return mType == kFloatValue ? int(m_value.fValue) : m_value.nValue; }

float CCBValue::getFloatValue() const { return mType == kFloatValue ? m_value.fValue : float(m_value.nValue); }

// True only when the int slot holds exactly 1: an int value of 2 gives false, and a float value
// always gives false.
bool CCBValue::getBoolValue() const { return mType != kFloatValue && m_value.nValue == 1; }

// Narrowing wraps modulo 256: an int of 300, or a float of 300.7 truncated to 300, gives 44.
unsigned char CCBValue::getByteValue() const { return static_cast<unsigned char>(getIntValue()); }

ccColor3BWapper* ccColor3BWapper::create(const ccColor3B& color) {
    ccColor3BWapper* w = new ccColor3BWapper();
    w->m_color = color;
    w->autorelease();
    return w;
}

}  // namespace extension
}  // namespace e2d
