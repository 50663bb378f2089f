// CCDictMaker: the property-list SAX builder. Containers are created as their
// elements open and stored in their parent at once; scalars when they close.
#include "support/CCDictMaker.h"

#include <cstring>

#include "base/CCArray.h"
#include "base/CCDictionary.h"
#include "base/CCString.h"

namespace e2d {

// Drops the reference keepAlive took on each container, then any root still held. Both dictionary
// methods null m_pRootDict before returning, so the root handed to the caller is not released
// here.
CCDictMaker::~CCDictMaker() {
    for (CCObject* pObject : m_vecKeptAlive) {
        pObject->release();
    }
    if (m_pRootArray != nullptr) {
        m_pRootArray->release();
    }
    if (m_pRootDict != nullptr) {
        m_pRootDict->release();
    }
}

// The root dict had its creation reference, now kept by keepAlive, plus the retain from
// startElement. Handing it out without releasing that retain gives the caller its +1.
CCDictionary* CCDictMaker::dictionaryWithContentsOfFile(const char* pFileName) {
    m_eResultType = SAX_RESULT_DICT;
    CCSAXParser oParser;
    oParser.init("UTF-8");
    oParser.setDelegator(this);
    oParser.parse(pFileName);
    CCDictionary* pRoot = m_pRootDict;
    m_pRootDict = nullptr;
    return pRoot;
}

CCDictionary* CCDictMaker::dictionaryWithData(const char* pData, unsigned int uLength) {
    m_eResultType = SAX_RESULT_DICT;
    CCSAXParser oParser;
    oParser.init("UTF-8");
    oParser.setDelegator(this);
    oParser.parse(pData, uLength);
    CCDictionary* pRoot = m_pRootDict;
    m_pRootDict = nullptr;
    return pRoot;
}

void CCDictMaker::keepAlive(CCObject* pObject) {
    // The maker's own reference replaces the creation one; the parent or the
    // root holds another.
    m_vecKeptAlive.push_back(pObject);
}

void CCDictMaker::startElement(void*, const char* name, const char**) {
    // eParent is the innermost open container, read before this element pushes its own state; it
    // is SAX_NONE at the top level.
    CCSAXState eParent = m_tStateStack.empty() ? SAX_NONE : m_tStateStack.back();
    if (std::strcmp(name, "dict") == 0) {
        m_pCurDict = new CCDictionary();
        // Only the first dict becomes the root. Later top-level dicts are still built and kept
        // alive, but they are not returned.
        if (m_eResultType == SAX_RESULT_DICT && m_pRootDict == nullptr) {
            m_pRootDict = m_pCurDict;
            m_pRootDict->retain();
        }
        m_tState = SAX_DICT;
        if (eParent == SAX_DICT && !m_tDictStack.empty()) {
            // A nested dict is stored under the last key read: <key>frames</key><dict> puts the
            // new dict at "frames" in its parent.
            m_tDictStack.back()->setObject(m_pCurDict, m_sCurKey);
        } else if (eParent == SAX_ARRAY && m_pArray != nullptr) {
            m_pArray->addObject(m_pCurDict);
        }
        keepAlive(m_pCurDict);
        m_tStateStack.push_back(SAX_DICT);
        m_tDictStack.push_back(m_pCurDict);
    } else if (std::strcmp(name, "array") == 0) {
        CCArray* pArray = new CCArray();
        if (m_eResultType == SAX_RESULT_ARRAY && m_pRootArray == nullptr) {
            m_pRootArray = pArray;
            m_pRootArray->retain();
        }
        m_tState = SAX_ARRAY;
        if (eParent == SAX_ARRAY && !m_tArrayStack.empty()) {
            // Arrays attach the same way as dicts: appended inside an array, or stored under the
            // last key inside a dict.
            m_tArrayStack.back()->addObject(pArray);
        } else if (eParent == SAX_DICT && m_pCurDict != nullptr) {
            m_pCurDict->setObject(pArray, m_sCurKey);
        }
        m_pArray = pArray;
        keepAlive(pArray);
        m_tStateStack.push_back(SAX_ARRAY);
        m_tArrayStack.push_back(pArray);
    } else if (std::strcmp(name, "key") == 0) {
        // Scalar elements only set m_tState here. textHandler gathers their text, and endElement
        // stores it.
        m_tState = SAX_KEY;
    } else if (std::strcmp(name, "integer") == 0) {
        m_tState = SAX_INT;
    } else if (std::strcmp(name, "real") == 0) {
        m_tState = SAX_REAL;
    } else if (std::strcmp(name, "string") == 0) {
        m_tState = SAX_STRING;
    } else {
        // Any other element, including true and false, sets SAX_NONE, so its text is ignored.
        m_tState = SAX_NONE;
    }
}

void CCDictMaker::storeValue(CCObject* pValue) {
    // With no container open, the value takes the dictionary branch, which stores it only when
    // m_pCurDict is set.
    CCSAXState eContainer = m_tStateStack.empty() ? SAX_DICT : m_tStateStack.back();
    if (eContainer == SAX_DICT && m_pCurDict != nullptr) {
        m_pCurDict->setObject(pValue, m_sCurKey);
    } else if (eContainer == SAX_ARRAY && m_pArray != nullptr) {
        m_pArray->addObject(pValue);
    }
}

void CCDictMaker::endElement(void*, const char* name) {
    if (std::strcmp(name, "dict") == 0) {
        if (!m_tStateStack.empty()) m_tStateStack.pop_back();
        if (!m_tDictStack.empty()) m_tDictStack.pop_back();
        // Once a dict closes, the enclosing dict at the new stack top becomes current again.
        if (!m_tDictStack.empty()) m_pCurDict = m_tDictStack.back();
    } else if (std::strcmp(name, "array") == 0) {
        if (!m_tStateStack.empty()) m_tStateStack.pop_back();
        if (!m_tArrayStack.empty()) m_tArrayStack.pop_back();
        if (!m_tArrayStack.empty()) m_pArray = m_tArrayStack.back();
    } else if (std::strcmp(name, "true") == 0 || std::strcmp(name, "false") == 0) {
        // true and false carry no text, so the value comes from the element name. The release
        // drops this function's creation reference after storing.
        CCString* pValue = new CCString(name[0] == 't' ? "1" : "0");
        storeValue(pValue);
        pValue->release();
    } else if (std::strcmp(name, "string") == 0 || std::strcmp(name, "integer") == 0 ||
               std::strcmp(name, "real") == 0) {
        CCString* pValue = new CCString();
        // swap moves the gathered text into the CCString. The clear below makes sure the next
        // scalar starts empty.
        pValue->m_sString.swap(m_sCurValue);
        storeValue(pValue);
        pValue->release();
        m_sCurValue.clear();
    }
    m_tState = SAX_NONE;
}

void CCDictMaker::textHandler(void*, const char* s, int len) {
    if (m_tState == SAX_NONE || len < 0) {
        return;
    }
    switch (m_tState) {
        case SAX_KEY: m_sCurKey.assign(s, static_cast<size_t>(len)); break;
        case SAX_INT:
        case SAX_REAL:
        // Value text is appended because the parser may deliver one element's text in several
        // calls.
        case SAX_STRING: m_sCurValue.append(s, static_cast<size_t>(len)); break;
        default: break;
    }
}

}  // namespace e2d
