// XML documents over rapidxml: copy between the library's tree and the owned tree,
// file access, and the framework's save layout.
#include "CVxXmlDoc.h"
#include <sys/stat.h>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <new>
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

// The blocks of the library's memory pool (64 KB each) come from here: those of a print
// are kept for the next print on the same thread, so printing a large document does not
// hand its memory back to the system and fault it in again every time.
class CPoolBlocks {
public:
    ~CPoolBlocks() {
        for (void* p : m_vecFree) std::free(p);
    }
    static void* Alloc(std::size_t uSize) {
        CPoolBlocks& self = Blocks();
        if (uSize == self.m_uSize && !self.m_vecFree.empty()) {
            Header* pHeader = static_cast<Header*>(self.m_vecFree.back());
            self.m_vecFree.pop_back();
            return pHeader + 1;
        }
        Header* pHeader = static_cast<Header*>(std::malloc(sizeof(Header) + uSize));
        if (!pHeader) throw std::bad_alloc();
        pHeader->uSize = uSize;
        return pHeader + 1;
    }
    static void Free(void* pBlock) {
        CPoolBlocks& self = Blocks();
        Header* pHeader = static_cast<Header*>(pBlock) - 1;
        if (self.m_vecFree.empty() || self.m_uSize != pHeader->uSize) {
            // Keep blocks of one size only: the pool's usual one, the last seen.
            for (void* p : self.m_vecFree) std::free(p);
            self.m_vecFree.clear();
            self.m_uSize = pHeader->uSize;
        }
        if (self.m_vecFree.size() < kKeep) {
            self.m_vecFree.push_back(pHeader);
        } else {
            std::free(pHeader);
        }
    }

private:
    struct alignas(alignof(std::max_align_t)) Header {
        std::size_t uSize;
    };
    static const size_t kKeep = 64;
    static CPoolBlocks& Blocks() {
        thread_local CPoolBlocks s_blocks;
        return s_blocks;
    }
    std::vector<void*> m_vecFree;
    std::size_t m_uSize = 0;
};

// Builds the library's tree for pOwned's subtree under pLib, breadth first.
// The library's printed text, in a block from IVxMemery that grows as the printer
// writes (rapidxml writes "*out++ = c"); once the block cannot grow the rest is counted
// only, and the print is not whole.
class CPrintBlock {
public:
    struct Out {
        CPrintBlock* pBlock;
        Out& operator*() { return *this; }
        Out& operator=(char c) {
            pBlock->Put(c);
            return *this;
        }
        Out& operator++() { return *this; }
        Out operator++(int) { return *this; }
    };

    explicit CPrintBlock(size_t uExpected) { Grow(uExpected < 64 ? 64 : uExpected); }
    ~CPrintBlock() {
        if (m_pText) VX_FREE(m_pText);
    }
    bool Whole() const { return m_bWhole; }
    size_t Wanted() const { return m_uSize; }
    std::string_view Text() const { return std::string_view(m_pText, m_uSize); }

private:
    void Put(char c) {
        if (m_uSize == m_uCapacity && m_bWhole) Grow(m_uCapacity * 2);
        if (m_bWhole) m_pText[m_uSize] = c;
        ++m_uSize;
    }
    void Grow(size_t uCapacity) {
        IVxMemery* pMem = IVxMemery::GetInstance();
        char* pNew = (pMem && uCapacity < 0xFFFFFFFFu)
                         ? static_cast<char*>(pMem->Alloc((unsigned)uCapacity, __FILE__, __LINE__))
                         : nullptr;
        if (!pNew) {
            m_bWhole = false;
            return;
        }
        if (m_uSize) std::memcpy(pNew, m_pText, m_uSize);
        if (m_pText) pMem->Free(m_pText);
        m_pText = pNew;
        m_uCapacity = uCapacity;
    }

    char* m_pText = nullptr;
    size_t m_uSize = 0;
    size_t m_uCapacity = 0;
    bool m_bWhole = true;
};

// Answers about how many characters the library's print of it takes.
size_t CopyToLibrary(LibDoc& doc, const CVxXmlNode* pOwned, LibNode* pLib) {
    size_t uText = 0;
    std::vector<std::pair<const CVxXmlNode*, LibNode*> > queue;
    queue.push_back(std::make_pair(pOwned, pLib));
    for (size_t uNext = 0; uNext < queue.size(); ++uNext) {
        const CVxXmlNode* pSrc = queue[uNext].first;
        LibNode* pDst = queue[uNext].second;
        for (const CVxXmlNode::Attribute& attr : pSrc->m_vecAttributes)
        {
            pDst->append_attribute(doc.allocate_attribute(attr.first.data(), attr.second.data(),
                                                          attr.first.size(), attr.second.size()));
            uText += attr.first.size() + attr.second.size() + 4;
        }
        for (const CVxXmlNode* c : pSrc->m_vecChildren) {
            LibNode* pChild = doc.allocate_node((rapidxml::node_type)ClampType(c->m_nType),
                                                c->m_strName.data(), c->m_strValue.data(),
                                                c->m_strName.size(), c->m_strValue.size());
            pDst->append_node(pChild);
            queue.push_back(std::make_pair(c, pChild));
            uText += 2 * c->m_strName.size() + c->m_strValue.size() + 16;
        }
    }
    return uText;
}

// The n bytes at p as a string. Most names and values fit the string's own buffer; those
// are copied at a length known at compile time, which takes a few moves instead of a call.
__attribute__((always_inline)) inline StringT<char> ParsedText(const char* p, size_t n) {
    switch (n) {
        case 0: return StringT<char>(p, 0);
        case 1: return StringT<char>(p, 1);
        case 2: return StringT<char>(p, 2);
        case 3: return StringT<char>(p, 3);
        case 4: return StringT<char>(p, 4);
        case 5: return StringT<char>(p, 5);
        case 6: return StringT<char>(p, 6);
        case 7: return StringT<char>(p, 7);
        case 8: return StringT<char>(p, 8);
        case 9: return StringT<char>(p, 9);
        case 10: return StringT<char>(p, 10);
        case 11: return StringT<char>(p, 11);
        case 12: return StringT<char>(p, 12);
        case 13: return StringT<char>(p, 13);
        case 14: return StringT<char>(p, 14);
        case 15: return StringT<char>(p, 15);
        default: return StringT<char>(p, n);
    }
}

// A text of the library's tree, turned into a string where one is constructed from it: a
// pair of such texts builds an attribute in the vector's storage, with no string between.
struct ParsedTextRef {
    const char* p;
    size_t n;
    operator StringT<char>() const { return ParsedText(p, n); }
};

}  // namespace

inline CVxXmlNode::CVxXmlNode(CVxXmlNode* pParent, int nType, const char* pName, size_t uName, const char* pValue,
                              size_t uValue)
    : m_pParent(pParent),
      m_nType(nType),
      m_bInDocBlock(true),
      m_strName(ParsedText(pName, uName)),
      m_strValue(ParsedText(pValue, uValue)) {}

// Copies the library's tree into a document. The parsed nodes are placed side by side in
// blocks of the document (IVxMemery blocks of up to kBlockNodes nodes) instead of one
// allocation each, which is what the copy used to spend most of its time on.
struct VxXmlCopier {
    // Header of a block of nodes; the nodes follow it.
    struct alignas(alignof(std::max_align_t)) Block {
        Block* pNext;
    };
    static const size_t kBlockNodes = 256;

    // Storage for nodes, taken block by block: each block holds at least the siblings
    // still to be placed (up to kBlockNodes) and blocks grow geometrically, so a document
    // of n nodes takes O(log n) blocks and a one-node document one node's room.
    class Slots {
    public:
        explicit Slots(CVxXmlDoc& doc) : m_doc(doc) {}
        void* Next(size_t uSiblingsLeft) {
            if (m_uLeft == 0 && !Grow(uSiblingsLeft)) return nullptr;
            --m_uLeft;
            void* pSlot = m_pNext;
            m_pNext += sizeof(CVxXmlNode);
            return pSlot;
        }

    private:
        bool Grow(size_t uWanted) {
            size_t uNodes = uWanted > m_uGrowth ? uWanted : m_uGrowth;
            if (uNodes > kBlockNodes) uNodes = kBlockNodes;
            IVxMemery* pAllocator = IVxMemery::GetInstance();
            void* pMem = pAllocator ? pAllocator->Alloc((unsigned)(sizeof(Block) + uNodes * sizeof(CVxXmlNode)),
                                                        __FILE__, __LINE__)
                                    : nullptr;
            if (!pMem) return false;
            Block* pBlock = new (pMem) Block;
            pBlock->pNext = static_cast<Block*>(m_doc.m_pNodeBlocks);
            m_doc.m_pNodeBlocks = pBlock;
            m_pNext = reinterpret_cast<char*>(pBlock + 1);
            m_uLeft = uNodes;
            if (m_uGrowth < kBlockNodes) m_uGrowth *= 2;
            return true;
        }
        CVxXmlDoc& m_doc;
        size_t m_uGrowth = 1;
        size_t m_uLeft = 0;
        char* m_pNext = nullptr;
    };

    enum Result { kCopied, kNoMemory, kTooDeep };

    // Copies the library's tree below pLib into doc, breadth first, each text copied once
    // straight into its place and each list sized before it is filled. Stops with kNoMemory
    // when a block could not be allocated, and with kTooDeep at an element nested deeper
    // than nMaxDepth (what was copied so far stays, for the caller to drop).
    // Everything it calls is built into it (the node and string constructors, the lists'
    // reserve and append): it runs once per node and attribute of every document read.
    __attribute__((flatten)) static Result Copy(CVxXmlDoc& doc, const LibNode* pLib, int nMaxDepth) {
        Slots slots(doc);
        // Nodes whose attributes and children are still to be copied, in the order they
        // were placed. Written field by field: a pair built on the stack and copied in
        // one piece would be read back before its halves are stored.
        struct Pending {
            CVxXmlNode* pDst;
            const LibNode* pSrc;
        };
        std::vector<Pending> queue(1);
        queue[0].pDst = &doc;
        queue[0].pSrc = pLib;
        // queue[0, uLevelEnd) holds the nodes nLevel levels below the document and those
        // above them; an element's level is its nesting depth.
        int nLevel = 0;
        size_t uLevelEnd = 1;
        for (size_t uNext = 0; uNext < queue.size(); ++uNext) {
            if (uNext == uLevelEnd) {
                ++nLevel;
                uLevelEnd = queue.size();
            }
            CVxXmlNode* const pDst = queue[uNext].pDst;
            const LibNode* const pSrc = queue[uNext].pSrc;
            if (const auto* pFirst = pSrc->first_attribute()) {
                size_t uAttributes = 0;
                for (auto* a = pFirst; a; a = a->next_attribute()) ++uAttributes;
                std::vector<CVxXmlNode::Attribute>& vecAttributes = pDst->m_vecAttributes;
                vecAttributes.reserve(vecAttributes.size() + uAttributes);
                for (auto* a = pFirst; a; a = a->next_attribute())
                    vecAttributes.emplace_back(std::piecewise_construct,
                                               std::forward_as_tuple(ParsedTextRef{a->name(), a->name_size()}),
                                               std::forward_as_tuple(ParsedTextRef{a->value(), a->value_size()}));
            }
            const LibNode* const pFirst = pSrc->first_node();
            if (!pFirst) continue;
            size_t uChildren = 0;
            bool bElements = false;
            for (const LibNode* c = pFirst; c; c = c->next_sibling()) {
                ++uChildren;
                bElements |= c->type() == rapidxml::node_element;
            }
            // Only elements have children, so these are nLevel + 1 elements deep.
            if (bElements && nLevel + 1 > nMaxDepth) return kTooDeep;
            std::vector<CVxXmlNode*>& vecChildren = pDst->m_vecChildren;
            vecChildren.reserve(vecChildren.size() + uChildren);
            for (const LibNode* c = pFirst; c; c = c->next_sibling(), --uChildren) {
                void* pSlot = slots.Next(uChildren);
                if (!pSlot) return kNoMemory;
                CVxXmlNode* pChild = new (pSlot)
                    CVxXmlNode(pDst, ClampType((int)c->type()), c->name(), c->name_size(), c->value(), c->value_size());
                vecChildren.push_back(pChild);
                if (c->first_attribute() || c->first_node()) {
                    queue.emplace_back();
                    queue.back().pDst = pChild;
                    queue.back().pSrc = c;
                }
            }
        }
        return kCopied;
    }

    // Returns the blocks taken since pKeep was the first one (newest first).
    static void FreeBlocksUntil(CVxXmlDoc& doc, void* pKeep) {
        while (doc.m_pNodeBlocks != pKeep) {
            Block* pBlock = static_cast<Block*>(doc.m_pNodeBlocks);
            doc.m_pNodeBlocks = pBlock->pNext;
            VX_FREE(pBlock);
        }
    }
};

CVxXmlDoc::CVxXmlDoc(bool bFlag1, bool bFlag2)
    : m_ucFlag1(bFlag1 ? 1 : 0), m_ucFlag2(bFlag2 ? 1 : 0), m_bLogErrorText(true), m_pNodeBlocks(nullptr) {
    m_nType = VX_XML_DOCUMENT;
}

CVxXmlDoc::~CVxXmlDoc() {
    RemoveAllChildren();
    VxXmlCopier::FreeBlocksUntil(*this, nullptr);
}

namespace {

void LogTooDeep() { WriteLog("VxXml : Xml nested deeper than %d levels, refused!", CVxXmlDoc::kMaxDepth); }

// Room for the text as given to a parse, which the library changes in place. Each thread
// keeps one buffer for this (up to kKeep bytes of it past the parse), so a parse does not
// allocate and free a buffer the size of its text every time.
class COriginalText {
public:
    COriginalText() = default;
    COriginalText(const COriginalText&) = delete;
    COriginalText& operator=(const COriginalText&) = delete;
    ~COriginalText() {
        if (!m_pShared) return;
        m_pShared->bTaken = false;
        if (m_pShared->uSize > kKeep) m_pShared->Reset();
    }
    // uSize bytes of room; NULL when there is no memory for them or a parse further up this
    // thread holds the buffer (the caller then does without).
    char* Reserve(size_t uSize) {
        Shared& shared = ThreadShared();
        if (shared.bTaken) return nullptr;
        if (shared.uSize < uSize) {
            shared.Reset();
            shared.pText = new (std::nothrow) char[uSize];
            if (!shared.pText) return nullptr;
            shared.uSize = uSize;
        }
        shared.bTaken = true;
        m_pShared = &shared;
        return shared.pText;
    }

private:
    static const size_t kKeep = 256 * 1024;
    struct Shared {
        ~Shared() { Reset(); }
        void Reset() {
            delete[] pText;
            pText = nullptr;
            uSize = 0;
        }
        char* pText = nullptr;
        size_t uSize = 0;
        bool bTaken = false;
    };
    static Shared& ThreadShared() {
        thread_local Shared s_shared;
        return s_shared;
    }
    Shared* m_pShared = nullptr;
};

}  // namespace

CVxXmlNode* CVxXmlDoc::Parse(char* lpBuffer) {
    IF_NOT(lpBuffer) return nullptr;
    // The library's parse recurses once per element level, and a document nests no deeper
    // than it has '<'. When that bound is within kMaxDepth or within what this thread's
    // stack holds, the text goes to the library as it is and the depth is checked on its
    // tree; otherwise the text is scanned for its depth first. A text longer than kMaxDepth
    // may have more '<' than that, so it is copied as they are counted: a failed parse of a
    // text that may nest too deep is then told on the text as given.
    const size_t uLength = std::strlen(lpBuffer);
    COriginalText original;
    char* pOriginal = uLength > (size_t)kMaxDepth ? original.Reserve(uLength + 1) : nullptr;
    const size_t uTags = VxXmlCountTagStarts(lpBuffer, uLength, pOriginal);
    const bool bMayBeTooDeep = uTags > (size_t)kMaxDepth;
    if (!bMayBeTooDeep || uTags > VxXmlStackLevels()) pOriginal = nullptr;
    if (bMayBeTooDeep && !pOriginal && VxXmlNestingDepth(lpBuffer, kMaxDepth) > kMaxDepth) {
        LogTooDeep();
        return nullptr;
    }
    // A failure of a text that nests too deep is reported as that, as if it had been
    // scanned first.
    auto refusedTooDeep = [pOriginal]() {
        if (!pOriginal || VxXmlNestingDepth(pOriginal, kMaxDepth) <= kMaxDepth) return false;
        LogTooDeep();
        return true;
    };
    const size_t uKept = m_vecChildren.size();
    void* const pKeptBlocks = m_pNodeBlocks;
    VxXmlCopier::Result eCopied = VxXmlCopier::kNoMemory;
    try {
        LibDoc doc;
        doc.set_allocator(CPoolBlocks::Alloc, CPoolBlocks::Free);
        doc.parse<rapidxml::parse_default>(lpBuffer);
        eCopied = VxXmlCopier::Copy(*this, &doc, kMaxDepth);
        if (eCopied == VxXmlCopier::kTooDeep) LogTooDeep();
        if (eCopied == VxXmlCopier::kNoMemory && !refusedTooDeep()) WriteLog("VxXml : out of memory copying the tree!");
    } catch (const rapidxml::parse_error& e) {
        if (!refusedTooDeep())
            WriteLog("VxXml : Xml parse falied! Where:%s, What:%s!", m_bLogErrorText ? e.where<char>() : "(not shown)",
                     e.what());
    } catch (const std::exception& e) {
        if (!refusedTooDeep()) WriteLog("VxXml : Xml parse falied! What:%s!", e.what());
    }
    if (eCopied != VxXmlCopier::kCopied) {
        // No half-copied tree: drop what this parse appended.
        for (size_t i = uKept; i < m_vecChildren.size(); ++i) VX_DELETE(m_vecChildren[i]);
        m_vecChildren.resize(uKept);
        VxXmlCopier::FreeBlocksUntil(*this, pKeptBlocks);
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
    // The library prints its own tree into one block from IVxMemery, and the layout pass
    // writes the save layout from it straight into strText: no other copy of the text.
    try {
        LibDoc doc;
        doc.set_allocator(CPoolBlocks::Alloc, CPoolBlocks::Free);
        CPrintBlock block(CopyToLibrary(doc, this, &doc));
        rapidxml::print(CPrintBlock::Out{&block}, doc, 0);
        if (!block.Whole()) {
            WriteLog("VxXml : no memory to print %u bytes!", (unsigned)block.Wanted());
            return false;
        }
        strText.clear();
        VxXmlBreakAttributes(block.Text(), strText);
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
