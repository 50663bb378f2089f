// Fuzz target: parse arbitrary bytes as an XML document, print it and parse the print.
#include <cstdint>
#include <cstdlib>
#include <vector>
#include "CVxXmlDoc.h"
#include "IVxMemery.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    IVxMemery::CreateInstance("fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<char> buf(data, data + size);
    buf.push_back('\0');
    CVxXmlDoc doc;
    if (!doc.Parse(buf.data())) return 0;
    StringT<char> strPrinted = doc.Print();
    std::vector<char> again(strPrinted.begin(), strPrinted.end());
    again.push_back('\0');
    CVxXmlDoc reparsed;
    reparsed.Parse(again.data());
    return 0;
}
