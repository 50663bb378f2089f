// The xml module's tokenizer: cuts XML text into text tokens and the three markers
// (element opens, opening tag ends, element closes). Lenient: any bytes give tokens.
#pragma once

#include <stddef.h>

#include <string>

class CLuaXmlTokenizer {
public:
    enum TokenKind {
        TOKEN_END = 0,  // no more tokens
        TOKEN_TEXT,     // Text(): a word of a tag, a text run or a CDATA section
        TOKEN_OPEN,     // "<name": an element opens
        TOKEN_TAG_END,  // ">" ended the opening tag
        TOKEN_CLOSE,    // "</...>" or "/>": an element closes
    };

    // Takes its own copy of the text.
    CLuaXmlTokenizer(const char* pText, size_t uSize) : m_strText(pText, uSize) {}

    // The next token; its text (TOKEN_TEXT) stays valid until the next call.
    TokenKind Next();
    const std::string& Text() const { return m_strToken; }

    // The one-byte text of a marker, as a tag name read where a name was expected.
    static const char* MarkerText(TokenKind eKind);

private:
    // Handles "<" outside quotes at m_uPos; returns true when the token is complete.
    bool ReadAngle();
    // Moves past the next occurrence of the needle (to the end when there is none).
    void SkipPast(const char* pszNeedle);
    // Returns the buffer (trailing white space cut) or the pending marker.
    TokenKind Finish();

    std::string m_strText;
    size_t m_uPos = 0;
    bool m_bInTag = false;
    char m_cQuote = 0;                 // only set inside tags
    TokenKind m_ePending = TOKEN_END;  // marker waiting to be returned
    bool m_bPendingText = false;       // a CDATA section waiting after the buffer
    std::string m_strPendingText;
    std::string m_strToken;
};
