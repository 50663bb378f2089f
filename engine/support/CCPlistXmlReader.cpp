// CCPlistReader, XML half: walks a tinyxml2 document into plist values. A
// malformed value anywhere fails the whole file, as the platform reader does.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include <tinyxml2.h>

#include "support/CCPlistReader.h"

namespace e2d {

namespace {

class XmlPlistWalker {
public:
    explicit XmlPlistWalker(const char* pszSource) : m_pszSource(pszSource) {}

    bool value(const tinyxml2::XMLElement* pElement, CCPlistNode& oNode, int nDepth) {
        if (nDepth > CCPlistReader::kMaxDepth) {
            return CCPlistReader::fail(m_pszSource, "nesting deeper than %d", CCPlistReader::kMaxDepth);
        }
        const char* pszName = pElement->Name();
        if (std::strcmp(pszName, "dict") == 0) {
            return dict(pElement, oNode, nDepth);
        }
        if (std::strcmp(pszName, "array") == 0) {
            oNode.eKind = CCPlistNode::kArray;
            for (const tinyxml2::XMLElement* p = pElement->FirstChildElement(); p; p = p->NextSiblingElement()) {
                oNode.vecItems.emplace_back();
                if (!value(p, oNode.vecItems.back(), nDepth + 1)) {
                    return false;
                }
            }
            return true;
        }
        if (std::strcmp(pszName, "string") == 0) {
            oNode.eKind = CCPlistNode::kString;
            oNode.strValue = text(pElement);
            return true;
        }
        if (std::strcmp(pszName, "integer") == 0) {
            return integer(text(pElement), oNode);
        }
        if (std::strcmp(pszName, "real") == 0) {
            return real(text(pElement), oNode);
        }
        if (std::strcmp(pszName, "true") == 0 || std::strcmp(pszName, "false") == 0) {
            oNode.eKind = CCPlistNode::kBool;
            oNode.bValue = pszName[0] == 't';
            return true;
        }
        if (std::strcmp(pszName, "date") == 0 || std::strcmp(pszName, "data") == 0) {
            oNode.eKind = std::strcmp(pszName, "date") == 0 ? CCPlistNode::kDate : CCPlistNode::kData;
            oNode.strValue = text(pElement);
            return true;
        }
        return CCPlistReader::fail(m_pszSource, "unknown element <%s>", pszName);
    }

private:
    bool dict(const tinyxml2::XMLElement* pElement, CCPlistNode& oNode, int nDepth) {
        oNode.eKind = CCPlistNode::kDict;
        const tinyxml2::XMLElement* p = pElement->FirstChildElement();
        while (p != nullptr) {
            if (std::strcmp(p->Name(), "key") != 0) {
                return CCPlistReader::fail(m_pszSource, "<%s> where a key belongs", p->Name());
            }
            const tinyxml2::XMLElement* pValue = p->NextSiblingElement();
            if (pValue == nullptr) {
                return CCPlistReader::fail(m_pszSource, "key \"%s\" has no value", text(p).c_str());
            }
            oNode.vecEntries.emplace_back(text(p), CCPlistNode());
            if (!value(pValue, oNode.vecEntries.back().second, nDepth + 1)) {
                return false;
            }
            p = pValue->NextSiblingElement();
        }
        return true;
    }

    // All text pieces of the element joined (entities already resolved).
    static std::string text(const tinyxml2::XMLElement* pElement) {
        std::string strText;
        for (const tinyxml2::XMLNode* p = pElement->FirstChild(); p != nullptr; p = p->NextSibling()) {
            if (const tinyxml2::XMLText* pText = p->ToText()) {
                strText += pText->Value();
            }
        }
        return strText;
    }

    static std::string trimmed(const std::string& str) {
        size_t nBegin = str.find_first_not_of(" \t\r\n");
        if (nBegin == std::string::npos) {
            return "";
        }
        return str.substr(nBegin, str.find_last_not_of(" \t\r\n") - nBegin + 1);
    }

    bool integer(const std::string& strRaw, CCPlistNode& oNode) {
        std::string str = trimmed(strRaw);
        oNode.eKind = CCPlistNode::kInteger;
        if (str.empty()) {
            return CCPlistReader::fail(m_pszSource, "empty integer");
        }
        const char* pszDigits = str.c_str();
        bool bNegative = *pszDigits == '-';
        if (*pszDigits == '-' || *pszDigits == '+') {
            ++pszDigits;
        }
        int nBase = 10;
        if (pszDigits[0] == '0' && (pszDigits[1] == 'x' || pszDigits[1] == 'X')) {
            nBase = 16;
            pszDigits += 2;
        }
        char* pEnd = nullptr;
        errno = 0;
        unsigned long long uValue = std::strtoull(pszDigits, &pEnd, nBase);
        if (pEnd == pszDigits || *pEnd != '\0' || *pszDigits == '-' || *pszDigits == '+' || errno == ERANGE ||
            (bNegative && uValue > 0x8000000000000000ULL)) {
            return CCPlistReader::fail(m_pszSource, "bad integer \"%s\"", str.c_str());
        }
        if (bNegative) {
            oNode.nInteger = static_cast<int64_t>(0 - uValue);
        } else {
            oNode.nInteger = static_cast<int64_t>(uValue);
            oNode.bUnsigned = uValue > 0x7FFFFFFFFFFFFFFFULL;
        }
        return true;
    }

    bool real(const std::string& strRaw, CCPlistNode& oNode) {
        std::string str = trimmed(strRaw);
        oNode.eKind = CCPlistNode::kReal;
        char* pEnd = nullptr;
        oNode.dReal = std::strtod(str.c_str(), &pEnd);
        if (str.empty() || *pEnd != '\0') {
            return CCPlistReader::fail(m_pszSource, "bad real \"%s\"", str.c_str());
        }
        return true;
    }

    const char* m_pszSource;
};

}  // namespace

bool CCPlistReader::parseXml(const char* pData, size_t nLength, CCPlistNode& oRoot, const char* pszSource) {
    XmlPlistWalker oWalker(pszSource);
    tinyxml2::XMLDocument oDoc(true, tinyxml2::PRESERVE_WHITESPACE);
    if (oDoc.Parse(pData, nLength) != tinyxml2::XML_SUCCESS) {
        return CCPlistReader::fail(pszSource, "not XML: %s", oDoc.ErrorStr());
    }
    const tinyxml2::XMLElement* pTop = oDoc.RootElement();
    if (pTop != nullptr && std::strcmp(pTop->Name(), "plist") == 0) {
        pTop = pTop->FirstChildElement();
    }
    if (pTop == nullptr) {
        return CCPlistReader::fail(pszSource, "no value in the property list");
    }
    return oWalker.value(pTop, oRoot, 0);
}

}  // namespace e2d
