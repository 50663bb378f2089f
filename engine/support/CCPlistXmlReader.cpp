// CCPlistReader, XML half: builds plist values from the scanner's tokens with a stack
// of open elements instead of recursion, so the one nesting limit of both forms
// (kMaxDepth) is the only one. A malformed value anywhere fails the whole file, as the
// platform reader does.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "support/CCPlistReader.h"
#include "support/CCPlistXmlScanner.h"

namespace e2d {

namespace {

// Elements may nest a little deeper than values: the <plist> wrapper, a key, and
// elements inside a value that the reader skips.
const size_t kMaxOpenElements = CCPlistReader::kMaxDepth + 8;

// Turns scanner tokens into nodes under m_oRoot; m_vecOpen is the stack of open elements, and the
// node being filled is the one the top value element points at.
class XmlPlistBuilder {
public:
    XmlPlistBuilder(CCPlistNode& oRoot, const char* pszSource) : m_oRoot(oRoot), m_pszSource(pszSource) {}

    // Reads tokens until the end or the first error; every failure goes through
    // CCPlistReader::fail, so a bad file gives one log line and false.
    bool build(const char* pData, size_t nLength) {
        CCPlistXmlScanner oScanner(pData, nLength);
        for (;;) {
            switch (oScanner.next()) {
                case CCPlistXmlScanner::kError:
                    return CCPlistReader::fail(m_pszSource, "not XML: %s", oScanner.why());
                case CCPlistXmlScanner::kEnd:
                    // Input that stops inside an element fails, naming the innermost:
                    // "<dict><key>a" reports <key>.
                    if (!m_vecOpen.empty()) {
                        return CCPlistReader::fail(m_pszSource, "not XML: <%s> is not closed",
                                                   m_vecOpen.back().strName.c_str());
                    }
                    // A file holding only a declaration, comments or a bare <plist/> ends here
                    // with no root.
                    return m_bRootSeen || CCPlistReader::fail(m_pszSource, "no value in the property list");
                case CCPlistXmlScanner::kText:
                    // Text inside containers, the wrapper or skipped elements is dropped, so
                    // whitespace between elements never reaches a value; a scalar or key may get
                    // its text in several runs (text, CDATA, text) joined here.
                    if (!m_vecOpen.empty() && m_vecOpen.back().bCollectsText) m_vecOpen.back().strText += oScanner.text();
                    break;
                case CCPlistXmlScanner::kStart:
                    if (!open(oScanner.name())) return false;
                    // A self-closing tag is opened and closed at once: <true/> finishes as a
                    // boolean, <array/> as an empty array.
                    if (oScanner.selfClosing() && !close()) return false;
                    break;
                case CCPlistXmlScanner::kClose:
                    // Names must match the top element exactly, so a close tag that would end an
                    // outer element early fails.
                    if (m_vecOpen.empty() || m_vecOpen.back().strName != oScanner.name()) {
                        return CCPlistReader::fail(m_pszSource, "not XML: </%s> closes no open element",
                                                   oScanner.name().c_str());
                    }
                    if (!close()) return false;
                    break;
            }
        }
    }

private:
    // One open element: what it is to the plist and where its value goes.
    struct Open {
        enum Kind { kWrapper, kValue, kKey, kSkipped };
        Kind eKind;
        std::string strName;
        CCPlistNode* pNode = nullptr;  // a value's node
        int nDepth = 0;                // a value's depth, the root's 0
        bool bCollectsText = false;    // a key or a scalar value
        std::string strText;
        bool bHasKey = false;  // a dictionary with a key waiting for its value
        std::string strKey;
        bool bFilled = false;  // the wrapper has its value
    };

    bool push(Open::Kind eKind, const std::string& strName) {
        // The cap counts every open element, wrappers and skipped ones too, so skipped elements
        // cannot nest without bound either.
        if (m_vecOpen.size() >= kMaxOpenElements) {
            return CCPlistReader::fail(m_pszSource, "nesting deeper than %d", CCPlistReader::kMaxDepth);
        }
        m_vecOpen.emplace_back();
        m_vecOpen.back().eKind = eKind;
        m_vecOpen.back().strName = strName;
        return true;
    }

    bool open(const std::string& strName) {
        if (m_vecOpen.empty()) {
            // Everything after the first top element is skipped, along with all it contains.
            if (m_bRootSeen) return push(Open::kSkipped, strName);  // a second top element
            if (strName == "plist") return push(Open::kWrapper, strName);
            m_bRootSeen = true;
            return value(strName, m_oRoot, 0);
        }
        Open& top = m_vecOpen.back();
        // The wrapper takes its first element as the root; later siblings inside it fall to the
        // skipped case below.
        if (top.eKind == Open::kWrapper && !top.bFilled) {
            top.bFilled = true;
            m_bRootSeen = true;
            return value(strName, m_oRoot, 0);
        }
        // Children of scalars, keys and skipped elements are skipped, so <string>a<b/>c</string>
        // still gives "ac".
        if (top.eKind != Open::kValue || top.bCollectsText) return push(Open::kSkipped, strName);
        CCPlistNode& oParent = *top.pNode;
        const int nDepth = top.nDepth + 1;
        if (oParent.eKind == CCPlistNode::kArray) {
            oParent.vecItems.emplace_back();
            return value(strName, oParent.vecItems.back(), nDepth);
        }
        // A dictionary alternates key and value: with no key waiting only <key> is allowed, so
        // <dict><string/> fails.
        if (!top.bHasKey) {
            if (strName != "key") return CCPlistReader::fail(m_pszSource, "<%s> where a key belongs", strName.c_str());
            if (!push(Open::kKey, strName)) return false;
            m_vecOpen.back().bCollectsText = true;
            return true;
        }
        // The entry is added with its key as soon as the value opens, so a duplicate key gives two
        // entries in file order.
        top.bHasKey = false;
        oParent.vecEntries.emplace_back(top.strKey, CCPlistNode());
        return value(strName, oParent.vecEntries.back().second, nDepth);
    }

    // Opens a value element; only the element being filled at each level grows, so
    // the node pointers of the open elements stay valid.
    bool value(const std::string& strName, CCPlistNode& oNode, int nDepth) {
        // The root is depth 0, so a value at depth kMaxDepth is accepted and one level deeper
        // fails.
        if (nDepth > CCPlistReader::kMaxDepth) {
            return CCPlistReader::fail(m_pszSource, "nesting deeper than %d", CCPlistReader::kMaxDepth);
        }
        static const char* const kScalars[] = {"string", "integer", "real", "true", "false", "date", "data"};
        bool bScalar = false;
        for (const char* pszScalar : kScalars) bScalar = bScalar || strName == pszScalar;
        // Containers get their kind now so children can be added; scalars get theirs in finish,
        // once their text is complete.
        if (strName == "dict") oNode.eKind = CCPlistNode::kDict;
        else if (strName == "array") oNode.eKind = CCPlistNode::kArray;
        else if (!bScalar) return CCPlistReader::fail(m_pszSource, "unknown element <%s>", strName.c_str());
        if (!push(Open::kValue, strName)) return false;
        Open& opened = m_vecOpen.back();
        opened.pNode = &oNode;
        opened.nDepth = nDepth;
        opened.bCollectsText = bScalar;
        return true;
    }

    bool close() {
        // Moved out before pop_back, since a reference to the back element would dangle after it.
        Open closed = std::move(m_vecOpen.back());
        m_vecOpen.pop_back();
        // A closed key hands its text to the dictionary below it, which then takes the next
        // element as that key's value.
        if (closed.eKind == Open::kKey) {
            Open& dict = m_vecOpen.back();  // a key is opened inside a dictionary only
            dict.bHasKey = true;
            dict.strKey = closed.strText;
            return true;
        }
        if (closed.eKind != Open::kValue) return true;
        return finish(closed.strName, closed.strText, *closed.pNode, closed.bHasKey, closed.strKey);
    }

    bool finish(const std::string& strName, const std::string& strText, CCPlistNode& oNode, bool bKeyWaits,
                const std::string& strKey) {
        if (strName == "dict") {
            // A dictionary closing right after a key, as in <dict><key>a</key></dict>, fails.
            return !bKeyWaits || CCPlistReader::fail(m_pszSource, "key \"%s\" has no value", strKey.c_str());
        }
        if (strName == "string") {
            oNode.eKind = CCPlistNode::kString;
            oNode.strValue = strText;
        } else if (strName == "integer") {
            return integer(strText, oNode);
        } else if (strName == "real") {
            return real(strText, oNode);
        } else if (strName == "true" || strName == "false") {
            oNode.eKind = CCPlistNode::kBool;
            oNode.bValue = strName[0] == 't';
        } else if (strName == "date" || strName == "data") {
            oNode.eKind = strName == "date" ? CCPlistNode::kDate : CCPlistNode::kData;
            // Dates and data keep their raw text unparsed; toObject and appendNode leave these
            // kinds out.
            oNode.strValue = strText;
        }
        return true;
    }

    static std::string trimmed(const std::string& str) {
        size_t nBegin = str.find_first_not_of(" \t\r\n");
        if (nBegin == std::string::npos) {
            return "";
        }
        // "  12\n" becomes "12"; all-space text becomes empty, which integer and real then reject.
        return str.substr(nBegin, str.find_last_not_of(" \t\r\n") - nBegin + 1);
    }

    bool integer(const std::string& strRaw, CCPlistNode& oNode) {
        std::string str = trimmed(strRaw);
        oNode.eKind = CCPlistNode::kInteger;
        if (str.empty()) {
            return CCPlistReader::fail(m_pszSource, "empty integer");
        }
        const char* pszDigits = str.c_str();
        // The sign is read here and strtoull given only digits, so a sign never reaches strtoull.
        bool bNegative = *pszDigits == '-';
        if (*pszDigits == '-' || *pszDigits == '+') {
            ++pszDigits;
        }
        int nBase = 10;
        // A 0x or 0X after the sign picks base 16: "-0x10" gives -16.
        if (pszDigits[0] == '0' && (pszDigits[1] == 'x' || pszDigits[1] == 'X')) {
            nBase = 16;
            pszDigits += 2;
        }
        char* pEnd = nullptr;
        errno = 0;
        unsigned long long uValue = std::strtoull(pszDigits, &pEnd, nBase);
        // Rejects no digits, trailing text, a second sign ("--5"), values over 64 bits, and
        // negatives beyond INT64_MIN.
        if (pEnd == pszDigits || *pEnd != '\0' || *pszDigits == '-' || *pszDigits == '+' || errno == ERANGE ||
            (bNegative && uValue > 0x8000000000000000ULL)) {
            return CCPlistReader::fail(m_pszSource, "bad integer \"%s\"", str.c_str());
        }
        if (bNegative) {
            // Negating in unsigned arithmetic keeps the lowest value exact: 0 - 0x8000000000000000
            // has the same bits as INT64_MIN.
            oNode.nInteger = static_cast<int64_t>(0 - uValue);
        } else {
            oNode.nInteger = static_cast<int64_t>(uValue);
            // Values from 2^63 up keep their bits in nInteger and are marked unsigned:
            // 18446744073709551615 is stored as the bits of -1 and printed back unsigned.
            oNode.bUnsigned = uValue > 0x7FFFFFFFFFFFFFFFULL;
        }
        return true;
    }

    bool real(const std::string& strRaw, CCPlistNode& oNode) {
        std::string str = trimmed(strRaw);
        oNode.eKind = CCPlistNode::kReal;
        char* pEnd = nullptr;
        oNode.dReal = std::strtod(str.c_str(), &pEnd);
        // Empty text needs its own test: strtod then leaves pEnd at the start, which already
        // points at the terminator.
        if (str.empty() || *pEnd != '\0') {
            return CCPlistReader::fail(m_pszSource, "bad real \"%s\"", str.c_str());
        }
        return true;
    }

    CCPlistNode& m_oRoot;
    const char* m_pszSource;
    std::vector<Open> m_vecOpen;
    bool m_bRootSeen = false;
};

}  // namespace

bool CCPlistReader::parseXml(const char* pData, size_t nLength, CCPlistNode& oRoot, const char* pszSource) {
    XmlPlistBuilder oBuilder(oRoot, pszSource);
    return oBuilder.build(pData, nLength);
}

}  // namespace e2d
