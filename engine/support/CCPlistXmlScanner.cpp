// CCPlistXmlScanner: XML tokens of a property list, read front to back.
#include "support/CCPlistXmlScanner.h"

#include <cstdlib>
#include <cstring>

#include "support/ccUTF8.h"

namespace e2d {

namespace {

// The four XML space characters; every other byte counts as content.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Bytes from 0x80 up count as name characters, so UTF-8 names pass without being decoded.
bool isNameChar(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' || u == ':' ||
           u == '-' || u == '.' || u >= 0x80;
}


}  // namespace

CCPlistXmlScanner::CCPlistXmlScanner(const char* pData, size_t nLength) : m_p(pData), m_nLength(nLength) {
    // Skipping the UTF-8 mark keeps it out of the first text run.
    if (startsWith("\xEF\xBB\xBF")) m_nPos = 3;  // a byte-order mark
}

// ===== tokens =====

CCPlistXmlScanner::Token CCPlistXmlScanner::next() {
    // Comments, processing instructions such as <?xml ...?> and declarations such as <!DOCTYPE
    // ...> are consumed here and give no token; text, CDATA, tags, the end and errors are
    // returned.
    for (;;) {
        if (m_nPos >= m_nLength) return kEnd;
        if (m_p[m_nPos] != '<') return textRun();
        if (startsWith("<!--")) {
            m_nPos += 4;
            if (!skipPast("-->")) return error("comment without its end");
        } else if (startsWith("<![CDATA[")) {
            m_nPos += 9;
            const size_t nStart = m_nPos;
            if (!skipPast("]]>")) return error("CDATA section without its end");
            m_strText.clear();
            // CDATA content is copied without entity decoding, only line endings normalised;
            // m_nPos - 3 is where "]]>" began.
            appendNormalised(m_p + nStart, m_nPos - 3 - nStart);
            return kText;
        } else if (startsWith("<?")) {
            m_nPos += 2;
            if (!skipPast("?>")) return error("processing instruction without its end");
        } else if (startsWith("<!")) {
            // This test must follow the CDATA one, since "<![CDATA[" also begins with "<!".
            if (!skipDeclaration()) return error("declaration without its end");
        } else if (startsWith("</")) {
            return closeTag();
        } else {
            return startTag();
        }
    }
}

CCPlistXmlScanner::Token CCPlistXmlScanner::startTag() {
    ++m_nPos;
    if (!readName()) return error("a tag without a name");
    if (!skipAttributes()) return error("malformed attributes");
    // skipAttributes stops on '>' or on '/' followed by '>', so the step is one or two bytes.
    m_bSelfClosing = m_p[m_nPos] == '/';
    m_nPos += m_bSelfClosing ? 2 : 1;
    return kStart;
}

CCPlistXmlScanner::Token CCPlistXmlScanner::closeTag() {
    m_nPos += 2;
    if (!readName()) return error("a closing tag without a name");
    // Space is allowed between the name and '>' of a closing tag, as in </dict >.
    skipSpace();
    if (m_nPos >= m_nLength || m_p[m_nPos] != '>') return error("malformed closing tag");
    ++m_nPos;
    return kClose;
}

CCPlistXmlScanner::Token CCPlistXmlScanner::textRun() {
    m_strText.clear();
    // The run ends at the next '<' or the end of input; entities inside it are decoded, everything
    // else copied.
    const void* pLt = std::memchr(m_p + m_nPos, '<', m_nLength - m_nPos);
    const size_t nEnd = pLt != nullptr ? static_cast<size_t>(static_cast<const char*>(pLt) - m_p) : m_nLength;
    while (m_nPos < nEnd) {
        const void* pAmp = std::memchr(m_p + m_nPos, '&', nEnd - m_nPos);
        const size_t nStop = pAmp != nullptr ? static_cast<size_t>(static_cast<const char*>(pAmp) - m_p) : nEnd;
        appendNormalised(m_p + m_nPos, nStop - m_nPos);
        m_nPos = nStop;
        if (pAmp != nullptr) {
            ++m_nPos;
            appendEntity();  // an entity never holds "<": it stays within the run
        }
    }
    return kText;
}

CCPlistXmlScanner::Token CCPlistXmlScanner::error(const char* pszWhy) {
    m_pszWhy = pszWhy;
    // Moving to the end makes any later next() return kEnd.
    m_nPos = m_nLength;
    return kError;
}

// ===== pieces =====

bool CCPlistXmlScanner::startsWith(const char* pszPrefix) const {
    const size_t n = std::strlen(pszPrefix);
    // The remaining length is compared first, so a prefix longer than what is left fails without
    // reading past the end.
    return m_nLength - m_nPos >= n && std::memcmp(m_p + m_nPos, pszPrefix, n) == 0;
}

// On success the position moves just past the terminator; on failure it is unchanged.
bool CCPlistXmlScanner::skipPast(const char* pszText) {
    const size_t n = std::strlen(pszText);
    for (size_t i = m_nPos; i + n <= m_nLength; ++i) {
        if (std::memcmp(m_p + i, pszText, n) == 0) {
            m_nPos = i + n;
            return true;
        }
    }
    return false;
}

// Quotes and [ ] are tracked so a '>' inside a quoted identifier or a DOCTYPE's internal subset
// does not end the declaration.
bool CCPlistXmlScanner::skipDeclaration() {
    int nBrackets = 0;
    char cQuote = 0;
    for (size_t i = m_nPos + 2; i < m_nLength; ++i) {
        const char c = m_p[i];
        if (cQuote != 0) {
            if (c == cQuote) cQuote = 0;
        } else if (c == '"' || c == '\'') {
            cQuote = c;
        } else if (c == '[') {
            ++nBrackets;
        } else if (c == ']') {
            --nBrackets;
        } else if (c == '>' && nBrackets <= 0) {
            m_nPos = i + 1;
            return true;
        }
    }
    return false;
}

bool CCPlistXmlScanner::readName() {
    const size_t nStart = m_nPos;
    while (m_nPos < m_nLength && isNameChar(m_p[m_nPos])) ++m_nPos;
    m_strName.assign(m_p + nStart, m_nPos - nStart);
    // An empty name, as in "< a>" or "</>", fails.
    return m_nPos > nStart;
}

void CCPlistXmlScanner::skipSpace() {
    while (m_nPos < m_nLength && isSpace(m_p[m_nPos])) ++m_nPos;
}

// Attributes are checked for shape and skipped, never kept, so <plist version="1.0"> reads as a
// plain <plist>.
bool CCPlistXmlScanner::skipAttributes() {
    for (;;) {
        const size_t nBefore = m_nPos;
        skipSpace();
        if (m_nPos >= m_nLength) return false;
        if (m_p[m_nPos] == '>') return true;
        if (m_p[m_nPos] == '/') return m_nPos + 1 < m_nLength && m_p[m_nPos + 1] == '>';
        // Attributes are separated from the name and from each other by space.
        if (m_nPos == nBefore) return false;
        while (m_nPos < m_nLength && isNameChar(m_p[m_nPos])) ++m_nPos;
        if (m_nPos == nBefore) return false;
        skipSpace();
        if (m_nPos >= m_nLength || m_p[m_nPos] != '=') return false;
        ++m_nPos;
        skipSpace();
        if (m_nPos >= m_nLength || (m_p[m_nPos] != '"' && m_p[m_nPos] != '\'')) return false;
        // The value ends at the next quote of the same kind; the other kind may appear inside.
        const void* pEnd = std::memchr(m_p + m_nPos + 1, m_p[m_nPos], m_nLength - m_nPos - 1);
        if (pEnd == nullptr) return false;
        m_nPos = static_cast<size_t>(static_cast<const char*>(pEnd) - m_p) + 1;
    }
}

// CRLF and lone CR both become LF: "a\r\nb\rc" gives "a\nb\nc".
void CCPlistXmlScanner::appendNormalised(const char* p, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        if (p[i] != '\r') {
            m_strText += p[i];
        } else {
            m_strText += '\n';
            if (i + 1 < n && p[i + 1] == '\n') ++i;
        }
    }
}

// Called with m_nPos just past the '&'.
void CCPlistXmlScanner::appendEntity() {
    static const struct {
        const char* pszName;
        char c;
    } kNamed[] = {{"lt;", '<'}, {"gt;", '>'}, {"amp;", '&'}, {"quot;", '"'}, {"apos;", '\''}};
    for (const auto& e : kNamed) {
        if (startsWith(e.pszName)) {
            m_strText += e.c;
            m_nPos += std::strlen(e.pszName);
            return;
        }
    }
    // "&#N;" or "&#xH;": a character by its number, when it is one.
    if (startsWith("#")) {
        const bool bHex = m_nPos + 1 < m_nLength && (m_p[m_nPos + 1] == 'x' || m_p[m_nPos + 1] == 'X');
        size_t i = m_nPos + (bHex ? 2 : 1);
        unsigned long u = 0;
        size_t nDigits = 0;
        // At most eight digits are read, so u fits in unsigned long; a longer number has a digit
        // where ';' should be and stays text.
        for (; i < m_nLength && nDigits < 8; ++i, ++nDigits) {
            const char c = m_p[i];
            int d = -1;
            if (c >= '0' && c <= '9') d = c - '0';
            else if (bHex && c >= 'a' && c <= 'f') d = c - 'a' + 10;
            else if (bHex && c >= 'A' && c <= 'F') d = c - 'A' + 10;
            if (d < 0) break;
            u = u * (bHex ? 16 : 10) + static_cast<unsigned long>(d);
        }
        // Zero, surrogates and values above U+10FFFF are refused; "&#233;" appends the two UTF-8
        // bytes of U+00E9.
        if (nDigits > 0 && i < m_nLength && m_p[i] == ';' && u > 0 && u <= 0x10FFFF && !(u >= 0xD800 && u <= 0xDFFF)) {
            appendUTF8(m_strText, static_cast<char32_t>(u));
            m_nPos = i + 1;
            return;
        }
    }
    // Only the '&' is consumed, so "&foo;" leaves "foo;" as ordinary text for textRun's loop.
    m_strText += '&';  // not an entity: the character stays as written
}

}  // namespace e2d
