// CCDictMaker: builds a dictionary from an XML property list as the SAX events
// arrive; every scalar becomes a CCString ("true" is "1", "false" is "0"),
// dates and data are skipped.
#pragma once

#include <string>
#include <vector>

#include "support/CCSAXParser.h"

namespace e2d {

class CCArray;
class CCDictionary;
class CCObject;

enum CCSAXState {
    SAX_NONE = 0,
    SAX_KEY,
    SAX_DICT,
    SAX_INT,
    SAX_REAL,
    SAX_STRING,
    SAX_ARRAY,
};

enum CCSAXResult {
    SAX_RESULT_NONE = 0,
    SAX_RESULT_DICT,
    SAX_RESULT_ARRAY,
};

class CCDictMaker : public CCSAXDelegator {
public:
    CCDictMaker() = default;
    // Releases what it still holds; never the root handed to the caller.
    ~CCDictMaker() override;

    // +1 dictionary: the first "dict" element of the file read through the
    // file utilities; null when there is none or the file cannot be read.
    CCDictionary* dictionaryWithContentsOfFile(const char* pFileName);
    // The same over bytes in memory.
    CCDictionary* dictionaryWithData(const char* pData, unsigned int uLength);

    void startElement(void* ctx, const char* name, const char** atts) override;
    void endElement(void* ctx, const char* name) override;
    void textHandler(void* ctx, const char* s, int len) override;

private:
    // Keeps a new container alive until the maker ends, even when malformed
    // input gives it no parent.
    void keepAlive(CCObject* pObject);
    // Stores a scalar in the open container (by the container state).
    void storeValue(CCObject* pValue);

    CCSAXResult m_eResultType = SAX_RESULT_NONE;
    CCArray* m_pRootArray = nullptr;
    CCDictionary* m_pRootDict = nullptr;
    CCDictionary* m_pCurDict = nullptr;
    std::vector<CCDictionary*> m_tDictStack;
    std::string m_sCurKey;
    std::string m_sCurValue;
    CCSAXState m_tState = SAX_NONE;
    CCArray* m_pArray = nullptr;
    std::vector<CCArray*> m_tArrayStack;
    std::vector<CCSAXState> m_tStateStack;
    std::vector<CCObject*> m_vecKeptAlive;
};

}  // namespace e2d
