// Fuzzes XML property lists: the SAX dictionary builder over tinyxml2 and the
// plist reader, each followed by the conversion into engine containers.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "base/CCArray.h"
#include "base/CCDictionary.h"
#include "support/CCDictMaker.h"
#include "support/CCPlistReader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Rejections are logged on standard output; keep the run quiet.
    std::freopen("/dev/null", "w", stdout);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* text = reinterpret_cast<const char*>(data);
    e2d::CCDictMaker maker;
    if (e2d::CCDictionary* dict = maker.dictionaryWithData(text, static_cast<unsigned int>(size))) {
        dict->release();
    }
    e2d::CCPlistNode root;
    if (e2d::CCPlistReader::parseXml(text, size, root, "fuzz")) {
        e2d::CCObject* converted = root.eKind == e2d::CCPlistNode::kArray
                                       ? static_cast<e2d::CCObject*>(e2d::CCPlistReader::toArray(root))
                                       : static_cast<e2d::CCObject*>(e2d::CCPlistReader::toDictionary(root));
        converted->release();
    }
    return 0;
}
