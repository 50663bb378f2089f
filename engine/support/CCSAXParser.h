// CCSAXParser: a small event reader over a tinyxml2 document, for the engine's
// XML readers (property lists, and later maps and fonts) that implement
// CCSAXDelegator.
#pragma once

namespace e2d {

// Receiver of the parser's events; the context is the parser.
class CCSAXDelegator {
public:
    virtual ~CCSAXDelegator() = default;
    // Attributes: name and value alternating, ended by a null entry.
    virtual void startElement(void* ctx, const char* name, const char** atts) = 0;
    virtual void endElement(void* ctx, const char* name) = 0;
    // The text is not NUL-terminated at len.
    virtual void textHandler(void* ctx, const char* s, int len) = 0;
};

class CCSAXParser {
public:
    CCSAXParser() = default;
    // The encoding is not used (documents are read as UTF-8); true.
    bool init(const char* pszEncoding);
    // Reads the whole file through the shared file utilities and walks it;
    // false when nothing was read.
    bool parse(const char* pszFile);
    // Walks the document in the bytes; true also for malformed XML (whatever
    // the XML reader built is still delivered).
    bool parse(const char* pXMLData, unsigned int uDataLength);
    // The receiver (not owned).
    void setDelegator(CCSAXDelegator* pDelegator);

    // The walk's entry points, called by the document visitor.
    static void startElement(void* ctx, const char* name, const char** atts);
    static void endElement(void* ctx, const char* name);
    static void textHandler(void* ctx, const char* name, int len);

private:
    CCSAXDelegator* m_pDelegator = nullptr;
};

}  // namespace e2d
