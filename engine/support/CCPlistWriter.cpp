// CCPlistWriter: value trees to XML plist text, and engine containers to trees.
#include "support/CCPlistWriter.h"

#include <algorithm>

#include "base/CCArray.h"
#include "base/CCDictionary.h"
#include "base/CCString.h"
#include "platform/CCCommon.h"
#include "support/CCAtomicFile.h"

namespace e2d {

namespace {

// Only &, < and > are replaced: "a<b & c" becomes "a&lt;b &amp; c"; quotes are left as written.
void appendEscaped(const std::string& strText, std::string& strOut) {
    for (char c : strText) {
        switch (c) {
            case '&': strOut += "&amp;"; break;
            case '<': strOut += "&lt;"; break;
            case '>': strOut += "&gt;"; break;
            default: strOut += c; break;
        }
    }
}

// One line such as <key>name</key> at the given indent, its text escaped.
void appendElement(const char* pszTag, const std::string& strText, const std::string& strIndent, std::string& strOut) {
    strOut += strIndent + "<" + pszTag + ">";
    appendEscaped(strText, strOut);
    strOut += std::string("</") + pszTag + ">\n";
}

// Each level adds one tab to the indent; empty containers are written as <array/> and <dict/>,
// booleans as <true/> and <false/> with no text.
void appendNode(const CCPlistNode& oNode, const std::string& strIndent, std::string& strOut) {
    switch (oNode.eKind) {
        case CCPlistNode::kString: appendElement("string", oNode.strValue, strIndent, strOut); break;
        case CCPlistNode::kInteger: appendElement("integer", oNode.numberText(), strIndent, strOut); break;
        case CCPlistNode::kReal: appendElement("real", oNode.numberText(), strIndent, strOut); break;
        case CCPlistNode::kBool: strOut += strIndent + (oNode.bValue ? "<true/>\n" : "<false/>\n"); break;
        case CCPlistNode::kArray:
            if (oNode.vecItems.empty()) {
                strOut += strIndent + "<array/>\n";
                break;
            }
            strOut += strIndent + "<array>\n";
            for (const CCPlistNode& item : oNode.vecItems) {
                appendNode(item, strIndent + "\t", strOut);
            }
            strOut += strIndent + "</array>\n";
            break;
        case CCPlistNode::kDict: {
            if (oNode.vecEntries.empty()) {
                strOut += strIndent + "<dict/>\n";
                break;
            }
            // Sorting pointers leaves the node untouched; stable_sort keeps duplicate keys in
            // their file order, and keys compare bytewise as std::string does, so "Z" comes before
            // "a".
            std::vector<const std::pair<std::string, CCPlistNode>*> vecSorted;
            for (const auto& entry : oNode.vecEntries) {
                vecSorted.push_back(&entry);
            }
            std::stable_sort(vecSorted.begin(), vecSorted.end(),
                             [](const auto* a, const auto* b) { return a->first < b->first; });
            strOut += strIndent + "<dict>\n";
            for (const auto* pEntry : vecSorted) {
                appendElement("key", pEntry->first, strIndent + "\t", strOut);
                appendNode(pEntry->second, strIndent + "\t", strOut);
            }
            strOut += strIndent + "</dict>\n";
            break;
        }
        default: break;  // dates and data are never written
    }
}

// Engine containers to a value tree; a container met again inside itself is
// left out there.
class ContainerConverter {
public:
    // Writes each entry whose value converts; an integer-keyed dictionary gets its keys in
    // decimal, so key 7 is written as <key>7</key>.
    void dictionary(CCDictionary* pDict, CCPlistNode& oNode) {
        oNode.eKind = CCPlistNode::kDict;
        CCDictElement* pElement = nullptr;
        CCDICT_FOREACH(pDict, pElement) {
            CCPlistNode oValue;
            // A value object rejects is left out together with its key.
            if (!object(pElement->getObject(), oValue)) {
                continue;
            }
            std::string strKey = pDict->getDictType() == CCDictionary::kCCDictInt
                                     ? std::to_string(pElement->getIntKey())
                                     : pElement->getStrKeyString();
            oNode.vecEntries.emplace_back(strKey, std::move(oValue));
        }
    }

    // False for the kinds the platform leaves out.
    bool object(CCObject* pObject, CCPlistNode& oNode) {
        if (pObject == nullptr) {
            return false;
        }
        if (CCString* pString = dynamic_cast<CCString*>(pObject)) {
            oNode.eKind = CCPlistNode::kString;
            oNode.strValue = pString->m_sString;
            return true;
        }
        CCArray* pArray = dynamic_cast<CCArray*>(pObject);
        CCDictionary* pDict = dynamic_cast<CCDictionary*>(pObject);
        // Anything other than a string, array or dictionary returns false, so its entry or item is
        // left out.
        if (pArray == nullptr && pDict == nullptr) {
            return false;
        }
        // m_vecPath holds only the containers from the root down to here, so a container shared by
        // two siblings is written twice, while one that contains itself is caught when it is met
        // again.
        if (std::find(m_vecPath.begin(), m_vecPath.end(), pObject) != m_vecPath.end()) {
            CCLog("PLIST: a container holding itself is left out");
            return false;
        }
        // Pushed before recursing and popped after, so the path always matches the current
        // descent, whichever children are rejected.
        m_vecPath.push_back(pObject);
        if (pDict != nullptr) {
            dictionary(pDict, oNode);
        } else {
            oNode.eKind = CCPlistNode::kArray;
            CCObject* pItem = nullptr;
            CCARRAY_FOREACH(pArray, pItem) {
                CCPlistNode oItem;
                if (object(pItem, oItem)) {
                    oNode.vecItems.push_back(std::move(oItem));
                }
            }
        }
        m_vecPath.pop_back();
        return true;
    }

private:
    // The containers now being converted, root first, compared by address.
    std::vector<CCObject*> m_vecPath;
};

}  // namespace

// The header and <plist> wrapper are fixed; the root goes at no indent, so its children begin one
// tab in.
std::string CCPlistWriter::toXml(const CCPlistNode& oRoot) {
    std::string strOut =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n";
    appendNode(oRoot, "", strOut);
    strOut += "</plist>\n";
    return strOut;
}

bool CCPlistWriter::writeNode(const CCPlistNode& oRoot, const std::string& strPath) {
    // The whole text is built in memory first and only then handed to CCAtomicFile::write.
    return CCAtomicFile::write(strPath, toXml(oRoot));
}

// The kind is set before conversion so a null dictionary still yields an empty <dict/>.
CCPlistNode CCPlistWriter::fromDictionary(CCDictionary* pDict) {
    CCPlistNode oRoot;
    oRoot.eKind = CCPlistNode::kDict;
    if (pDict != nullptr) {
        ContainerConverter().object(pDict, oRoot);
    }
    return oRoot;
}

bool CCPlistWriter::writeDictionary(CCDictionary* pDict, const std::string& strPath) {
    return writeNode(fromDictionary(pDict), strPath);
}

}  // namespace e2d
