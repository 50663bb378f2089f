// CCString: a reference-counted byte string with number conversions and
// printf-style construction.
#pragma once

#include <cstdarg>
#include <string>

#include "base/CCObject.h"

namespace e2d {

class CCString : public CCObject {
public:
    // Work buffer of one formatting call; output is cut to one byte less.
    static constexpr size_t kMaxStringLen = 100 * 1024;

    CCString();
    CCString(const char* str);
    CCString(const std::string& str);
    CCString(const CCString& str);
    ~CCString() override;

    CCString& operator=(const CCString& other);

    bool initWithFormat(const char* format, ...);
    bool initWithFormatAndValist(const char* format, va_list ap);

    const char* getCString() const;
    unsigned int length() const;
    // strcmp with another text.
    int compare(const char* pStr) const;

    // C conversions of the text; 0 / false for an empty text.
    int intValue() const;
    unsigned int uintValue() const;
    float floatValue() const;
    double doubleValue() const;
    // False only for "", "0" and "false" exactly.
    bool boolValue() const;

    // A new string of the text up to its first zero byte: +1, caller releases.
    CCObject* copyWithZone(CCZone* pZone) override;
    // Equal texts, byte for byte; false for anything that is not a CCString.
    bool isEqual(const CCObject* pObject) override;
    void acceptVisitor(CCDataVisitor& visitor) override;

    // ----- creation (all autoreleased) -----
    static CCString* create(const std::string& str);
    // Output longer than kMaxStringLen - 1 characters is cut.
    static CCString* createWithFormat(const char* format, ...);
    // The bytes up to the first zero byte; null for null data.
    static CCString* createWithData(const unsigned char* pData, unsigned long nLen);
    // The file's bytes through the file utilities; null when it cannot be read.
    static CCString* createWithContentsOfFile(const char* pszFileName);

    std::string m_sString;
};

}  // namespace e2d
