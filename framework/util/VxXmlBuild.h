// The parse of a document's text straight into its owned tree (see VxXmlBuild.cpp).
#pragma once

class CVxXmlDoc;

enum EVxXmlParse {
    VX_XML_PARSED = 0,      // the nodes are appended to the document
    VX_XML_SYNTAX_ERROR,    // szWhat and pWhere say what and where
    VX_XML_TOO_DEEP,        // elements nested deeper than CVxXmlDoc::kMaxDepth (pWhere: the first)
    VX_XML_PARSE_NO_MEMORY  // a block of nodes could not be had
};

struct VxXmlParseResult {
    EVxXmlParse eResult;
    const char* szWhat;  // the syntax error, as the XML library words it
    char* pWhere;        // the text at the error, inside the parsed buffer
};

struct VxXmlBuilder {
    // Parses the writable NUL-terminated text (changed in place, as the XML library
    // changes it) the way the library's default parse reads it, and appends the
    // top-level nodes to doc, in one pass: names, values and text go straight into the
    // owned nodes, which are placed in the document's blocks. On any failure nothing of
    // this parse stays in doc. What the standard containers throw (std::bad_alloc) goes
    // on to the caller, with doc left as it was.
    static VxXmlParseResult Parse(CVxXmlDoc& doc, char* pText);
    // Returns the document's node blocks taken since pKeep was the first one.
    static void FreeBlocksUntil(CVxXmlDoc& doc, void* pKeep);

private:
    class CSlots;
    class CParser;
};
