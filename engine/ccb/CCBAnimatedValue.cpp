// CCBAnimatedValue: making, copying and boxing the unboxed keyframe and base values.
#include "ccb/CCBAnimatedValue.h"

#include <utility>

#include "base/CCArray.h"
#include "ccb/CCBValue.h"

namespace e2d {
namespace extension {

namespace {
// The number a boxed value stands for: a CCBValue other than text.
bool boxedNumber(CCObject* pValue, float* pOut) {
    // A null pointer or any other object type casts to null. An int is widened to float, and every
    // other non-text type is read through getFloatValue.
    CCBValue* v = dynamic_cast<CCBValue*>(pValue);
    if (!v || v->getType() == CCBValue::kStringValue) return false;
    *pOut = v->getType() == CCBValue::kIntValue ? float(v->getIntValue()) : v->getFloatValue();
    return true;
}

CCBValue* boxedOfType(CCObject* pValue, int type) {
    CCBValue* v = dynamic_cast<CCBValue*>(pValue);
    return v && v->getType() == type ? v : nullptr;
}
}  // namespace

// Copy construction goes through operator=, which relies on the fresh object's defaults: kind
// kNone and no object held.
CCBAnimatedValue::CCBAnimatedValue(const CCBAnimatedValue& other) { *this = other; }

CCBAnimatedValue& CCBAnimatedValue::assignHolding(const CCBAnimatedValue& other) {
    if (this == &other) return *this;
    // Both objects are retained before takeFields releases this value's own. This keeps them alive
    // when both sides hold the same object.
    if (other.m_pObject) other.m_pObject->retain();
    if (other.m_pBoxed) other.m_pBoxed->retain();
    takeFields(other);
    return *this;
}

void CCBAnimatedValue::takeFields(const CCBAnimatedValue& other) {
    reset(other.m_eKind);
    m_fX = other.m_fX;
    m_fY = other.m_fY;
    m_nType = other.m_nType;
    m_color = other.m_color;
    m_pObject = other.m_pObject;
    m_pBoxed = other.m_pBoxed;
}

// The moved-to object starts from the defaults, so the reset in takeFields has nothing to release.
CCBAnimatedValue::CCBAnimatedValue(CCBAnimatedValue&& other) noexcept { *this = std::move(other); }

CCBAnimatedValue& CCBAnimatedValue::operator=(CCBAnimatedValue&& other) noexcept {
    if (this == &other) return *this;
    // takeFields copies the pointers without retaining them. Clearing them in other hands its
    // references over, so they are not released twice.
    takeFields(other);
    other.m_pObject = nullptr;
    other.m_pBoxed = nullptr;
    other.m_eKind = kNone;
    return *this;
}

void CCBAnimatedValue::releaseObjects() {
    if (m_pObject) m_pObject->release();
    if (m_pBoxed) m_pBoxed->release();
    m_pObject = nullptr;
    m_pBoxed = nullptr;
}

void CCBAnimatedValue::setObject(CCObject* pObject) {
    if (pObject) pObject->retain();
    reset(kObject);
    m_pObject = pObject;
}

// For the other kinds, the boxed form is made on the first call and cached in the mutable
// m_pBoxed; later calls return that same object. For example, setNumber(2) followed by two
// object() calls yields one CCBValue holding 2.
CCObject* CCBAnimatedValue::object() const {
    if (m_eKind == kObject) return m_pObject;
    if (m_pBoxed || m_eKind == kNone) return m_pBoxed;
    switch (m_eKind) {
        case kNumber: m_pBoxed = CCBValue::create(m_fX); break;
        case kFlag: m_pBoxed = CCBValue::create(m_nType != 0); break;
        case kByte: m_pBoxed = CCBValue::create((unsigned char)m_nType); break;
        case kColor: m_pBoxed = ccColor3BWapper::create(m_color); break;
        case kPair: m_pBoxed = CCArray::create(CCBValue::create(m_fX), CCBValue::create(m_fY), nullptr); break;
        case kPairWithType:
            m_pBoxed =
                CCArray::create(CCBValue::create(m_fX), CCBValue::create(m_fY), CCBValue::create(m_nType), nullptr);
            break;
        default: return nullptr;
    }
    // This retain is the reference that releaseObjects gives up on the next setter, assignment or
    // destruction.
    m_pBoxed->retain();
    return m_pBoxed;
}

bool CCBAnimatedValue::number(float* pOut) const {
    switch (m_eKind) {
        case kObject: return boxedNumber(m_pObject, pOut);
        case kNumber: *pOut = m_fX; return true;
        case kFlag:
        // A flag reads as 1 or 0, and a byte as its value from 0 to 255.
        case kByte: *pOut = float(m_nType); return true;
        default: return false;
    }
}

bool CCBAnimatedValue::boxedNumberAt(unsigned n, float* pOut) const {
    // The unboxed pairs are read inline; a pair has no number past the type.
    if (m_eKind != kObject) return false;
    // A boxed pair must be a CCArray whose n-th element is a non-text CCBValue. An n at or past
    // its count gives false.
    CCArray* values = dynamic_cast<CCArray*>(m_pObject);
    return values && n < values->count() && boxedNumber(values->objectAtIndex(n), pOut);
}

bool CCBAnimatedValue::flag(bool* pOut) const {
    if (m_eKind == kObject) {
        CCBValue* v = boxedOfType(m_pObject, CCBValue::kBoolValue);
        if (v) *pOut = v->getBoolValue();
        return v != nullptr;
    }
    if (m_eKind != kFlag) return false;
    *pOut = m_nType == 1;
    return true;
}

bool CCBAnimatedValue::byte(unsigned char* pOut) const {
    if (m_eKind == kObject) {
        CCBValue* v = boxedOfType(m_pObject, CCBValue::kUnsignedCharValue);
        if (v) *pOut = v->getByteValue();
        return v != nullptr;
    }
    if (m_eKind != kByte) return false;
    *pOut = (unsigned char)m_nType;
    return true;
}

bool CCBAnimatedValue::boxedColor(ccColor3B* pOut) const {
    // color() reads the kColor kind inline; here only a boxed ccColor3BWapper counts.
    ccColor3BWapper* w = m_eKind == kObject ? dynamic_cast<ccColor3BWapper*>(m_pObject) : nullptr;
    if (w) *pOut = w->getColor();
    return w != nullptr;
}

}  // namespace extension
}  // namespace e2d
