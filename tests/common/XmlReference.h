// The reference reading of an XML text for the document parse: the depth refusal of
// VxXmlNestingDepth, then rapidxml's default parse, whose tree or syntax error the
// parse into the owned tree must reproduce. Shared by the tests and the fuzz target.
#pragma once
#include <cstdio>
#include <rapidxml.hpp>
#include <string>
#include <vector>
#include "CVxXmlDoc.h"
#include "util/VxXmlBuild.h"
#include "util/VxXmlText.h"

namespace rztest {

// Bytes as printable text: '\', '|' and anything outside printable ASCII as \xHH.
inline void AppendXmlBytes(std::string& out, const char* p, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        const unsigned char c = (unsigned char)p[i];
        if (c >= 0x20 && c < 0x7F && c != '\\' && c != '|') {
            out += (char)c;
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
}

// One line a node, children after their parent: depth, type, name, value, attributes.
inline void AppendXmlNodeLine(std::string& out, int nDepth, int nType, const char* pName, size_t uName,
                              const char* pValue, size_t uValue) {
    out += std::to_string(nDepth) + " " + std::to_string(nType) + " ";
    AppendXmlBytes(out, pName, uName);
    out += "|";
    AppendXmlBytes(out, pValue, uValue);
}

inline void DumpOwnedXml(std::string& out, const CVxXmlNode& node, int nDepth) {
    for (const CVxXmlNode* c : node.m_vecChildren) {
        AppendXmlNodeLine(out, nDepth, c->m_nType, c->m_strName.data(), c->m_strName.size(), c->m_strValue.data(),
                          c->m_strValue.size());
        for (const CVxXmlNode::Attribute& a : c->m_vecAttributes) {
            out += " @";
            AppendXmlBytes(out, a.first.data(), a.first.size());
            out += "=";
            AppendXmlBytes(out, a.second.data(), a.second.size());
        }
        out += "\n";
        DumpOwnedXml(out, *c, nDepth + 1);
    }
}

inline void DumpLibraryXml(std::string& out, const rapidxml::xml_node<>& node, int nDepth) {
    for (const rapidxml::xml_node<>* c = node.first_node(); c; c = c->next_sibling()) {
        AppendXmlNodeLine(out, nDepth, (int)c->type(), c->name(), c->name_size(), c->value(), c->value_size());
        for (const rapidxml::xml_attribute<>* a = c->first_attribute(); a; a = a->next_attribute()) {
            out += " @";
            AppendXmlBytes(out, a->name(), a->name_size());
            out += "=";
            AppendXmlBytes(out, a->value(), a->value_size());
        }
        out += "\n";
        DumpLibraryXml(out, *c, nDepth + 1);
    }
}

// Empty when the parse into an owned document reads strText as the reference does:
// the same tree; the same syntax error (message and offset); a refusal for depth where
// the depth scan refuses and the parse of the library would get there (a syntax error
// before the deep element is reported as such); otherwise what differs.
inline std::string CompareXmlReading(const std::string& strText) {
    std::vector<char> ref(strText.begin(), strText.end());
    ref.push_back('\0');
    const bool bTooDeep = VxXmlNestingDepth(ref.data(), CVxXmlDoc::kMaxDepth) > CVxXmlDoc::kMaxDepth;
    std::string strRefTree, strRefWhat;
    long nRefWhere = -1;
    try {
        rapidxml::xml_document<> doc;
        doc.parse<0>(ref.data());
        DumpLibraryXml(strRefTree, doc, 0);
    } catch (const rapidxml::parse_error& e) {
        strRefWhat = e.what();
        nRefWhere = (long)(e.where<char>() - ref.data());
    }

    std::vector<char> own(strText.begin(), strText.end());
    own.push_back('\0');
    CVxXmlDoc doc;
    const VxXmlParseResult r = VxXmlBuilder::Parse(doc, own.data());
    const long nWhere = r.pWhere ? (long)(r.pWhere - own.data()) : -1;
    const std::string strGot = r.eResult == VX_XML_PARSED     ? "parsed"
                               : r.eResult == VX_XML_TOO_DEEP ? "too deep at " + std::to_string(nWhere)
                               : r.eResult == VX_XML_SYNTAX_ERROR
                                   ? std::string(r.szWhat) + " at " + std::to_string(nWhere)
                                   : "no memory";
    if (nRefWhere < 0) {
        if (bTooDeep) return r.eResult == VX_XML_TOO_DEEP ? "" : "want too deep, got " + strGot;
        if (r.eResult != VX_XML_PARSED) return "want parsed, got " + strGot;
        std::string strTree;
        DumpOwnedXml(strTree, doc, 0);
        return strTree == strRefTree ? "" : "trees differ:\n--- library\n" + strRefTree + "--- owned\n" + strTree;
    }
    if (r.eResult == VX_XML_SYNTAX_ERROR && strRefWhat == r.szWhat && nRefWhere == nWhere) return "";
    if (bTooDeep && r.eResult == VX_XML_TOO_DEEP && nWhere < nRefWhere) return "";
    return "want " + strRefWhat + " at " + std::to_string(nRefWhere) + (bTooDeep ? " (or too deep before it)" : "") +
           ", got " + strGot;
}

}  // namespace rztest
