// CCPlistReader: the property-list reader for XML and binary ("bplist00")
// files, with the platform reader's results: dictionaries, arrays, strings,
// numbers as their text, booleans as "1" and "0", dates and data left out.
#pragma once

#include <string>

#include "support/CCPlistNode.h"

namespace e2d {

class CCArray;
class CCDictionary;

class CCPlistReader {
public:
    // Limits on what a file may make the reader build.
    static constexpr int kMaxDepth = 256;

    // Parses XML or binary plist bytes; false (and a log line naming the
    // source) when they hold no property list.
    static bool parse(const char* pData, size_t nLength, CCPlistNode& oRoot, const char* pszSource);
    // The two formats, one each.
    static bool parseXml(const char* pData, size_t nLength, CCPlistNode& oRoot, const char* pszSource);
    static bool parseBinary(const unsigned char* pData, size_t nLength, CCPlistNode& oRoot, const char* pszSource);

    // +1 dictionary from the file at the path (read from disk, not through the
    // file delegate); null when it holds no dictionary at its root.
    static CCDictionary* dictionaryWithContentsOfPath(const std::string& strPath);
    // +1 array from the file at the path; null when it holds no array at its root.
    static CCArray* arrayWithContentsOfPath(const std::string& strPath);
    // Logs "PLIST: [source] what" once; false.
    static bool fail(const char* pszSource, const char* pszFormat, ...) __attribute__((format(printf, 2, 3)));

    // +1 containers from parsed values; scalars become CCStrings.
    static CCDictionary* toDictionary(const CCPlistNode& oNode);
    static CCArray* toArray(const CCPlistNode& oNode);
};

}  // namespace e2d
