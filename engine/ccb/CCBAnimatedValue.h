// The value of a keyframe or the base value of an animated property, kept unboxed as
// the reader found it: a number, a flag, a byte, a colour, a pair (with a position or
// scale type for base values) or an engine object (a sprite frame, or anything set
// from outside). The boxed form that the engine containers hold (CCBValue, a CCArray of
// them, ccColor3BWapper) is made only when asked for.
#pragma once

#include "base/CCObject.h"
#include "base/ccTypes.h"

namespace e2d {
namespace extension {

class CCBAnimatedValue {
public:
    enum Kind { kNone, kObject, kNumber, kFlag, kByte, kColor, kPair, kPairWithType };

    CCBAnimatedValue() = default;
    CCBAnimatedValue(const CCBAnimatedValue& other);
    CCBAnimatedValue& operator=(const CCBAnimatedValue& other) {
        // Most values hold no object: their fields are copied as they are.
        if (m_pObject || m_pBoxed || other.m_pObject || other.m_pBoxed) return assignHolding(other);
        m_eKind = other.m_eKind;
        m_fX = other.m_fX;
        m_fY = other.m_fY;
        m_nType = other.m_nType;
        m_color = other.m_color;
        return *this;
    }
    // The other is left empty.
    CCBAnimatedValue(CCBAnimatedValue&& other) noexcept;
    CCBAnimatedValue& operator=(CCBAnimatedValue&& other) noexcept;
    ~CCBAnimatedValue() {
        if (m_pObject || m_pBoxed) releaseObjects();
    }

    Kind kind() const { return m_eKind; }
    bool empty() const { return m_eKind == kNone || (m_eKind == kObject && !m_pObject); }

    // Each setter replaces what the value held. setObject retains the object.
    void setObject(CCObject* pObject);
    void setNumber(float f) {
        reset(kNumber);
        m_fX = f;
    }
    void setFlag(bool b) {
        reset(kFlag);
        m_nType = b ? 1 : 0;
    }
    void setByte(unsigned char by) {
        reset(kByte);
        m_nType = by;
    }
    void setColor(const ccColor3B& color) {
        reset(kColor);
        m_color = color;
    }
    void setPair(float x, float y) {
        reset(kPair);
        m_fX = x;
        m_fY = y;
    }
    void setPairWithType(float x, float y, int type) {
        reset(kPairWithType);
        m_fX = x;
        m_fY = y;
        m_nType = type;
    }

    // The boxed form: the object set, or a new one made once from the unboxed value
    // (a float CCBValue, a bool or byte CCBValue, a ccColor3BWapper, a CCArray of two
    // float CCBValues, or of those and an int CCBValue). Null when empty.
    CCObject* object() const;

    // Readers that accept a boxed object of the matching kind as well; false when the
    // value is of another kind.
    bool number(float* pOut) const;  // a number, flag or byte
    // The n-th number of a pair (and type).
    bool numberAt(unsigned n, float* pOut) const {
        if ((m_eKind != kPair && m_eKind != kPairWithType) || n > 2) return boxedNumberAt(n, pOut);
        if (n == 2 && m_eKind != kPairWithType) return false;
        *pOut = n == 0 ? m_fX : n == 1 ? m_fY : float(m_nType);
        return true;
    }
    bool pair(float* pX, float* pY) const { return numberAt(0, pX) && numberAt(1, pY); }
    bool flag(bool* pOut) const;
    bool byte(unsigned char* pOut) const;
    bool color(ccColor3B* pOut) const {
        if (m_eKind != kColor) return boxedColor(pOut);
        *pOut = m_color;
        return true;
    }
    // The object when it is one (sprite frames and values set from outside).
    CCObject* rawObject() const { return m_eKind == kObject ? m_pObject : nullptr; }

private:
    // Lets go of the objects held (most values hold none) and takes the kind.
    void reset(Kind kind) {
        if (m_pObject || m_pBoxed) releaseObjects();
        m_eKind = kind;
    }
    void releaseObjects();
    // operator= when either side holds an object.
    CCBAnimatedValue& assignHolding(const CCBAnimatedValue& other);
    // numberAt and color for the other kinds: a boxed object of the matching kind, or false.
    bool boxedNumberAt(unsigned n, float* pOut) const;
    bool boxedColor(ccColor3B* pOut) const;
    // Takes the other's kind and fields, objects included, letting go of its own.
    void takeFields(const CCBAnimatedValue& other);

    Kind m_eKind = kNone;
    float m_fX = 0, m_fY = 0;
    int m_nType = 0;  // the position or scale type; the flag or byte
    ccColor3B m_color{};
    CCObject* m_pObject = nullptr;         // kObject: retained
    mutable CCObject* m_pBoxed = nullptr;  // the boxed form of the others, retained
};

}  // namespace extension
}  // namespace e2d
