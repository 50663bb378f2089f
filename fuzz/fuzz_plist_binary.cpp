// Fuzzes binary ("bplist00") property lists through the plist reader and the
// conversion into engine containers. Inputs get the magic prefixed when they
// lack it, so that every run reaches the trailer and object checks.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/CCArray.h"
#include "base/CCDictionary.h"
#include "support/CCPlistReader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::freopen("/dev/null", "w", stdout);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    if (bytes.compare(0, 8, "bplist00") != 0) {
        bytes.insert(0, "bplist00");
    }
    e2d::CCPlistNode root;
    if (e2d::CCPlistReader::parseBinary(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), root,
                                        "fuzz")) {
        e2d::CCObject* converted = root.eKind == e2d::CCPlistNode::kArray
                                       ? static_cast<e2d::CCObject*>(e2d::CCPlistReader::toArray(root))
                                       : static_cast<e2d::CCObject*>(e2d::CCPlistReader::toDictionary(root));
        converted->release();
    }
    return 0;
}
