// XML documents: the parse into the owned tree (VxXmlBuild.cpp), file access, and the
// framework's save layout (VxXmlPrint.cpp; rapidxml prints the markup it reads its own way).
#include "CVxXmlDoc.h"
#include <sys/stat.h>
#include <cstdio>
#include <deque>
#include <exception>
#include <rapidxml.hpp>
#include <rapidxml_print.hpp>
#include "IVxMemery.h"
#include "VxAtomicFile.h"
#include "VxLog.h"
#include "VxPackages.h"
#include "util/VxXmlBuild.h"
#include "util/VxXmlPrint.h"
#include "util/VxXmlText.h"

namespace {

typedef rapidxml::xml_document<char> LibDoc;
typedef rapidxml::xml_node<char> LibNode;

int ClampType(int nType) { return (nType < VX_XML_DOCUMENT || nType > VX_XML_PI) ? VX_XML_DATA : nType; }

// Builds the library's tree for pOwned's subtree under pLib, breadth first.
void CopyToLibrary(LibDoc& doc, const CVxXmlNode* pOwned, LibNode* pLib) {
    std::deque<std::pair<const CVxXmlNode*, LibNode*>> queue;
    queue.push_back(std::make_pair(pOwned, pLib));
    while (!queue.empty()) {
        const CVxXmlNode* pSrc = queue.front().first;
        LibNode* pDst = queue.front().second;
        queue.pop_front();
        for (const CVxXmlNode::Attribute& attr : pSrc->m_vecAttributes)
            pDst->append_attribute(
                doc.allocate_attribute(attr.first.data(), attr.second.data(), attr.first.size(), attr.second.size()));
        for (const CVxXmlNode* c : pSrc->m_vecChildren) {
            LibNode* pChild = doc.allocate_node((rapidxml::node_type)ClampType(c->m_nType), c->m_strName.data(),
                                                c->m_strValue.data(), c->m_strName.size(), c->m_strValue.size());
            pDst->append_node(pChild);
            queue.push_back(std::make_pair(c, pChild));
        }
    }
}

// Counts the characters the printer writes (rapidxml writes "*out++ = c").
struct CountingOut {
    size_t* puCount;
    CountingOut& operator*() { return *this; }
    CountingOut& operator=(char) {
        ++*puCount;
        return *this;
    }
    CountingOut& operator++() { return *this; }
    CountingOut operator++(int) { return *this; }
};

// Prints the library's tree in its indented layout into strText: counted first, then
// written into one block from IVxMemery. False when the block cannot be had.
bool PrintLibrary(const LibDoc& doc, std::string& strText) {
    size_t uSize = 0;
    rapidxml::print(CountingOut{&uSize}, doc, 0);
    IVxMemery* pMem = IVxMemery::GetInstance();
    char* pBlock = (pMem && uSize < 0xFFFFFFFFu)
                       ? static_cast<char*>(pMem->Alloc((unsigned)uSize + 1, __FILE__, __LINE__))
                       : nullptr;
    if (!pBlock) {
        WriteLog("VxXml : no memory to print %u bytes!", (unsigned)uSize);
        return false;
    }
    char* pEnd = rapidxml::print(pBlock, doc, 0);
    strText.assign(pBlock, (size_t)(pEnd - pBlock));
    pMem->Free(pBlock);
    return true;
}

}  // namespace

CVxXmlDoc::CVxXmlDoc(bool bFlag1, bool bFlag2)
    : m_ucFlag1(bFlag1 ? 1 : 0), m_ucFlag2(bFlag2 ? 1 : 0), m_bLogErrorText(true), m_pNodeBlocks(nullptr) {
    m_nType = VX_XML_DOCUMENT;
}

CVxXmlDoc::~CVxXmlDoc() {
    RemoveAllChildren();
    VxXmlBuilder::FreeBlocksUntil(*this, nullptr);
}

CVxXmlNode* CVxXmlDoc::Parse(char* lpBuffer) {
    IF_NOT(lpBuffer) return nullptr;
    VxXmlParseResult result;
    try {
        result = VxXmlBuilder::Parse(*this, lpBuffer);
    } catch (const std::exception& e) {
        WriteLog("VxXml : Xml parse falied! What:%s!", e.what());
        return nullptr;
    }
    switch (result.eResult) {
        case VX_XML_PARSED: return m_vecChildren.empty() ? nullptr : m_vecChildren.front();
        case VX_XML_TOO_DEEP: WriteLog("VxXml : Xml nested deeper than %d levels, refused!", kMaxDepth); return nullptr;
        case VX_XML_SYNTAX_ERROR:
            WriteLog("VxXml : Xml parse falied! Where:%s, What:%s!", m_bLogErrorText ? result.pWhere : "(not shown)",
                     result.szWhat);
            return nullptr;
        case VX_XML_PARSE_NO_MEMORY: break;
    }
    WriteLog("VxXml : out of memory copying the tree!");
    return nullptr;
}

CVxXmlNode* CVxXmlDoc::LoadFile(const StringT<char>& strFile, int nMode) {
    IF_NOT(!strFile.empty()) return nullptr;
    m_strFileName = strFile;
    std::vector<char> vecBuffer;
    if (nMode == 1) {
        if (!CVxFilePack::Read(strFile, vecBuffer, 1)) return nullptr;
    } else {
        FILE* fp = std::fopen(strFile.c_str(), "rb");
        if (!fp) return nullptr;
        struct stat st;
        if (fstat(fileno(fp), &st) != 0 || !S_ISREG(st.st_mode)) {
            std::fclose(fp);
            return nullptr;
        }
        vecBuffer.assign((size_t)st.st_size + 1, '\0');
        size_t uRead = std::fread(vecBuffer.data(), 1, (size_t)st.st_size, fp);
        vecBuffer[uRead] = '\0';
        std::fclose(fp);
    }
    return Parse(vecBuffer.data());
}

bool CVxXmlDoc::PrintTo(StringT<char>& strText) const {
    char* pText = nullptr;
    size_t uSize = 0;
    switch (VxXmlPrintTree(*this, &pText, &uSize)) {
        case VX_XML_PRINTED:
            strText.assign(pText, uSize);
            VX_FREE(pText);
            return true;
        case VX_XML_NO_MEMORY: WriteLog("VxXml : no memory to print %u bytes!", (unsigned)uSize); return false;
        case VX_XML_IRREGULAR: break;  // markup the layout pass reads its own way: through the library
    }
    try {
        LibDoc doc;
        CopyToLibrary(doc, this, &doc);
        std::string strPrinted;
        if (!PrintLibrary(doc, strPrinted)) return false;
        strText = VxXmlBreakAttributes(strPrinted);
        return true;
    } catch (const std::exception& e) {
        WriteLog("VxXml : Xml print failed! What:%s!", e.what());
        return false;
    }
}

StringT<char> CVxXmlDoc::Print() const {
    StringT<char> strText;
    if (!PrintTo(strText)) strText.clear();
    return strText;
}

bool CVxXmlDoc::SaveFile(const StringT<char>& strFile) {
    const StringT<char> strSaveFile = strFile.empty() ? m_strFileName : strFile;
    IF_NOT(!strSaveFile.empty()) return false;
    // Only a complete text is written, and it replaces the file in one step: a failure
    // leaves the previous file whole.
    StringT<char> strText;
    if (!PrintTo(strText)) return false;
    return VxWriteFileAtomic(strSaveFile.c_str(), strText.data(), strText.size());
}
