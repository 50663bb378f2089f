// Text passes around the XML library: a nesting-depth scan that mirrors its tokenizer,
// and the framework's save layout (each attribute after the first on its own line).
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// Number of '<' in the NUL-terminated text, which bounds how deep its elements can nest
// (each level opens with one); its length goes to uLength.
size_t VxXmlCountTagStarts(const char* pText, size_t& uLength);
// The same count over the uLength bytes at pText; when pCopy is given, they are copied
// there on the way, followed by a NUL (uLength + 1 bytes of room).
size_t VxXmlCountTagStarts(const char* pText, size_t uLength, char* pCopy);

// Element levels the library's parse, which recurses once per level, can reach on the
// calling thread's stack from here with a wide margin; 0 when the stack cannot be told.
size_t VxXmlStackLevels();

// Deepest element nesting the parser would reach on this NUL-terminated text; stops
// counting once nLimit is exceeded (returns nLimit + 1) and at the first point where
// the parser would report a syntax error.
int VxXmlNestingDepth(const char* pText, int nLimit);

// Rewrites printed XML so that every attribute after the first of a tag starts on a new
// line indented by two tabs. Attribute values and other markup are left untouched.
// Appends the rewritten text to strOut.
void VxXmlBreakAttributes(std::string_view strPrinted, std::string& strOut);
inline std::string VxXmlBreakAttributes(const std::string& strPrinted) {
    std::string strOut;
    VxXmlBreakAttributes(strPrinted, strOut);
    return strOut;
}
