// CCPlistXmlScanner: the XML tokens of a property list, one at a time and without
// recursion, so that the plist reader's own nesting limit is the only one. Comments,
// processing instructions and the document type are skipped; text comes with its
// entities resolved and its line ends made "\n"; CDATA comes as text.
#pragma once

#include <cstddef>
#include <string>

namespace e2d {

class CCPlistXmlScanner {
public:
    enum Token { kEnd, kStart, kClose, kText, kError };

    CCPlistXmlScanner(const char* pData, size_t nLength);

    // The next token: kStart (name, selfClosing), kClose (name), kText (text), kEnd at
    // the end of the bytes, kError (why) for a malformed tag, comment or section.
    Token next();

    const std::string& name() const { return m_strName; }
    bool selfClosing() const { return m_bSelfClosing; }
    const std::string& text() const { return m_strText; }
    const char* why() const { return m_pszWhy; }

private:
    bool startsWith(const char* pszPrefix) const;
    // Moves past the first occurrence of the text at or after the position; false
    // when it does not occur.
    bool skipPast(const char* pszText);
    // Skips a declaration "<!..." (its internal subset and quoted parts included).
    bool skipDeclaration();
    bool readName();
    void skipSpace();
    // Skips the attributes of a start tag; the position is then at ">" or "/>".
    bool skipAttributes();
    Token startTag();
    Token closeTag();
    Token textRun();
    Token error(const char* pszWhy);
    // Appends raw bytes with "\r\n" and "\r" made "\n".
    void appendNormalised(const char* p, size_t n);
    // Appends the entity at the position (after "&") when it is one XML knows and
    // moves past it; otherwise appends "&" alone.
    void appendEntity();

    const char* m_p;
    size_t m_nLength;
    size_t m_nPos = 0;
    std::string m_strName;
    std::string m_strText;
    bool m_bSelfClosing = false;
    const char* m_pszWhy = "";
};

}  // namespace e2d
