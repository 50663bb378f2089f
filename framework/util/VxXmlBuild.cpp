// One-pass parse of a document's text into its owned tree. The text is read as the XML
// library's default parse reads it (the same nodes, texts, entity translation and
// syntax errors at the same places), but without the library's tree in between: each
// name and value is copied once, from the text into its node, and the nesting depth is
// counted on the way instead of by a scan before the parse.
#include "util/VxXmlBuild.h"
#include <cstddef>
#include <new>
#include <tuple>
#include <vector>
#include "CVxXmlDoc.h"
#include "IVxMemery.h"

namespace {

// Character classes, as the library tells them apart.
enum : unsigned char {
    kSpace = 1,         // space, tab, CR, LF
    kNodeName = 2,      // anything but a space, NUL, '/', '>' and '?'
    kAttrName = 4,      // anything but a space, NUL, '!', '/', '<', '=', '>' and '?'
    kTextPlain = 8,     // text kept as it is: anything but NUL, '<' and '&'
    kDoublePlain = 16,  // a "..." value kept as it is: anything but NUL, '"' and '&'
    kSinglePlain = 32,  // a '...' value kept as it is: anything but NUL, '\'' and '&'
};

struct CharClasses {
    unsigned char aClass[256];
    unsigned char aDigit[256];  // a hexadecimal digit's value, 0xFF for any other character
    constexpr CharClasses() : aClass(), aDigit() {
        for (int i = 0; i < 256; ++i) {
            const char c = (char)i;
            const bool bSpace = c == ' ' || c == '\t' || c == '\n' || c == '\r';
            unsigned char k = bSpace ? kSpace : 0;
            if (i != 0 && !bSpace && c != '/' && c != '>' && c != '?') k |= kNodeName;
            if (i != 0 && !bSpace && c != '!' && c != '/' && c != '<' && c != '=' && c != '>' && c != '?')
                k |= kAttrName;
            if (i != 0 && c != '<' && c != '&') k |= kTextPlain;
            if (i != 0 && c != '"' && c != '&') k |= kDoublePlain;
            if (i != 0 && c != '\'' && c != '&') k |= kSinglePlain;
            aClass[i] = k;
            aDigit[i] = (c >= '0' && c <= '9')   ? (unsigned char)(c - '0')
                        : (c >= 'a' && c <= 'f') ? (unsigned char)(c - 'a' + 10)
                        : (c >= 'A' && c <= 'F') ? (unsigned char)(c - 'A' + 10)
                                                 : 0xFF;
        }
    }
};
constexpr CharClasses s_chars;

inline bool Is(char c, unsigned char k) { return (s_chars.aClass[(unsigned char)c] & k) != 0; }
inline void Skip(char*& p, unsigned char k) {
    while (Is(*p, k)) ++p;
}

// Ends the parse (thrown within it only).
struct Failure {
    EVxXmlParse eResult;
    const char* szWhat;
    char* pWhere;
};

[[noreturn]] void Fail(const char* szWhat, char* pWhere) { throw Failure{VX_XML_SYNTAX_ERROR, szWhat, pWhere}; }

// Moves p past the next occurrence of the two or three characters of szEnd; the end of
// the text before it is a syntax error.
void SkipPast(char*& p, const char* szEnd, size_t uEnd) {
    while (p[0] != szEnd[0] || p[1] != szEnd[1] || (uEnd == 3 && p[2] != szEnd[2])) {
        if (*p == '\0') Fail("unexpected end of data", p);
        ++p;
    }
    p += uEnd;
}

// Writes a character reference's code as UTF-8 at dest.
void PutCode(char*& dest, unsigned long code) {
    if (code < 0x80) {
        *dest++ = (char)code;
    } else if (code < 0x800) {
        dest[1] = (char)((code | 0x80) & 0xBF);
        dest[0] = (char)((code >> 6) | 0xC0);
        dest += 2;
    } else if (code < 0x10000) {
        dest[2] = (char)((code | 0x80) & 0xBF);
        dest[1] = (char)(((code >> 6) | 0x80) & 0xBF);
        dest[0] = (char)((code >> 12) | 0xE0);
        dest += 3;
    } else if (code < 0x110000) {
        dest[3] = (char)((code | 0x80) & 0xBF);
        dest[2] = (char)(((code >> 6) | 0x80) & 0xBF);
        dest[1] = (char)(((code >> 12) | 0x80) & 0xBF);
        dest[0] = (char)((code >> 18) | 0xF0);
        dest += 4;
    } else {
        Fail("invalid numeric character entity", dest);
    }
}

// Translates the entities of the text from src up to cStop (or the end of the text) in
// place; returns the end of the translated text and sets *ppStop to the stop. kPlain is
// the class of the characters kept as they are.
char* Expand(char* src, unsigned char kPlain, char cStop, char** ppStop) {
    while (Is(*src, kPlain)) ++src;
    char* dest = src;
    while (*src != '\0' && *src != cStop) {
        if (Is(*src, kPlain)) {
            *dest++ = *src++;
            continue;
        }
        if (src[0] == '&') {
            switch (src[1]) {
                case 'a':
                    if (src[2] == 'm' && src[3] == 'p' && src[4] == ';') {
                        *dest++ = '&';
                        src += 5;
                        continue;
                    }
                    if (src[2] == 'p' && src[3] == 'o' && src[4] == 's' && src[5] == ';') {
                        *dest++ = '\'';
                        src += 6;
                        continue;
                    }
                    break;
                case 'q':
                    if (src[2] == 'u' && src[3] == 'o' && src[4] == 't' && src[5] == ';') {
                        *dest++ = '"';
                        src += 6;
                        continue;
                    }
                    break;
                case 'g':
                case 'l':
                    if (src[2] == 't' && src[3] == ';') {
                        *dest++ = src[1] == 'g' ? '>' : '<';
                        src += 4;
                        continue;
                    }
                    break;
                case '#': {
                    // Decimal or, after "&#x", hexadecimal; both read every hexadecimal digit.
                    const unsigned long uBase = src[2] == 'x' ? 16 : 10;
                    src += uBase == 16 ? 3 : 2;
                    unsigned long code = 0;
                    for (unsigned char d; (d = s_chars.aDigit[(unsigned char)*src]) != 0xFF; ++src)
                        code = code * uBase + d;
                    PutCode(dest, code);
                    if (*src != ';') Fail("expected ;", src);
                    ++src;
                    continue;
                }
                default: break;
            }
        }
        *dest++ = *src++;
    }
    *ppStop = src;
    return dest;
}

}  // namespace

// ---- node blocks ------------------------------------------------------------------

namespace {

// Header of a block of nodes; the nodes follow it.
struct alignas(alignof(std::max_align_t)) NodeBlock {
    NodeBlock* pNext;
};
const size_t kBlockNodes = 256;

}  // namespace

// Storage for the parsed nodes, taken block by block from IVxMemery: blocks grow
// geometrically up to kBlockNodes nodes, so a document of n nodes takes O(log n) blocks
// and a one-node document one node's room.
class VxXmlBuilder::CSlots {
public:
    explicit CSlots(CVxXmlDoc& doc) : m_doc(doc) {}
    void* Next() {
        if (m_uLeft == 0) Grow();
        --m_uLeft;
        void* pSlot = m_pNext;
        m_pNext += sizeof(CVxXmlNode);
        return pSlot;
    }

private:
    void Grow() {
        IVxMemery* pAllocator = IVxMemery::GetInstance();
        void* pMem = pAllocator ? pAllocator->Alloc((unsigned)(sizeof(NodeBlock) + m_uGrowth * sizeof(CVxXmlNode)),
                                                    __FILE__, __LINE__)
                                : nullptr;
        if (!pMem) throw Failure{VX_XML_PARSE_NO_MEMORY, nullptr, nullptr};
        NodeBlock* pBlock = new (pMem) NodeBlock;
        pBlock->pNext = static_cast<NodeBlock*>(m_doc.m_pNodeBlocks);
        m_doc.m_pNodeBlocks = pBlock;
        m_pNext = reinterpret_cast<char*>(pBlock + 1);
        m_uLeft = m_uGrowth;
        if (m_uGrowth < kBlockNodes) m_uGrowth *= 2;
    }
    CVxXmlDoc& m_doc;
    size_t m_uGrowth = 1;
    size_t m_uLeft = 0;
    char* m_pNext = nullptr;
};

void VxXmlBuilder::FreeBlocksUntil(CVxXmlDoc& doc, void* pKeep) {
    while (doc.m_pNodeBlocks != pKeep) {
        NodeBlock* pBlock = static_cast<NodeBlock*>(doc.m_pNodeBlocks);
        doc.m_pNodeBlocks = pBlock->pNext;
        VX_FREE(pBlock);
    }
}

// ---- the parse --------------------------------------------------------------------

// Reads the text without recursion: the open elements are a stack, and the nodes whose
// parent is still open wait in one list, each element's children after it; a closed
// element takes its children from the list's end in one step.
class VxXmlBuilder::CParser {
public:
    explicit CParser(CVxXmlDoc& doc)
        : m_doc(doc),
          m_slots(doc),
          m_vecOpen(s_lists.vecOpen),
          m_vecWaiting(s_lists.vecWaiting),
          m_vecAttrs(s_lists.vecAttrs) {
        m_vecOpen.clear();
        m_vecWaiting.clear();
    }
    ~CParser() {
        // Whatever did not reach the document is dropped (each node once: a closed
        // element's children are in its own list, an open one's still wait here).
        for (CVxXmlNode* pNode : m_vecWaiting) VX_DELETE(pNode);
        m_vecWaiting.clear();
        m_vecOpen.clear();
    }

    void Run(char* p) {
        if ((unsigned char)p[0] == 0xEF && (unsigned char)p[1] == 0xBB && (unsigned char)p[2] == 0xBF) p += 3;
        for (;;) {
            if (m_vecOpen.empty()) {
                Skip(p, kSpace);
                if (*p == '\0') break;
                if (*p != '<') Fail("expected <", p);
                Markup(++p);
                continue;
            }
            char* pContents = p;
            Skip(p, kSpace);
            while (*p != '<') {
                if (*p == '\0') Fail("unexpected end of data", p);
                Data(p, pContents);
            }
            if (p[1] == '/') {
                p += 2;
                Skip(p, kNodeName);  // closing names are not checked
                Skip(p, kSpace);
                if (*p != '>') Fail("expected >", p);
                ++p;
                Close();
            } else {
                Markup(++p);
            }
        }
        m_doc.m_vecChildren.insert(m_doc.m_vecChildren.end(), m_vecWaiting.begin(), m_vecWaiting.end());
        m_vecWaiting.clear();
    }

private:
    // Built in place (a pushed temporary costs a stalled copy on every attribute).
    struct Attr {
        Attr(const char* pN, size_t uN, const char* pV, size_t uV) : pName(pN), uName(uN), pValue(pV), uValue(uV) {}
        const char* pName;
        size_t uName;
        const char* pValue;
        size_t uValue;
    };
    struct Open {
        Open(CVxXmlNode* pN, size_t uFirst) : pNode(pN), uFirstChild(uFirst) {}
        CVxXmlNode* pNode;
        size_t uFirstChild;  // where its children start in m_vecWaiting
    };

    CVxXmlNode* Parent() { return m_vecOpen.empty() ? &m_doc : m_vecOpen.back().pNode; }

    CVxXmlNode* Add(int nType, const char* pName, size_t uName, const char* pValue, size_t uValue) {
        m_vecWaiting.push_back(nullptr);  // room first: a node is never left unlisted
        CVxXmlNode* pNode = new (m_slots.Next()) CVxXmlNode(Parent(), nType, pName, uName, pValue, uValue);
        m_vecWaiting.back() = pNode;
        return pNode;
    }

    void Close() {
        const Open open = m_vecOpen.back();
        open.pNode->m_vecChildren.assign(m_vecWaiting.begin() + (std::ptrdiff_t)open.uFirstChild, m_vecWaiting.end());
        m_vecWaiting.resize(open.uFirstChild);
        m_vecOpen.pop_back();
    }

    // Text from pContents (its leading spaces included) up to the next '<' or the end.
    void Data(char*& p, char* pContents) {
        char* pValue = pContents;
        const char* pEnd = Expand(pValue, kTextPlain, '<', &p);
        CVxXmlNode* pParent = m_vecOpen.back().pNode;
        Add(VX_XML_DATA, "", 0, pValue, (size_t)(pEnd - pValue));
        // An element's value is its first text that does not begin with a NUL.
        if (pParent->m_strValue.empty() || pParent->m_strValue[0] == '\0')
            pParent->m_strValue.assign(pValue, (size_t)(pEnd - pValue));
    }

    // Markup after '<': an element, CDATA, or a declaration, comment, doctype, processing
    // instruction or other "<!...>", which make no node.
    void Markup(char*& p) {
        switch (p[0]) {
            case '?':
                ++p;
                if ((p[0] == 'x' || p[0] == 'X') && (p[1] == 'm' || p[1] == 'M') && (p[2] == 'l' || p[2] == 'L') &&
                    Is(p[3], kSpace))
                    p += 4;
                SkipPast(p, "?>", 2);
                return;
            case '!':
                switch (p[1]) {
                    case '-':
                        if (p[2] == '-') {
                            p += 3;
                            SkipPast(p, "-->", 3);
                            return;
                        }
                        break;
                    case '[':
                        if (p[2] == 'C' && p[3] == 'D' && p[4] == 'A' && p[5] == 'T' && p[6] == 'A' && p[7] == '[') {
                            p += 8;
                            char* pValue = p;
                            while (p[0] != ']' || p[1] != ']' || p[2] != '>') {
                                if (*p == '\0') Fail("unexpected end of data", p);
                                ++p;
                            }
                            Add(VX_XML_CDATA, "", 0, pValue, (size_t)(p - pValue));
                            p += 3;
                            return;
                        }
                        break;
                    case 'D':
                        if (p[2] == 'O' && p[3] == 'C' && p[4] == 'T' && p[5] == 'Y' && p[6] == 'P' && p[7] == 'E' &&
                            Is(p[8], kSpace)) {
                            p += 9;
                            Doctype(p);
                            return;
                        }
                        break;
                    default: break;
                }
                ++p;
                while (*p != '>') {
                    if (*p == '\0') Fail("unexpected end of data", p);
                    ++p;
                }
                ++p;
                return;
            default: Element(p); return;
        }
    }

    // Up to the '>' that ends a doctype, bracketed parts skipped whole.
    static void Doctype(char*& p) {
        while (*p != '>') {
            if (*p == '\0') Fail("unexpected end of data", p);
            if (*p++ != '[') continue;
            for (int nDepth = 1; nDepth > 0; ++p) {
                if (*p == '[') ++nDepth;
                else if (*p == ']') --nDepth;
                else if (*p == '\0') Fail("unexpected end of data", p);
            }
        }
        ++p;
    }

    void Element(char*& pText) {
        char* p = pText;  // kept in a register: pText is written back once
        char* pName = p;
        Skip(p, kNodeName);
        if (p == pName) Fail("expected element name", p);
        const size_t uName = (size_t)(p - pName);
        Skip(p, kSpace);
        m_vecAttrs.clear();
        while (Is(*p, kAttrName)) {
            const char* pAttr = p;
            Skip(p, kAttrName);
            const size_t uAttr = (size_t)(p - pAttr);
            Skip(p, kSpace);
            if (*p != '=') Fail("expected =", p);
            ++p;
            Skip(p, kSpace);
            const char cQuote = *p;
            if (cQuote != '\'' && cQuote != '"') Fail("expected ' or \"", p);
            char* pValue = ++p;
            const char* pEnd = Expand(pValue, cQuote == '"' ? kDoublePlain : kSinglePlain, cQuote, &p);
            if (*p != cQuote) Fail("expected ' or \"", p);
            ++p;
            m_vecAttrs.emplace_back(pAttr, uAttr, pValue, (size_t)(pEnd - pValue));
            Skip(p, kSpace);
        }
        bool bOpen = true;
        if (*p == '/') {
            ++p;
            if (*p != '>') Fail("expected >", p);
            bOpen = false;
        } else if (*p != '>') {
            Fail("expected >", p);
        }
        pText = ++p;
        if (m_vecOpen.size() + 1 > (size_t)CVxXmlDoc::kMaxDepth) throw Failure{VX_XML_TOO_DEEP, nullptr, pName};
        CVxXmlNode* pNode = Add(VX_XML_ELEMENT, pName, uName, "", 0);
        if (!m_vecAttrs.empty()) {
            pNode->m_vecAttributes.reserve(m_vecAttrs.size());
            for (const Attr& a : m_vecAttrs)
                pNode->m_vecAttributes.emplace_back(std::piecewise_construct, std::forward_as_tuple(a.pName, a.uName),
                                                    std::forward_as_tuple(a.pValue, a.uValue));
        }
        if (bOpen) m_vecOpen.emplace_back(pNode, m_vecWaiting.size());
    }

    // The working lists keep their room from one parse to the next on the thread, so
    // that a parse allocates only what stays in the tree.
    struct Lists {
        std::vector<Open> vecOpen;
        std::vector<CVxXmlNode*> vecWaiting;
        std::vector<Attr> vecAttrs;  // the attributes of the start tag being read
    };
    static thread_local Lists s_lists;

    CVxXmlDoc& m_doc;
    CSlots m_slots;
    std::vector<Open>& m_vecOpen;
    std::vector<CVxXmlNode*>& m_vecWaiting;
    std::vector<Attr>& m_vecAttrs;
};

thread_local VxXmlBuilder::CParser::Lists VxXmlBuilder::CParser::s_lists;

VxXmlParseResult VxXmlBuilder::Parse(CVxXmlDoc& doc, char* pText) {
    void* const pKeptBlocks = doc.m_pNodeBlocks;
    VxXmlParseResult result{VX_XML_PARSED, nullptr, nullptr};
    try {
        CParser parser(doc);
        parser.Run(pText);
        return result;
    } catch (const Failure& f) {
        result = VxXmlParseResult{f.eResult, f.szWhat, f.pWhere};
    } catch (...) {
        FreeBlocksUntil(doc, pKeptBlocks);
        throw;
    }
    FreeBlocksUntil(doc, pKeptBlocks);
    return result;
}
