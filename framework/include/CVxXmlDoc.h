// A small owned XML tree: parse or load a document, walk and edit its nodes, and save
// it back in the framework's layout (each attribute after the first on its own line).
#pragma once
#include <utility>
#include <vector>
#include "StringT.h"

// Node kinds, numbered as the XML library numbers them.
enum {
    VX_XML_DOCUMENT = 0,
    VX_XML_ELEMENT = 1,
    VX_XML_DATA = 2,
    VX_XML_CDATA = 3,
    VX_XML_COMMENT = 4,
    VX_XML_DECLARATION = 5,
    VX_XML_DOCTYPE = 6,
    VX_XML_PI = 7
};

struct VxXmlCopier;

class CVxXmlNode {
public:
    typedef std::pair<StringT<char>, StringT<char>> Attribute;

    CVxXmlNode(const StringT<char>& strName = StringT<char>(), const StringT<char>& strValue = StringT<char>());
    virtual ~CVxXmlNode();  // destroys and frees every child
    CVxXmlNode(const CVxXmlNode&) = delete;
    CVxXmlNode& operator=(const CVxXmlNode&) = delete;

    // Appends a new element child (its own IVxMemery block); NULL on failure.
    CVxXmlNode* AddChild(const StringT<char>& strName, const StringT<char>& strValue);
    void RemoveAllChildren();  // destroys and frees every child
    void AddAttribute(const StringT<char>& strName, const StringT<char>& strValue);
    void ClearAttributes() { m_vecAttributes.clear(); }
    // Value of the first attribute of that name; empty when there is none.
    StringT<char> GetAttribute(const StringT<char>& strName) const;

    // Read and written directly by the users.
    CVxXmlNode* m_pParent;                   // not owned; NULL for a document or detached node
    int m_nType;                             // VX_XML_*
private:
    // Set on nodes a parse placed in its document's node blocks: VX_DELETE runs their
    // destructor only, and the document returns the blocks when it is destroyed.
    bool m_bInDocBlock;

public:
    std::vector<CVxXmlNode*> m_vecChildren;  // owned, in document order
    std::vector<Attribute> m_vecAttributes;  // in document order; names may repeat
    StringT<char> m_strName;
    StringT<char> m_strValue;  // element: text of its first text child

private:
    friend struct VxXmlCopier;
    friend void VxDelete(CVxXmlNode* pNode);
    // A node of a parse, placed in its document's blocks.
    CVxXmlNode(CVxXmlNode* pParent, int nType, const char* pName, size_t uName, const char* pValue, size_t uValue);
};

// VX_DELETE of a node: a node of a parsed document's blocks is destroyed in place (its
// memory goes back with the document); any other node is destroyed and freed.
void VxDelete(CVxXmlNode* pNode);

class CVxXmlDoc : public CVxXmlNode {
public:
    // The flags are kept for the callers; no operation depends on them.
    explicit CVxXmlDoc(bool bFlag1 = false, bool bFlag2 = false);
    ~CVxXmlDoc() override;  // destroys the tree, then returns the parsed nodes' blocks

    // Parses a writable NUL-terminated buffer (changed in place) and appends the nodes;
    // returns the first top-level node, NULL on a NULL buffer or a syntax error (logged).
    // The parsed nodes live in blocks of this document (IVxMemery blocks of many nodes),
    // so they must not outlive it.
    CVxXmlNode* Parse(char* lpBuffer);
    // nMode 1 reads through the resource packages, any other a plain file. Root or NULL.
    CVxXmlNode* LoadFile(const StringT<char>& strFile, int nMode);
    // Writes the document through a temporary file and a rename, so a failure leaves the
    // previous file whole; an empty path saves to the file last loaded.
    bool SaveFile(const StringT<char>& strFile);
    // The text SaveFile writes into strText; false (logged) when printing failed.
    bool PrintTo(StringT<char>& strText) const;
    // The text SaveFile writes; empty when printing failed.
    StringT<char> Print() const;
    // Whether a syntax error's log line quotes the text at the error (on by default;
    // turned off for documents that hold secrets).
    void SetLogErrorText(bool bOn) { m_bLogErrorText = bOn; }

    // Deepest element nesting Parse accepts; deeper documents are refused and logged.
    static const int kMaxDepth = 512;

    StringT<char> m_strFileName;  // path of the last load
    unsigned char m_ucFlag1;
    unsigned char m_ucFlag2;

private:
    friend struct VxXmlCopier;
    bool m_bLogErrorText;
    void* m_pNodeBlocks;  // blocks of parsed nodes, linked through their headers
};
