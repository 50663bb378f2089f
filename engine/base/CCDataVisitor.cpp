// Default visitor dispatch and the pretty printer's text rendering.
#include "base/CCDataVisitor.h"

#include <cstdio>

#include "base/CCArray.h"
#include "base/CCDictionary.h"
#include "base/CCSet.h"
#include "base/CCString.h"
#include "base/CCValue.h"

namespace e2d {

namespace {

// Formats into a 128-byte stack buffer first; snprintf returns the full length even when it
// truncates, so a longer result is formatted a second time into a string of exactly that size. For
// example n = 200 allocates 201 chars and trims back to 200. A negative return gives an empty
// string.
template <typename... Args>
std::string format(const char* pszFormat, Args... args) {
    char szBuf[128];
    int n = std::snprintf(szBuf, sizeof(szBuf), pszFormat, args...);
    if (n < 0) {
        return std::string();
    }
    if (static_cast<size_t>(n) < sizeof(szBuf)) {
        return std::string(szBuf, static_cast<size_t>(n));
    }
    std::string strOut(static_cast<size_t>(n) + 1, '\0');
    std::snprintf(&strOut[0], strOut.size(), pszFormat, args...);
    strOut.resize(static_cast<size_t>(n));
    return strOut;
}

}  // namespace

// ===== CCDataVisitor =====

void CCDataVisitor::visit(const CCBool* p) { visitObject(p); }
void CCDataVisitor::visit(const CCInteger* p) { visitObject(p); }
void CCDataVisitor::visit(const CCFloat* p) { visitObject(p); }
void CCDataVisitor::visit(const CCDouble* p) { visitObject(p); }
void CCDataVisitor::visit(const CCString* p) { visitObject(p); }
void CCDataVisitor::visit(const CCArray* p) { visitObject(p); }
void CCDataVisitor::visit(const CCDictionary* p) { visitObject(p); }
void CCDataVisitor::visit(const CCSet* p) { visitObject(p); }

// ===== CCPrettyPrinter =====

CCPrettyPrinter::CCPrettyPrinter(int indentLevel) : m_nIndentLevel(0) { setIndentLevel(indentLevel); }

void CCPrettyPrinter::clear() { m_strResult.clear(); }

std::string CCPrettyPrinter::getResult() { return m_strResult; }

// A negative level leaves the indent empty but is still stored, so an openTag from -1 only brings
// the level back to zero and the indent stays empty.
void CCPrettyPrinter::setIndentLevel(int indentLevel) {
    m_nIndentLevel = indentLevel;
    m_strIndent.assign(indentLevel > 0 ? static_cast<size_t>(indentLevel) : 0, '\t');
}

// Objects of types without their own visit print as their address, so such output differs from run
// to run.
void CCPrettyPrinter::visitObject(const CCObject* p) { m_strResult += format("%p", static_cast<const void*>(p)); }

void CCPrettyPrinter::visit(const CCBool* p) { m_strResult += p->getValue() ? "true" : "false"; }

void CCPrettyPrinter::visit(const CCInteger* p) { m_strResult += format("%d", p->getValue()); }

void CCPrettyPrinter::visit(const CCFloat* p) { m_strResult += format("%f", static_cast<double>(p->getValue())); }

void CCPrettyPrinter::visit(const CCDouble* p) { m_strResult += format("%lf", p->getValue()); }

// The text goes in as is, without quotes or escaping.
void CCPrettyPrinter::visit(const CCString* p) { m_strResult += p->m_sString; }

// The tag uses the indent of the current level, so it lines up with its parent's entries, and
// everything inside goes one tab deeper.
void CCPrettyPrinter::openTag(const char* pszTag) {
    m_strResult += "\n" + m_strIndent + pszTag + "\n";
    setIndentLevel(m_nIndentLevel + 1);
}

void CCPrettyPrinter::closeTag(const char* pszTag) {
    setIndentLevel(m_nIndentLevel - 1);
    m_strResult += "\n" + m_strIndent + pszTag;
}

// The child printer starts at the already increased level, so a nested container's tags sit one
// tab inside its parent's tags and begin on a new line of their own.
void CCPrettyPrinter::appendChild(CCObject* pChild) {
    CCPrettyPrinter oChild(m_nIndentLevel);
    pChild->acceptVisitor(oChild);
    m_strResult += oChild.getResult();
}

void CCPrettyPrinter::visit(const CCArray* p) {
    openTag("<array>");
    CCObject* pObject = nullptr;
    int i = 0;
    CCARRAY_FOREACH(p, pObject) {
        if (i > 0) {
            m_strResult += "\n";
        }
        // %02d is a minimum width: index 5 prints as 05, index 100 as 100.
        m_strResult += format("%s%02d: ", m_strIndent.c_str(), i);
        appendChild(pObject);
        ++i;
    }
    closeTag("</array>");
}

void CCPrettyPrinter::visit(const CCDictionary* p) {
    openTag("<dict>");
    // CCDICT_FOREACH reads m_pElements through a non-const pointer; the walk only reads.
    // Integer-keyed entries have an empty text key, so they print as the indent followed by ":
    // value".
    CCDictionary* pDict = const_cast<CCDictionary*>(p);
    CCDictElement* pElement = nullptr;
    bool bFirst = true;
    CCDICT_FOREACH(pDict, pElement) {
        if (!bFirst) {
            m_strResult += "\n";
        }
        bFirst = false;
        m_strResult += m_strIndent;
        m_strResult += pElement->getStrKey();
        m_strResult += ": ";
        appendChild(pElement->getObject());
    }
    closeTag("</dict>");
}

void CCPrettyPrinter::visit(const CCSet* p) {
    openTag("<set>");
    CCSet* pSet = const_cast<CCSet*>(p);
    bool bFirst = true;
    for (CCSetIterator it = pSet->begin(); it != pSet->end(); ++it) {
        if (!bFirst) {
            m_strResult += "\n";
        }
        bFirst = false;
        m_strResult += m_strIndent;
        appendChild(*it);
    }
    // Unlike the array and dictionary forms, the set's closing tag ends with a newline.
    closeTag("</set>\n");
}

}  // namespace e2d
