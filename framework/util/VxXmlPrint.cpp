// The save layout written in one pass from the owned tree: the library's indented print
// with each attribute after the first of a tag on its own line, into one growing block.
#include "util/VxXmlPrint.h"
#include <cstring>
#include <string>
#include "CVxXmlDoc.h"
#include "IVxMemery.h"

namespace {

typedef StringT<char> Text;

// Characters the printer writes as entities.
struct EntityTable {
    const char* apszEntity[256];
    constexpr EntityTable() : apszEntity() {
        apszEntity[(unsigned char)'<'] = "&lt;";
        apszEntity[(unsigned char)'>'] = "&gt;";
        apszEntity[(unsigned char)'\''] = "&apos;";
        apszEntity[(unsigned char)'"'] = "&quot;";
        apszEntity[(unsigned char)'&'] = "&amp;";
    }
};
constexpr EntityTable s_entities;

bool HasPrefix(const Text& s, const char* pszPrefix) { return s.compare(0, std::strlen(pszPrefix), pszPrefix) == 0; }

// Whether the layout pass, looking for szEnd from the character after "<", finds it
// where the node's text ends and not inside it.
bool EndsOnlyAtItsEnd(const std::string& strAfterOpen, const char* szEnd) {
    return strAfterOpen.find(szEnd) == strAfterOpen.size() - std::strlen(szEnd);
}

// A tag name the layout pass reads whole (it stops at space, '>', '/' and '?', and takes
// a tag starting with '!' as other markup).
bool IsPlainTagName(const Text& strName) {
    if (!strName.empty() && strName[0] == '!') return false;
    return strName.find_first_of(" \n\r\t>/?") == std::string::npos;
}

// An attribute name the layout pass reads whole (it stops at '=', '>' and space).
bool IsPlainAttributeName(const Text& strName) { return strName.find_first_of("=> ") == std::string::npos; }

class CPrinter {
public:
    ~CPrinter() { VX_FREE(m_pText); }

    EVxXmlPrint Print(const CVxXmlNode& doc, char** ppText, size_t* puSize) {
        Children(doc, 0);
        Put('\n');
        *puSize = m_eState == VX_XML_NO_MEMORY ? m_uWanted : m_uSize;
        if (m_eState != VX_XML_PRINTED) return m_eState;
        *ppText = m_pText;
        m_pText = nullptr;
        return VX_XML_PRINTED;
    }

private:
    bool Reserve(size_t uMore) {
        if (m_uSize + uMore <= m_uCapacity) return true;
        if (m_eState != VX_XML_PRINTED) return false;
        size_t uCapacity = m_uCapacity ? m_uCapacity * 2 : 4096;
        while (uCapacity < m_uSize + uMore) uCapacity *= 2;
        IVxMemery* pMem = IVxMemery::GetInstance();
        char* pNew = (pMem && uCapacity < 0xFFFFFFFFu)
                         ? static_cast<char*>(pMem->Alloc((unsigned)uCapacity, __FILE__, __LINE__))
                         : nullptr;
        if (!pNew) {
            m_eState = VX_XML_NO_MEMORY;
            m_uWanted = m_uSize + uMore;
            return false;
        }
        if (m_uSize) std::memcpy(pNew, m_pText, m_uSize);
        if (m_pText) pMem->Free(m_pText);
        m_pText = pNew;
        m_uCapacity = uCapacity;
        return true;
    }
    void Put(const char* p, size_t n) {
        if (n == 0 || !Reserve(n)) return;
        std::memcpy(m_pText + m_uSize, p, n);
        m_uSize += n;
    }
    void Put(const char* psz) { Put(psz, std::strlen(psz)); }
    void Put(const Text& s) { Put(s.data(), s.size()); }
    void Put(char c) { Put(&c, 1); }
    void Tabs(int n) {
        if (n <= 0 || !Reserve((size_t)n)) return;
        std::memset(m_pText + m_uSize, '\t', (size_t)n);
        m_uSize += (size_t)n;
    }
    // The text with its markup characters as entities, except cKeep.
    void Escaped(const Text& s, char cKeep) {
        const char* p = s.data();
        const char* const pEnd = p + s.size();
        const char* pRun = p;
        for (; p != pEnd; ++p) {
            const char* pszEntity = s_entities.apszEntity[(unsigned char)*p];
            if (!pszEntity || *p == cKeep) continue;
            Put(pRun, (size_t)(p - pRun));
            Put(pszEntity);
            pRun = p + 1;
        }
        Put(pRun, (size_t)(p - pRun));
    }
    void Irregular() {
        if (m_eState == VX_XML_PRINTED) m_eState = VX_XML_IRREGULAR;
    }

    void Attributes(const CVxXmlNode& node) {
        bool bFirst = true;
        for (const CVxXmlNode::Attribute& attr : node.m_vecAttributes) {
            if (!IsPlainAttributeName(attr.first)) return Irregular();
            Put(bFirst ? " " : "\n\t\t");
            bFirst = false;
            Put(attr.first);
            // A value holding '"' is quoted with '\'' (and keeps its '"' as they are).
            const char cQuote = attr.second.find('"') != std::string::npos ? '\'' : '"';
            Put('=');
            Put(cQuote);
            Escaped(attr.second, cQuote == '\'' ? '"' : '\'');
            Put(cQuote);
        }
    }

    void Children(const CVxXmlNode& node, int nIndent) {
        for (const CVxXmlNode* pChild : node.m_vecChildren) {
            if (m_eState != VX_XML_PRINTED) return;
            Node(*pChild, nIndent);
        }
    }

    static int Kind(const CVxXmlNode& node) {
        return (node.m_nType < VX_XML_DOCUMENT || node.m_nType > VX_XML_PI) ? VX_XML_DATA : node.m_nType;
    }

    void Element(const CVxXmlNode& node, int nIndent) {
        if (!IsPlainTagName(node.m_strName)) return Irregular();
        Tabs(nIndent);
        Put('<');
        Put(node.m_strName);
        Attributes(node);
        const std::vector<CVxXmlNode*>& children = node.m_vecChildren;
        if (node.m_strValue.empty() && children.empty()) return Put("/>");
        Put('>');
        if (children.empty()) {
            Escaped(node.m_strValue, '\0');
        } else if (children.size() == 1 && Kind(*children[0]) == VX_XML_DATA) {
            Escaped(children[0]->m_strValue, '\0');
        } else {
            Put('\n');
            Children(node, nIndent + 1);
            Tabs(nIndent);
        }
        Put("</");
        Put(node.m_strName);
        Put('>');
    }

    // Markup copied as it is, between its opening and its end.
    void Markup(int nIndent, const char* pszOpen, const Text& strBody, const char* pszEnd) {
        Tabs(nIndent);
        Put(pszOpen);
        Put(strBody);
        Put(pszEnd);
    }

    void Node(const CVxXmlNode& node, int nIndent) {
        const Text& v = node.m_strValue;
        switch (Kind(node)) {
            case VX_XML_DOCUMENT: Children(node, nIndent); break;
            case VX_XML_ELEMENT: Element(node, nIndent); break;
            case VX_XML_DATA:
                Tabs(nIndent);
                Escaped(v, '\0');
                break;
            case VX_XML_CDATA:
                if (v.find("]]>") != std::string::npos) return Irregular();
                Markup(nIndent, "<![CDATA[", v, "]]>");
                break;
            case VX_XML_DECLARATION:
                Tabs(nIndent);
                Put("<?xml");
                Attributes(node);
                Put("?>");
                break;
            case VX_XML_COMMENT:
                if (!EndsOnlyAtItsEnd("!--" + v + "-->", "-->")) return Irregular();
                Markup(nIndent, "<!--", v, "-->");
                break;
            case VX_XML_DOCTYPE: {
                // Read up to its first '>', then as text up to the next '<'.
                const size_t uClose = v.find('>');
                if (uClose != std::string::npos && v.find('<', uClose) != std::string::npos) return Irregular();
                Markup(nIndent, "<!DOCTYPE ", v, ">");
                break;
            }
            case VX_XML_PI:
                // A name starting "xml" is read as the declaration.
                if (HasPrefix(node.m_strName, "xml") || !EndsOnlyAtItsEnd("?" + node.m_strName + " " + v + "?>", "?>"))
                    return Irregular();
                Tabs(nIndent);
                Put("<?");
                Put(node.m_strName);
                Put(' ');
                Put(v);
                Put("?>");
                break;
        }
        Put('\n');
    }

    char* m_pText = nullptr;
    size_t m_uSize = 0;
    size_t m_uCapacity = 0;
    size_t m_uWanted = 0;
    EVxXmlPrint m_eState = VX_XML_PRINTED;
};

}  // namespace

EVxXmlPrint VxXmlPrintTree(const CVxXmlNode& node, char** ppText, size_t* puSize) {
    CPrinter printer;
    return printer.Print(node, ppText, puSize);
}
