// CCSAXParser: turns a tinyxml2 document walk into start, end and text events.
#include "support/CCSAXParser.h"

#include <cstring>
#include <vector>

#include <tinyxml2.h>

#include "support/CCFileUtils.h"

namespace e2d {

namespace {

// The document visitor: every step answers true, so the walk never stops early.
class XmlSaxHander : public tinyxml2::XMLVisitor {
public:
    explicit XmlSaxHander(CCSAXParser* pParser) : m_pParser(pParser) {}

    // The attribute array is rebuilt for each element, and its entries point into the document's
    // own strings, so a delegator must copy any name or value it wants to keep after the call
    // returns.
    bool VisitEnter(const tinyxml2::XMLElement& element, const tinyxml2::XMLAttribute* pFirst) override {
        m_vecAttrs.clear();
        for (const tinyxml2::XMLAttribute* p = pFirst; p != nullptr; p = p->Next()) {
            m_vecAttrs.push_back(p->Name());
            m_vecAttrs.push_back(p->Value());
        }
        // The closing null lets the delegator find the end without a count; an element with no
        // attributes gets a one-entry array holding only null.
        m_vecAttrs.push_back(nullptr);
        CCSAXParser::startElement(m_pParser, element.Value(), m_vecAttrs.data());
        return true;
    }
    bool VisitExit(const tinyxml2::XMLElement& element) override {
        CCSAXParser::endElement(m_pParser, element.Value());
        return true;
    }
    bool Visit(const tinyxml2::XMLText& text) override {
        const char* pszText = text.Value();
        // The length comes from strlen, so the delegator receives the whole text node at once,
        // with entities already resolved by the document.
        CCSAXParser::textHandler(m_pParser, pszText, static_cast<int>(std::strlen(pszText)));
        return true;
    }

private:
    CCSAXParser* m_pParser;
    std::vector<const char*> m_vecAttrs;
};

}  // namespace

bool CCSAXParser::init(const char*) { return true; }

void CCSAXParser::setDelegator(CCSAXDelegator* pDelegator) { m_pDelegator = pDelegator; }

bool CCSAXParser::parse(const char* pXMLData, unsigned int uDataLength) {
    // Entity processing is on and whitespace is preserved, so text nodes reach textHandler with
    // their spaces and line breaks as written.
    tinyxml2::XMLDocument oDoc(true, tinyxml2::PRESERVE_WHITESPACE);
    // The result of Parse is dropped; Accept then walks whatever nodes were built.
    oDoc.Parse(pXMLData, uDataLength);
    XmlSaxHander oHandler(this);
    return oDoc.Accept(&oHandler);
}

bool CCSAXParser::parse(const char* pszFile) {
    unsigned long nSize = 0;
    // The buffer is released with delete[] below, on every path, including when it is null.
    unsigned char* pData = CCFileUtils::sharedFileUtils()->getFileData(pszFile, "rt", &nSize);
    bool bRet = false;
    // An empty file gives false without any walk.
    if (pData != nullptr && nSize > 0) {
        bRet = parse(reinterpret_cast<const char*>(pData), static_cast<unsigned int>(nSize));
    }
    delete[] pData;
    return bRet;
}

// ctx is the parser the visitor was built with, handed on unchanged as the delegator's context;
// with no delegator set, the event is dropped.
void CCSAXParser::startElement(void* ctx, const char* name, const char** atts) {
    CCSAXDelegator* pDelegator = static_cast<CCSAXParser*>(ctx)->m_pDelegator;
    if (pDelegator != nullptr) {
        pDelegator->startElement(ctx, name, atts);
    }
}

void CCSAXParser::endElement(void* ctx, const char* name) {
    CCSAXDelegator* pDelegator = static_cast<CCSAXParser*>(ctx)->m_pDelegator;
    if (pDelegator != nullptr) {
        pDelegator->endElement(ctx, name);
    }
}

void CCSAXParser::textHandler(void* ctx, const char* name, int len) {
    CCSAXDelegator* pDelegator = static_cast<CCSAXParser*>(ctx)->m_pDelegator;
    if (pDelegator != nullptr) {
        pDelegator->textHandler(ctx, name, len);
    }
}

}  // namespace e2d
