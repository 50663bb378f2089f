// CCPlistReader, binary half: reads "bplist00" files. Every offset, count and
// reference is checked against the file before use; reference cycles, deep
// nesting and values that expand past what the file could hold are refused.
#include <cstring>
#include <string>
#include <vector>

#include "support/CCPlistReader.h"
#include "support/ccEndian.h"
#include "support/ccUTF8.h"

namespace e2d {

namespace {

// The length of the "bplist00" magic at the start of the file.
const size_t kHeaderSize = 8;
// The trailer's 32 bytes: 6 unused bytes, the offset size, the reference size, then three 8-byte
// big-endian counts: objects, top object and offset-table position.
const size_t kTrailerSize = 32;

class BinaryPlistParser {
public:
    BinaryPlistParser(const unsigned char* pData, size_t nLength, const char* pszSource)
        : m_pData(pData), m_nLength(nLength), m_pszSource(pszSource) {}

    bool parse(CCPlistNode& oRoot) {
        if (!readTrailer()) {
            return false;
        }
        // Parsing starts from the top object's index; every other value is reached through
        // references from it.
        return object(m_uTop, oRoot, 0);
    }

private:
    // ----- bounds -----

    // Big-endian unsigned of 1 to 8 bytes at an offset inside the file.
    bool readUInt(size_t nAt, unsigned nBytes, uint64_t& uValue) const {
        // nAt is compared with m_nLength before the subtraction, so the subtraction cannot wrap.
        if (nBytes == 0 || nBytes > 8 || nAt > m_nLength || m_nLength - nAt < nBytes) {
            return false;
        }
        uValue = ccReadBE(m_pData + nAt, nBytes);
        return true;
    }

    // True when [nAt, nAt + nCount * nUnit) lies inside the object area.
    bool fits(size_t nAt, uint64_t nCount, uint64_t nUnit) const {
        if (nAt > m_nObjectEnd) {
            return false;
        }
        uint64_t nRoom = m_nObjectEnd - nAt;
        // Divides instead of multiplying, so a huge count cannot overflow: at 90 with the end at
        // 100 and 2-byte units, 5 units fit and 6 do not.
        return nUnit == 0 || nCount <= nRoom / nUnit;
    }

    bool readTrailer() {
        if (m_nLength < kHeaderSize + kTrailerSize) {
            return CCPlistReader::fail(m_pszSource, "binary plist too short (%zu bytes)", m_nLength);
        }
        size_t nTrailer = m_nLength - kTrailerSize;
        m_nOffsetSize = m_pData[nTrailer + 6];
        m_nRefSize = m_pData[nTrailer + 7];
        uint64_t uTableOffset = 0;
        // These three reads lie inside the trailer, which the length check above guarantees, so
        // they cannot fail.
        readUInt(nTrailer + 8, 8, m_uObjects);
        readUInt(nTrailer + 16, 8, m_uTop);
        readUInt(nTrailer + 24, 8, uTableOffset);
        if (m_nOffsetSize < 1 || m_nOffsetSize > 8 || m_nRefSize < 1 || m_nRefSize > 8) {
            return CCPlistReader::fail(m_pszSource, "bad integer sizes %u/%u", m_nOffsetSize, m_nRefSize);
        }
        // The table must lie between the header and the trailer and be able to hold one entry per
        // object: with the trailer at 168, the table at 150 and 2-byte offsets, at most 9 objects
        // fit.
        if (uTableOffset < kHeaderSize || uTableOffset > nTrailer || m_uObjects == 0 ||
            m_uObjects > (nTrailer - uTableOffset) / m_nOffsetSize || m_uTop >= m_uObjects) {
            return CCPlistReader::fail(m_pszSource, "offset table outside the file");
        }
        // Objects lie in [8, table start); every fits check uses this end, so no value can run
        // into the offset table or the trailer.
        m_nObjectEnd = static_cast<size_t>(uTableOffset);
        m_nTable = static_cast<size_t>(uTableOffset);
        // One flag per object; a flag is set only while that object is being parsed, which is how
        // cycles are found.
        m_vecVisiting.assign(static_cast<size_t>(m_uObjects), 0);
        // Each value but the top one needs a reference somewhere in the file.
        m_uBudget = m_nObjectEnd / m_nRefSize + 1;
        return true;
    }

    // ----- objects -----

    // The length of a data, string or container object: the low nibble, or
    // an integer object after the marker when the nibble is 0xF.
    bool length(size_t& nAt, unsigned nInfo, uint64_t& uLength) const {
        if (nInfo != 0xF) {
            uLength = nInfo;
            return true;
        }
        // The length must be an integer object of 1, 2, 4 or 8 bytes (low nibble 0 to 3) inside
        // the object area.
        if (nAt >= m_nObjectEnd || (m_pData[nAt] & 0xF0) != 0x10 || (m_pData[nAt] & 0x0F) > 3) {
            return false;
        }
        unsigned nBytes = 1u << (m_pData[nAt] & 0x0F);
        if (!fits(nAt + 1, nBytes, 1) || !readUInt(nAt + 1, nBytes, uLength)) {
            return false;
        }
        // Moves nAt past the length integer so that the caller reads the contents after it: a 0x5F
        // marker followed by 0x10 0x14 gives a length of 20 and moves nAt by 2.
        nAt += 1 + nBytes;
        return true;
    }

    bool object(uint64_t uIndex, CCPlistNode& oNode, int nDepth) {
        if (uIndex >= m_uObjects) {
            return CCPlistReader::fail(m_pszSource, "reference %llu past %llu objects",
                                       static_cast<unsigned long long>(uIndex),
                                       static_cast<unsigned long long>(m_uObjects));
        }
        if (nDepth > CCPlistReader::kMaxDepth) {
            return CCPlistReader::fail(m_pszSource, "nesting deeper than %d", CCPlistReader::kMaxDepth);
        }
        // An object that is referenced twice but not from inside itself is allowed; it is parsed
        // again each time and costs budget each time.
        if (m_vecVisiting[uIndex] != 0) {
            return CCPlistReader::fail(m_pszSource, "reference cycle through object %llu",
                                       static_cast<unsigned long long>(uIndex));
        }
        if (m_uBudget == 0) {
            return CCPlistReader::fail(m_pszSource, "more values than the file can hold");
        }
        --m_uBudget;
        uint64_t uOffset = 0;
        // This entry lies inside the offset table, because uIndex is below m_uObjects and
        // readTrailer checked that the table holds that many entries.
        readUInt(m_nTable + static_cast<size_t>(uIndex) * m_nOffsetSize, m_nOffsetSize, uOffset);
        // An offset inside the object area guarantees that the marker byte read by objectAt
        // exists.
        if (uOffset < kHeaderSize || uOffset >= m_nObjectEnd) {
            return CCPlistReader::fail(m_pszSource, "object %llu outside the object area",
                                       static_cast<unsigned long long>(uIndex));
        }
        m_vecVisiting[uIndex] = 1;
        bool bOk = objectAt(static_cast<size_t>(uOffset), oNode, nDepth);
        // The flag is cleared after the child is done, so siblings may share this object.
        m_vecVisiting[uIndex] = 0;
        return bOk;
    }

    bool objectAt(size_t nAt, CCPlistNode& oNode, int nDepth) {
        unsigned nMarker = m_pData[nAt];
        unsigned nType = nMarker >> 4;
        unsigned nInfo = nMarker & 0x0F;
        ++nAt;
        switch (nType) {
            case 0x0:
                // Marker 0x08 is false and 0x09 is true; the null marker 0x00 and every other
                // nibble fall through to the unknown-marker error.
                if (nInfo == 0x8 || nInfo == 0x9) {
                    oNode.eKind = CCPlistNode::kBool;
                    oNode.bValue = nInfo == 0x9;
                    return true;
                }
                break;
            case 0x1: return integer(nAt, nInfo, oNode);
            case 0x2:
            case 0x3: return real(nAt, nType, nInfo, oNode);
            case 0x4:
            case 0x5:
            case 0x6:
            case 0x8: return bytes(nAt, nType, nInfo, oNode);
            case 0xA:
            case 0xC:
            case 0xD: return container(nAt, nType, nInfo, oNode, nDepth);
            default: break;
        }
        return CCPlistReader::fail(m_pszSource, "unknown object marker 0x%02x", nMarker);
    }

    bool integer(size_t nAt, unsigned nInfo, CCPlistNode& oNode) {
        oNode.eKind = CCPlistNode::kInteger;
        // nInfo 0 to 4 means 1, 2, 4, 8 or 16 bytes of big-endian integer.
        if (nInfo > 4 || !fits(nAt, 1u << nInfo, 1)) {
            return CCPlistReader::fail(m_pszSource, "bad integer object");
        }
        uint64_t uValue = 0;
        if (nInfo == 4) {
            uint64_t uHigh = 0;
            readUInt(nAt, 8, uHigh);
            readUInt(nAt + 8, 8, uValue);
            // From a 16-byte integer only the low 8 bytes are kept; bUnsigned marks a value above
            // the signed 64-bit maximum whose high half is zero.
            oNode.bUnsigned = uHigh == 0 && uValue > 0x7FFFFFFFFFFFFFFFULL;
        } else {
            readUInt(nAt, 1u << nInfo, uValue);
        }
        // Keeps the bit pattern: an 8-byte value with the top bit set reads as negative unless
        // bUnsigned is set.
        oNode.nInteger = static_cast<int64_t>(uValue);
        return true;
    }

    bool real(size_t nAt, unsigned nType, unsigned nInfo, CCPlistNode& oNode) {
        oNode.eKind = nType == 0x3 ? CCPlistNode::kDate : CCPlistNode::kReal;
        // Reals are 4 or 8 bytes; dates must be 8.
        if ((nInfo != 2 && nInfo != 3) || (nType == 0x3 && nInfo != 3) || !fits(nAt, 1u << nInfo, 1)) {
            return CCPlistReader::fail(m_pszSource, "bad real object");
        }
        uint64_t uBits = 0;
        readUInt(nAt, 1u << nInfo, uBits);
        if (nInfo == 2) {
            uint32_t uBits32 = static_cast<uint32_t>(uBits);
            float fValue = 0.0f;
            // The bits are copied rather than cast, so the float value is taken as stored, not
            // converted from an integer.
            std::memcpy(&fValue, &uBits32, sizeof(fValue));
            oNode.dReal = fValue;
        } else {
            std::memcpy(&oNode.dReal, &uBits, sizeof(oNode.dReal));
        }
        return true;
    }

    // Data, ASCII and UTF-16 strings, and UIDs.
    bool bytes(size_t nAt, unsigned nType, unsigned nInfo, CCPlistNode& oNode) {
        // A UID has no length integer: its low nibble holds the byte count minus one.
        uint64_t uCount = nInfo + 1;  // a UID's byte count
        if (nType != 0x8 && !length(nAt, nInfo, uCount)) {
            return CCPlistReader::fail(m_pszSource, "bad length");
        }
        // UTF-16 lengths count 2-byte units, so the bounds check is in bytes.
        uint64_t uUnit = nType == 0x6 ? 2 : 1;
        if (!fits(nAt, uCount, uUnit)) {
            return CCPlistReader::fail(m_pszSource, "value runs past the object area");
        }
        const char* pBegin = reinterpret_cast<const char*>(m_pData + nAt);
        if (nType == 0x5) {
            oNode.eKind = CCPlistNode::kString;
            oNode.strValue.assign(pBegin, static_cast<size_t>(uCount));
        } else if (nType == 0x6) {
            oNode.eKind = CCPlistNode::kString;
            utf16ToUtf8(m_pData + nAt, static_cast<size_t>(uCount), oNode.strValue);
        } else {
            // Data and UIDs are not kept by the engine's containers.
            oNode.eKind = CCPlistNode::kData;
        }
        return true;
    }

    // Big-endian UTF-16 to UTF-8; a lone surrogate becomes U+FFFD.
    static void utf16ToUtf8(const unsigned char* p, size_t nUnits, std::string& strOut) {
        // At most 3 UTF-8 bytes per unit: a BMP character takes 3, and a surrogate pair takes 4
        // bytes for 2 units.
        strOut.reserve(nUnits * 3);
        for (size_t i = 0; i < nUnits; ++i) {
            uint32_t uUnit = ccReadBE16(p + 2 * i);
            if (uUnit >= 0xD800 && uUnit < 0xDC00 && i + 1 < nUnits) {
                uint32_t uLow = ccReadBE16(p + 2 * i + 2);
                if (uLow >= 0xDC00 && uLow < 0xE000) {
                    // A valid pair: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
                    appendUTF8(strOut, 0x10000 + ((uUnit - 0xD800) << 10) + (uLow - 0xDC00));
                    ++i;
                    continue;
                }
            }
            // A lone low surrogate, or a high one with no low one after it, becomes U+FFFD.
            appendUTF8(strOut, uUnit >= 0xD800 && uUnit < 0xE000 ? 0xFFFD : uUnit);
        }
    }

    // Arrays, sets (kept as data: the engine's containers leave them out) and
    // dictionaries, whose keys must be strings or numbers.
    bool container(size_t nAt, unsigned nType, unsigned nInfo, CCPlistNode& oNode, int nDepth) {
        uint64_t uCount = 0;
        if (!length(nAt, nInfo, uCount)) {
            return CCPlistReader::fail(m_pszSource, "bad length");
        }
        // A dictionary stores all key references and then all value references, so each entry
        // takes two references.
        uint64_t uRefs = nType == 0xD ? 2 : 1;
        if (!fits(nAt, uCount, uRefs * m_nRefSize)) {
            return CCPlistReader::fail(m_pszSource, "references run past the object area");
        }
        if (nType == 0xC) {
            // A set's members are not read, so they cost no budget and cannot fail the parse.
            oNode.eKind = CCPlistNode::kData;
            return true;
        }
        size_t nCount = static_cast<size_t>(uCount);
        if (nType == 0xA) {
            oNode.eKind = CCPlistNode::kArray;
            oNode.vecItems.resize(nCount);
            for (size_t i = 0; i < nCount; ++i) {
                if (!object(ref(nAt, i), oNode.vecItems[i], nDepth + 1)) {
                    return false;
                }
            }
            return true;
        }
        oNode.eKind = CCPlistNode::kDict;
        oNode.vecEntries.resize(nCount);
        for (size_t i = 0; i < nCount; ++i) {
            CCPlistNode oKey;
            if (!object(ref(nAt, i), oKey, nDepth + 1) ||
                !object(ref(nAt, nCount + i), oNode.vecEntries[i].second, nDepth + 1)) {
                return false;
            }
            if (oKey.eKind == CCPlistNode::kString) {
                // The swap moves the key text across without copying it.
                oNode.vecEntries[i].first.swap(oKey.strValue);
            } else if (oKey.eKind == CCPlistNode::kInteger || oKey.eKind == CCPlistNode::kReal) {
                oNode.vecEntries[i].first = oKey.numberText();
            } else {
                return CCPlistReader::fail(m_pszSource, "dictionary key is not a string");
            }
        }
        return true;
    }

    // The i-th reference of a list starting at nAt (already bounds-checked).
    uint64_t ref(size_t nAt, size_t i) const {
        uint64_t uRef = 0;
        // Reference i starts i*m_nRefSize bytes after nAt; the caller has already checked the
        // whole list with fits.
        readUInt(nAt + i * m_nRefSize, m_nRefSize, uRef);
        return uRef;
    }

    const unsigned char* m_pData;
    size_t m_nLength;
    const char* m_pszSource;
    unsigned m_nOffsetSize = 0;
    unsigned m_nRefSize = 0;
    uint64_t m_uObjects = 0;
    uint64_t m_uTop = 0;
    // Where the offset table starts; m_nObjectEnd holds the same value, used as the bound for
    // object data.
    size_t m_nTable = 0;
    size_t m_nObjectEnd = 0;
    // How many more values may still be read; object() refuses further values once this reaches 0.
    uint64_t m_uBudget = 0;
    std::vector<unsigned char> m_vecVisiting;
};

}  // namespace

bool CCPlistReader::parseBinary(const unsigned char* pData, size_t nLength, CCPlistNode& oRoot, const char* pszSource) {
    // Checks the 8-byte magic before building the parser, so readTrailer never sees a buffer
    // shorter than the header.
    if (pData == nullptr || nLength < kHeaderSize || std::memcmp(pData, "bplist00", kHeaderSize) != 0) {
        return fail(pszSource, "not a binary property list");
    }
    BinaryPlistParser oParser(pData, nLength, pszSource);
    return oParser.parse(oRoot);
}

}  // namespace e2d
