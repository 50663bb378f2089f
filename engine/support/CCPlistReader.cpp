// CCPlistReader: format detection, file reading and the conversion of parsed
// values into the engine's containers.
#include "support/CCPlistReader.h"

#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "base/CCArray.h"
#include "base/CCDictionary.h"
#include "base/CCString.h"
#include "platform/CCCommon.h"
#include "support/CCAtomicFile.h"

namespace e2d {

std::string CCPlistNode::numberText() const {
    char szBuf[64];
    switch (eKind) {
        case kBool: return bValue ? "1" : "0";
        case kInteger:
            // bUnsigned means the bits hold a uint64_t, so they are printed through that type:
            // 18446744073709551615 stays itself instead of printing as -1.
            if (bUnsigned) {
                std::snprintf(szBuf, sizeof(szBuf), "%llu",
                              static_cast<unsigned long long>(static_cast<uint64_t>(nInteger)));
            } else {
                std::snprintf(szBuf, sizeof(szBuf), "%lld", static_cast<long long>(nInteger));
            }
            return szBuf;
        case kReal: {
            // to_chars gives the shortest text that reads back to the same double (0.1 gives
            // "0.1"); the end is kept one byte short so the terminator always fits.
            std::to_chars_result oRes = std::to_chars(szBuf, szBuf + sizeof(szBuf) - 1, dReal);
            *oRes.ptr = '\0';
            return szBuf;
        }
        default: return "";
    }
}

namespace {

const char kBinaryMagic[] = "bplist00";

// Reads the whole file through CCAtomicFile and parses it with the path as the log source; a
// failed read returns false with no log line from here.
bool parseFile(const std::string& strPath, CCPlistNode& oRoot) {
    std::string strData;
    if (!CCAtomicFile::read(strPath, strData)) {
        return false;
    }
    return CCPlistReader::parse(strData.data(), strData.size(), oRoot, strPath.c_str());
}

// A converted scalar, or null for the kinds the platform leaves out.
CCObject* toObject(const CCPlistNode& oNode) {
    // Integers, reals and booleans become CCStrings of their numberText, so 42 reads back as "42"
    // and true as "1"; containers recurse, and dates and data give null so callers drop them.
    switch (oNode.eKind) {
        case CCPlistNode::kString: return new CCString(oNode.strValue);
        case CCPlistNode::kInteger:
        case CCPlistNode::kReal:
        case CCPlistNode::kBool: return new CCString(oNode.numberText());
        case CCPlistNode::kArray: return CCPlistReader::toArray(oNode);
        case CCPlistNode::kDict: return CCPlistReader::toDictionary(oNode);
        default: return nullptr;
    }
}

}  // namespace

// The message is formatted into a fixed buffer, so text past 255 characters is cut; returning
// false lets callers write return fail(...).
bool CCPlistReader::fail(const char* pszSource, const char* pszFormat, ...) {
    char szWhat[256];
    va_list ap;
    va_start(ap, pszFormat);
    std::vsnprintf(szWhat, sizeof(szWhat), pszFormat, ap);
    va_end(ap);
    CCLog("PLIST: [%s] %s", pszSource != nullptr ? pszSource : "", szWhat);
    return false;
}

bool CCPlistReader::parse(const char* pData, size_t nLength, CCPlistNode& oRoot, const char* pszSource) {
    if (pData == nullptr) {
        return false;
    }
    // Only the eight magic bytes pick the binary reader; shorter or other input, empty included,
    // goes to the XML reader.
    if (nLength >= 8 && std::memcmp(pData, kBinaryMagic, 8) == 0) {
        return parseBinary(reinterpret_cast<const unsigned char*>(pData), nLength, oRoot, pszSource);
    }
    return parseXml(pData, nLength, oRoot, pszSource);
}

CCDictionary* CCPlistReader::dictionaryWithContentsOfPath(const std::string& strPath) {
    CCPlistNode oRoot;
    // A root that is an array or a scalar gives null, the same as a file that cannot be read or
    // parsed.
    if (!parseFile(strPath, oRoot) || oRoot.eKind != CCPlistNode::kDict) {
        return nullptr;
    }
    return toDictionary(oRoot);
}

CCArray* CCPlistReader::arrayWithContentsOfPath(const std::string& strPath) {
    CCPlistNode oRoot;
    if (!parseFile(strPath, oRoot) || oRoot.eKind != CCPlistNode::kArray) {
        return nullptr;
    }
    return toArray(oRoot);
}

CCDictionary* CCPlistReader::toDictionary(const CCPlistNode& oNode) {
    CCDictionary* pDict = new CCDictionary();
    for (const auto& entry : oNode.vecEntries) {
        // Entries that convert to null are skipped with their keys; release drops the reference
        // made by new inside toObject.
        if (CCObject* pValue = toObject(entry.second)) {
            pDict->setObject(pValue, entry.first);
            pValue->release();
        }
    }
    return pDict;
}

CCArray* CCPlistReader::toArray(const CCPlistNode& oNode) {
    CCArray* pArray = new CCArray(oNode.vecItems.empty() ? 1u : static_cast<unsigned int>(oNode.vecItems.size()));
    for (const CCPlistNode& item : oNode.vecItems) {
        if (CCObject* pValue = toObject(item)) {
            // Items converting to null are skipped, so later ones move up: [1, date, 2] becomes
            // ["1", "2"].
            pArray->addObject(pValue);
            pValue->release();
        }
    }
    return pArray;
}

}  // namespace e2d
