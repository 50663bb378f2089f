// CCString: conversions, comparison, formatting and creation from bytes or files.
#include "base/CCString.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/CCDataVisitor.h"
#include "support/CCFileUtils.h"

namespace e2d {

CCString::CCString() {}

// A null pointer gives an empty text instead of a std::string built from null.
CCString::CCString(const char* str) : m_sString(str != nullptr ? str : "") {}

CCString::CCString(const std::string& str) : m_sString(str) {}

CCString::CCString(const CCString& str) : CCObject(), m_sString(str.m_sString) {}

CCString::~CCString() { m_sString.clear(); }

CCString& CCString::operator=(const CCString& other) {
    m_sString = other.m_sString;
    return *this;
}

bool CCString::initWithFormat(const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    bool bRet = initWithFormatAndValist(format, ap);
    va_end(ap);
    return bRet;
}

// The output goes to a heap buffer of kMaxStringLen bytes. vsnprintf cuts it to kMaxStringLen - 1
// characters and always ends it with a zero byte. The result is false only when the buffer cannot
// be allocated, and then the text is left unchanged.
bool CCString::initWithFormatAndValist(const char* format, va_list ap) {
    char* pBuf = static_cast<char*>(std::malloc(kMaxStringLen));
    if (pBuf == nullptr) {
        return false;
    }
    std::vsnprintf(pBuf, kMaxStringLen, format, ap);
    m_sString = pBuf;
    std::free(pBuf);
    return true;
}

const char* CCString::getCString() const { return m_sString.c_str(); }

unsigned int CCString::length() const { return static_cast<unsigned int>(m_sString.length()); }

// strcmp needs a non-null pStr.
int CCString::compare(const char* pStr) const { return std::strcmp(getCString(), pStr); }

// ===== conversions =====

int CCString::intValue() const { return m_sString.empty() ? 0 : std::atoi(m_sString.c_str()); }

// The text is parsed through atoi, so negative text wraps: "-1" gives UINT_MAX.
unsigned int CCString::uintValue() const {
    return m_sString.empty() ? 0 : static_cast<unsigned int>(std::atoi(m_sString.c_str()));
}

float CCString::floatValue() const {
    return m_sString.empty() ? 0.0f : static_cast<float>(std::atof(m_sString.c_str()));
}

double CCString::doubleValue() const { return m_sString.empty() ? 0.0 : std::atof(m_sString.c_str()); }

// The comparison is exact and case-sensitive, so "False", "no" and " 0" are all true.
bool CCString::boolValue() const { return !(m_sString.empty() || m_sString == "0" || m_sString == "false"); }

// ===== object services =====

CCObject* CCString::copyWithZone(CCZone*) { return new CCString(m_sString.c_str()); }

bool CCString::isEqual(const CCObject* pObject) {
    // dynamic_cast also accepts subclasses of CCString, which are compared by text alone; null
    // yields false.
    const CCString* pStr = dynamic_cast<const CCString*>(pObject);
    return pStr != nullptr && m_sString == pStr->m_sString;
}

void CCString::acceptVisitor(CCDataVisitor& visitor) { visitor.visit(this); }

// ===== creation =====

CCString* CCString::create(const std::string& str) {
    CCString* pRet = new CCString(str);
    pRet->autorelease();
    return pRet;
}

CCString* CCString::createWithFormat(const char* format, ...) {
    // The string is created empty first. If formatting cannot allocate its buffer, an empty
    // autoreleased string is still returned.
    CCString* pRet = CCString::create("");
    va_list ap;
    va_start(ap, format);
    pRet->initWithFormatAndValist(format, ap);
    va_end(ap);
    return pRet;
}

CCString* CCString::createWithData(const unsigned char* pData, unsigned long nLen) {
    if (pData == nullptr) {
        return nullptr;
    }
    // The text ends at the first zero byte, or after nLen bytes.
    const void* pZero = std::memchr(pData, 0, nLen);
    // Example: the bytes a, b, 0, c, d with nLen 5 give "ab". With no zero byte, all nLen bytes
    // are kept, and nLen 0 gives an empty text. memchr stops at nLen, so the data need not be
    // terminated.
    size_t nText = pZero != nullptr ? static_cast<size_t>(static_cast<const unsigned char*>(pZero) - pData) : nLen;
    return CCString::create(std::string(reinterpret_cast<const char*>(pData), nText));
}

CCString* CCString::createWithContentsOfFile(const char* pszFileName) {
    if (pszFileName == nullptr) {
        return nullptr;
    }
    unsigned long nSize = 0;
    unsigned char* pData = CCFileUtils::sharedFileUtils()->getFileData(pszFileName, "rb", &nSize);
    if (pData == nullptr) {
        return nullptr;
    }
    CCString* pRet = CCString::createWithData(pData, nSize);
    // The std::string built in createWithData holds its own copy of the bytes, so the file buffer
    // can be freed here.
    delete[] pData;
    return pRet;
}

}  // namespace e2d
