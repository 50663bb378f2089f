// XML documents over rapidxml: copy between the library's tree and the owned tree,
// file access, and the framework's save layout.
#include "CVxXmlDoc.h"
#include <sys/stat.h>
#include <cstdio>
#include <deque>
#include <exception>
#include <tuple>
#include <rapidxml.hpp>
#include <rapidxml_print.hpp>
#include "IVxMemery.h"
#include "VxAtomicFile.h"
#include "VxLog.h"
#include "VxPackages.h"
#include "util/VxXmlText.h"

namespace {

typedef rapidxml::xml_document<char> LibDoc;
typedef rapidxml::xml_node<char> LibNode;

int ClampType(int nType) { return (nType < VX_XML_DOCUMENT || nType > VX_XML_PI) ? VX_XML_DATA : nType; }

// Copies the library's tree below pLib into pOwned, breadth first: each text is copied
// once, straight into its place, and each list is sized before it is filled. False
// when a node could not be allocated (what was copied so far stays).
bool CopyFromLibrary(CVxXmlNode* pOwned, LibNode* pLib) {
    std::vector<std::pair<CVxXmlNode*, LibNode*> > queue;
    queue.push_back(std::make_pair(pOwned, pLib));
    for (size_t uNext = 0; uNext < queue.size(); ++uNext) {
        CVxXmlNode* pDst = queue[uNext].first;
        LibNode* pSrc = queue[uNext].second;
        size_t uAttributes = 0, uChildren = 0;
        for (auto* a = pSrc->first_attribute(); a; a = a->next_attribute()) ++uAttributes;
        for (LibNode* c = pSrc->first_node(); c; c = c->next_sibling()) ++uChildren;
        pDst->m_vecAttributes.reserve(pDst->m_vecAttributes.size() + uAttributes);
        pDst->m_vecChildren.reserve(pDst->m_vecChildren.size() + uChildren);
        for (auto* a = pSrc->first_attribute(); a; a = a->next_attribute())
            pDst->m_vecAttributes.emplace_back(std::piecewise_construct,
                                               std::forward_as_tuple(a->name(), a->name_size()),
                                               std::forward_as_tuple(a->value(), a->value_size()));
        for (LibNode* c = pSrc->first_node(); c; c = c->next_sibling()) {
            CVxXmlNode* pChild = pDst->AddChild(StringT<char>(), StringT<char>());
            if (!pChild) return false;
            pChild->m_strName.assign(c->name(), c->name_size());
            pChild->m_strValue.assign(c->value(), c->value_size());
            pChild->m_nType = ClampType((int)c->type());
            queue.push_back(std::make_pair(pChild, c));
        }
    }
    return true;
}

// Builds the library's tree for pOwned's subtree under pLib, breadth first.
void CopyToLibrary(LibDoc& doc, const CVxXmlNode* pOwned, LibNode* pLib) {
    std::deque<std::pair<const CVxXmlNode*, LibNode*> > queue;
    queue.push_back(std::make_pair(pOwned, pLib));
    while (!queue.empty()) {
        const CVxXmlNode* pSrc = queue.front().first;
        LibNode* pDst = queue.front().second;
        queue.pop_front();
        for (const CVxXmlNode::Attribute& attr : pSrc->m_vecAttributes)
            pDst->append_attribute(doc.allocate_attribute(attr.first.data(), attr.second.data(),
                                                          attr.first.size(), attr.second.size()));
        for (const CVxXmlNode* c : pSrc->m_vecChildren) {
            LibNode* pChild = doc.allocate_node((rapidxml::node_type)ClampType(c->m_nType),
                                                c->m_strName.data(), c->m_strValue.data(),
                                                c->m_strName.size(), c->m_strValue.size());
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
    char* pBlock = (pMem && uSize < 0xFFFFFFFFu) ? static_cast<char*>(pMem->Alloc((unsigned)uSize + 1, __FILE__, __LINE__))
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
    : m_ucFlag1(bFlag1 ? 1 : 0), m_ucFlag2(bFlag2 ? 1 : 0), m_bLogErrorText(true) {
    m_nType = VX_XML_DOCUMENT;
}

CVxXmlNode* CVxXmlDoc::Parse(char* lpBuffer) {
    IF_NOT(lpBuffer) return nullptr;
    if (VxXmlNestingDepth(lpBuffer, kMaxDepth) > kMaxDepth) {
        WriteLog("VxXml : Xml nested deeper than %d levels, refused!", kMaxDepth);
        return nullptr;
    }
    const size_t uKept = m_vecChildren.size();
    bool bCopied = false;
    try {
        LibDoc doc;
        doc.parse<rapidxml::parse_default>(lpBuffer);
        bCopied = CopyFromLibrary(this, &doc);
        if (!bCopied) WriteLog("VxXml : out of memory copying the tree!");
    } catch (const rapidxml::parse_error& e) {
        WriteLog("VxXml : Xml parse falied! Where:%s, What:%s!",
                 m_bLogErrorText ? e.where<char>() : "(not shown)", e.what());
    } catch (const std::exception& e) {
        WriteLog("VxXml : Xml parse falied! What:%s!", e.what());
    }
    if (!bCopied) {
        // No half-copied tree: drop what this parse appended.
        for (size_t i = uKept; i < m_vecChildren.size(); ++i) VX_DELETE(m_vecChildren[i]);
        m_vecChildren.resize(uKept);
        return nullptr;
    }
    return m_vecChildren.empty() ? nullptr : m_vecChildren.front();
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
