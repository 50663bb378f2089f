// Fuzz target: parse arbitrary bytes as an XML document, check that the depth scan
// never reports less than the parsed tree's depth and that no tree deeper than the
// document's limit is accepted, print it and parse the print.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>
#include "CVxXmlDoc.h"
#include "IVxMemery.h"
#include "util/VxXmlText.h"

namespace {

// Deepest element nesting of the owned tree, walked without recursion.
int ElementDepth(const CVxXmlNode* pRoot) {
    int nMax = 0;
    std::vector<std::pair<const CVxXmlNode*, int>> stack(1, std::make_pair(pRoot, 0));
    while (!stack.empty()) {
        std::pair<const CVxXmlNode*, int> top = stack.back();
        stack.pop_back();
        for (const CVxXmlNode* c : top.first->m_vecChildren) {
            if (c->m_nType != VX_XML_ELEMENT) continue;
            if (top.second + 1 > nMax) nMax = top.second + 1;
            stack.push_back(std::make_pair(c, top.second + 1));
        }
    }
    return nMax;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    IVxMemery::CreateInstance("fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<char> buf(data, data + size);
    buf.push_back('\0');
    CVxXmlDoc doc;
    const int nScanned = VxXmlNestingDepth(buf.data(), CVxXmlDoc::kMaxDepth);
    if (!doc.Parse(buf.data())) return 0;
    if (ElementDepth(&doc) > nScanned) {
        std::fprintf(stderr, "depth scan %d below the parsed depth %d\n", nScanned, ElementDepth(&doc));
        abort();
    }
    if (ElementDepth(&doc) > CVxXmlDoc::kMaxDepth) {
        std::fprintf(stderr, "a tree %d deep was accepted\n", ElementDepth(&doc));
        abort();
    }
    StringT<char> strPrinted = doc.Print();
    std::vector<char> again(strPrinted.begin(), strPrinted.end());
    again.push_back('\0');
    CVxXmlDoc reparsed;
    reparsed.Parse(again.data());
    return 0;
}
