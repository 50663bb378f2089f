// CCPlistNode: one value of a property list as the plist reader and writer see
// it (typed scalars, arrays, dictionaries with their keys in file order).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace e2d {

struct CCPlistNode {
    enum Kind { kString, kInteger, kReal, kBool, kDate, kData, kArray, kDict };

    Kind eKind = kString;
    std::string strValue;  // string text, or data bytes
    int64_t nInteger = 0;
    bool bUnsigned = false;  // nInteger holds a value above INT64_MAX, as uint64_t
    double dReal = 0.0;      // real, or a date's seconds
    bool bValue = false;
    std::vector<CCPlistNode> vecItems;                            // array
    std::vector<std::pair<std::string, CCPlistNode>> vecEntries;  // dictionary

    // Scalars of each kind.
    static CCPlistNode makeBool(bool b) {
        CCPlistNode o;
        o.eKind = kBool;
        o.bValue = b;
        return o;
    }
    static CCPlistNode makeInteger(int64_t n) {
        CCPlistNode o;
        o.eKind = kInteger;
        o.nInteger = n;
        return o;
    }
    static CCPlistNode makeReal(double d) {
        CCPlistNode o;
        o.eKind = kReal;
        o.dReal = d;
        return o;
    }
    static CCPlistNode makeString(const std::string& str) {
        CCPlistNode o;
        o.strValue = str;
        return o;
    }

    // The value as the platform's number text: integers in decimal, reals in
    // their shortest exact form, booleans "1" and "0".
    std::string numberText() const;
};

}  // namespace e2d
