// The xml module's tokenizer.
#include "lua/LuaXmlTokenizer.h"

#include <ctype.h>
#include <string.h>

namespace {

// Only these four bytes end a word inside a tag, while Finish trims trailing white space with
// isspace, which also counts vertical tab and form feed.
bool isXmlSpace(char c) { return c == '\t' || c == '\n' || c == '\r' || c == ' '; }

bool startsWith(const std::string& s, size_t uPos, const char* pszPrefix) {
    return s.compare(uPos, strlen(pszPrefix), pszPrefix) == 0;
}

}  // namespace

// readOpeningTag stores this string as the tag name when a marker comes where a name was expected;
// TOKEN_TEXT and TOKEN_END give the empty string.
const char* CLuaXmlTokenizer::MarkerText(TokenKind eKind) {
    switch (eKind) {
        case TOKEN_OPEN: return "\x1C";
        case TOKEN_TAG_END: return "\x1D";
        case TOKEN_CLOSE: return "\x1B";
        default: return "";
    }
}

// For example, with the needle ">" and the text "<!DOCTYPE x>rest", m_uPos ends at "rest".
void CLuaXmlTokenizer::SkipPast(const char* pszNeedle) {
    size_t uFound = m_strText.find(pszNeedle, m_uPos);
    m_uPos = uFound == std::string::npos ? m_strText.size() : uFound + strlen(pszNeedle);
}

// Returns the buffer first, then a pending CDATA section, then a pending marker. So for "a<b" the
// call returns "a" and the next call returns TOKEN_OPEN without reading further.
CLuaXmlTokenizer::TokenKind CLuaXmlTokenizer::Finish() {
    if (!m_strToken.empty()) {
        size_t uEnd = m_strToken.size();
        while (uEnd > 0 && isspace((unsigned char)m_strToken[uEnd - 1])) --uEnd;
        m_strToken.resize(uEnd);
        // A buffer of white space alone cannot arise (leading white space is dropped).
        return TOKEN_TEXT;
    }
    if (m_bPendingText) {
        m_bPendingText = false;
        m_strToken.swap(m_strPendingText);
        m_strPendingText.clear();
        return TOKEN_TEXT;
    }
    // Clearing m_ePending means that, once nothing is pending, this returns TOKEN_END, which is
    // how the end of input reaches the caller.
    TokenKind eMarker = m_ePending;
    m_ePending = TOKEN_END;
    return eMarker;
}

// Comments and "<!" or "<?" constructs return false without ending the token, so the text on both
// sides joins: "a<!--x-->b" gives the single token "ab".
bool CLuaXmlTokenizer::ReadAngle() {
    if (startsWith(m_strText, m_uPos, "<!--")) {
        m_uPos += 4;
        SkipPast("-->");
        return false;
    }
    if (startsWith(m_strText, m_uPos, "<![CDATA[")) {
        m_uPos += 9;
        size_t uEnd = m_strText.find("]]>", m_uPos);
        size_t uStop = uEnd == std::string::npos ? m_strText.size() : uEnd;
        std::string strSection = m_strText.substr(m_uPos, uStop - m_uPos);
        m_uPos = uEnd == std::string::npos ? m_strText.size() : uEnd + 3;
        // An empty CDATA section gives no token.
        if (strSection.empty()) return false;
        // When text is already buffered, the section waits in m_strPendingText so that the buffer
        // is returned first.
        if (m_strToken.empty()) {
            m_strToken.swap(strSection);
        } else {
            m_bPendingText = true;
            m_strPendingText.swap(strSection);
        }
        return true;
    }
    if (startsWith(m_strText, m_uPos, "<!") || startsWith(m_strText, m_uPos, "<?")) {
        SkipPast(">");
        return false;
    }
    // Only reached outside quotes, so a "<" inside a tag becomes part of the current word.
    if (m_bInTag) {
        m_strToken.push_back('<');
        ++m_uPos;
        return false;
    }
    // The closing name is skipped up to ">" and not checked against the open element.
    if (startsWith(m_strText, m_uPos, "</")) {
        m_ePending = TOKEN_CLOSE;
        SkipPast(">");
        return true;
    }
    // The tag name itself comes back as the next text token.
    m_bInTag = true;
    m_ePending = TOKEN_OPEN;
    ++m_uPos;
    return true;
}

CLuaXmlTokenizer::TokenKind CLuaXmlTokenizer::Next() {
    m_strToken.clear();
    // A marker or CDATA section left by the previous call is returned before any input is read.
    if (m_ePending != TOKEN_END || m_bPendingText) return Finish();

    const size_t uSize = m_strText.size();
    while (m_uPos < uSize) {
        char c = m_strText[m_uPos];
        bool bComplete = false;
        // Space, "/" and ">" have their tag meaning only inside a tag and outside quotes.
        bool bOpenTag = m_bInTag && m_cQuote == 0;
        // Outside tags, leading white space is dropped (the buffer is empty) and inner white space
        // is kept; Finish cuts the trailing part.
        if (isXmlSpace(c)) {
            ++m_uPos;
            if (bOpenTag) {
                bComplete = !m_strToken.empty();
            } else if (!m_strToken.empty()) {
                m_strToken.push_back(c);
            }
        } else if (c == '"' || c == '\'') {
            // Quotes stay in the token, and setAttribute strips them by position; outside tags
            // they are plain text.
            m_strToken.push_back(c);
            ++m_uPos;
            if (m_bInTag && m_cQuote == 0) {
                m_cQuote = c;
            } else if (m_bInTag && m_cQuote == c) {
                m_cQuote = 0;
            }
        } else if (c == '/' && bOpenTag) {
            if (m_uPos + 1 < uSize && m_strText[m_uPos + 1] == '>') {
                m_uPos += 2;
                m_bInTag = false;
                m_ePending = TOKEN_CLOSE;
            } else {
                m_strToken.push_back(c);
                ++m_uPos;
            }
            bComplete = true;
        } else if (c == '>' && bOpenTag) {
            ++m_uPos;
            m_bInTag = false;
            m_ePending = TOKEN_TAG_END;
            bComplete = true;
        } else if (c == '<' && m_cQuote == 0) {
            bComplete = ReadAngle();
        } else {
            m_strToken.push_back(c);
            ++m_uPos;
        }
        // A word end with nothing to return, such as a second space inside a tag, keeps the scan
        // going.
        if (bComplete && (!m_strToken.empty() || m_ePending != TOKEN_END || m_bPendingText)) return Finish();
    }
    return Finish();
}
