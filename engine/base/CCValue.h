// Boxed scalars that let numbers and flags live in containers and pass to
// scripts: CCBool, CCInteger, CCFloat, CCDouble. Equality is identity.
#pragma once

#include "base/CCObject.h"

namespace e2d {

// Shared creation for the boxed types: a new object with the value, autoreleased.
template <typename T, typename V>
T* ccCreateBoxed(V value) {
    T* pRet = new T(value);
    pRet->autorelease();
    return pRet;
}

class CCBool : public CCObject {
public:
    explicit CCBool(bool v) : m_bValue(v) {}
    bool getValue() const { return m_bValue; }
    static CCBool* create(bool v) { return ccCreateBoxed<CCBool>(v); }
    void acceptVisitor(CCDataVisitor& visitor) override;

private:
    bool m_bValue;
};

class CCInteger : public CCObject {
public:
    explicit CCInteger(int v) : m_nValue(v) {}
    int getValue() const { return m_nValue; }
    static CCInteger* create(int v) { return ccCreateBoxed<CCInteger>(v); }
    void acceptVisitor(CCDataVisitor& visitor) override;

private:
    int m_nValue;
};

class CCFloat : public CCObject {
public:
    explicit CCFloat(float v) : m_fValue(v) {}
    float getValue() const { return m_fValue; }
    static CCFloat* create(float v) { return ccCreateBoxed<CCFloat>(v); }
    void acceptVisitor(CCDataVisitor& visitor) override;

private:
    float m_fValue;
};

class CCDouble : public CCObject {
public:
    explicit CCDouble(double v) : m_dValue(v) {}
    double getValue() const { return m_dValue; }
    static CCDouble* create(double v) { return ccCreateBoxed<CCDouble>(v); }
    void acceptVisitor(CCDataVisitor& visitor) override;

private:
    double m_dValue;
};

}  // namespace e2d
