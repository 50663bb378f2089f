// CCPlistWriter: writes XML property lists (dictionary keys sorted, tab
// indented, as the platform writes them), replacing the file atomically.
#pragma once

#include <string>

#include "support/CCPlistNode.h"

namespace e2d {

class CCDictionary;

class CCPlistWriter {
public:
    // The XML text of a value tree.
    static std::string toXml(const CCPlistNode& oRoot);
    // Writes the tree; false (and a log line) when the file cannot be written.
    static bool writeNode(const CCPlistNode& oRoot, const std::string& strPath);
    // Strings, arrays and dictionaries of the dictionary (other kinds left out;
    // null writes an empty dictionary); false when the file cannot be written.
    static bool writeDictionary(CCDictionary* pDict, const std::string& strPath);
    // The value tree of a dictionary as it is written.
    static CCPlistNode fromDictionary(CCDictionary* pDict);
};

}  // namespace e2d
