// Writer of ".sql" table files: field list, records, string block with shared strings.
#include "CTableBuilder.h"

#include <ctype.h>
#include <errno.h>
#include <float.h>
#include <limits.h>
#include <math.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "ToolFile.h"
#include "VxEndian.h"

namespace {

// Puts the message in pstrError only when the caller gave one, and always returns false so callers
// can write "return Fail(...)".
bool Fail(std::string* pstrError, const std::string& strMessage) {
    if (pstrError) *pstrError = strMessage;
    return false;
}

// Appends u as exactly four bytes through VxWriteLE32; header counts, descriptor name offsets,
// 32-bit fields and both halves of 64-bit fields all go through here.
void PutU32(std::string& strOut, uint32_t u) {
    char bytes[4];
    VxWriteLE32(bytes, u);
    strOut.append(bytes, sizeof(bytes));
}

void PutBytes(std::string& strOut, const void* p, size_t n) { strOut.append(static_cast<const char*>(p), n); }

// Unsigned decimal digits only, no sign or spaces; false when empty, not decimal or past 2^64 - 1.
bool ParseDecimal(const std::string& strText, unsigned long long& n) {
    if (strText.empty()) return false;
    n = 0;
    for (char ch : strText) {
        if (ch < '0' || ch > '9') return false;
        const unsigned d = (unsigned)(ch - '0');
        // Stops before n * 10 + d can wrap: with n = 1844674407370955161 the digit 5 still fits
        // (giving ULLONG_MAX), but 6 is refused.
        if (n > (ULLONG_MAX - d) / 10) return false;
        n = n * 10 + d;
    }
    return true;
}

// Indexed by type value: entry i names type i, which TypeFromName, TypeName, the range error in
// ParseNumber and the known-type list in ParseHeader rely on.
const char* const s_szTypeNames[] = {"CHAR",  "UCHAR",  "SHORT", "USHORT", "INT",   "UINT",
                                     "FLOAT", "DOUBLE", "INT64", "UINT64", "LPCSTR"};

// Names match exactly and case-sensitively, so "int" is not a type.
int TypeFromName(const std::string& strName) {
    for (int i = 0; i <= T_LPCSTR; ++i) {
        if (strName == s_szTypeNames[i]) return i;
    }
    // Otherwise a decimal 0 to 255 is taken as the type value itself: "4" gives the same type as
    // "INT", while "300" or "-1" give -1.
    unsigned long long n = 0;
    return ParseDecimal(strName, n) && n < 256 ? (int)n : -1;
}

// The value range of an integer type.
void IntegerRange(int eType, long long& nMin, unsigned long long& uMax) {
    // Rows follow the order of s_szTypeNames; the FLOAT and DOUBLE rows are zero because
    // ParseNumber handles those types before calling here, and LPCSTR has no row.
    static const struct {
        long long nMin;
        unsigned long long uMax;
    } s_ranges[] = {{INT8_MIN, INT8_MAX},
                    {0, UINT8_MAX},
                    {INT16_MIN, INT16_MAX},
                    {0, UINT16_MAX},
                    {INT32_MIN, INT32_MAX},
                    {0, UINT32_MAX},
                    {0, 0},
                    {0, 0},
                    {INT64_MIN, INT64_MAX},
                    {0, UINT64_MAX}};
    nMin = s_ranges[eType].nMin;
    uMax = s_ranges[eType].uMax;
}

// Strips spaces only, not tabs or other whitespace; an all-space cell becomes empty and is then
// refused as a number.
std::string Trimmed(const std::string& strText) {
    const size_t uFirst = strText.find_first_not_of(' ');
    if (uFirst == std::string::npos) return std::string();
    return strText.substr(uFirst, strText.find_last_not_of(' ') - uFirst + 1);
}

// A cell of a number column: decimal integers in the type's range, decimal reals
// ([sign] digits [. digits] [e [sign] digits]) within float or double range.
bool ParseNumber(int eType, const std::string& strCell, CTableCell& cell, std::string& strWhy) {
    const std::string strText = Trimmed(strCell);
    const std::string strShown = "'" + ToolPrintable(strText) + "'";
    if (eType == T_FLOAT || eType == T_DOUBLE) {
        // The shape is checked before strtod, so text strtod would also take, such as "inf",
        // "nan", hex or trailing letters, is refused; uDigits counts digits on both sides of the
        // point, so ".5" and "5." pass but "." does not.
        size_t i = 0, uDigits = 0;
        if (i < strText.size() && (strText[i] == '-' || strText[i] == '+')) ++i;
        for (; i < strText.size() && isdigit((unsigned char)strText[i]); ++i) ++uDigits;
        if (i < strText.size() && strText[i] == '.')
            for (++i; i < strText.size() && isdigit((unsigned char)strText[i]); ++i) ++uDigits;
        if (uDigits && i < strText.size() && (strText[i] == 'e' || strText[i] == 'E')) {
            size_t uExp = ++i;
            if (i < strText.size() && (strText[i] == '-' || strText[i] == '+')) uExp = ++i;
            for (; i < strText.size() && isdigit((unsigned char)strText[i]); ++i) {}
            // An 'e' with no digits after its optional sign ("1e", "2e+") clears uDigits so the
            // cell is refused.
            if (i == uExp) uDigits = 0;
        }
        if (!uDigits || i != strText.size()) return (strWhy = strShown + " is not a number"), false;
        errno = 0;
        const double d = std::strtod(strText.c_str(), NULL);
        // strtod sets ERANGE on both overflow and underflow; only a result larger than 1.0 counts
        // as overflow, so "1e400" fails while "1e-400" is kept as a tiny or zero value.
        if (errno == ERANGE && std::fabs(d) > 1.0) return (strWhy = strShown + " is out of range for DOUBLE"), false;
        // FLOAT is checked on the parsed double against FLT_MAX: "3e38" passes, "4e38" fails.
        if (eType == T_FLOAT && std::fabs(d) > FLT_MAX)
            return (strWhy = strShown + " is out of range for FLOAT"), false;
        cell = CTableCell(d);
        return true;
    }
    // For integers the sign is split off and the rest must be plain digits, so inner spaces, a
    // decimal point or an exponent fail here.
    const bool bNegative = !strText.empty() && strText[0] == '-';
    const size_t uSign = !strText.empty() && (strText[0] == '-' || strText[0] == '+') ? 1 : 0;
    unsigned long long uMagnitude = 0;
    const std::string strDigits = strText.substr(uSign);
    if (strDigits.empty() || strDigits.find_first_not_of("0123456789") != std::string::npos)
        return (strWhy = strShown + " is not a whole decimal number"), false;
    long long nMin;
    unsigned long long uMax;
    IntegerRange(eType, nMin, uMax);
    // A negative value compares its magnitude with -nMin taken in unsigned arithmetic: for CHAR,
    // nMin -128 gives 128, so "-128" fits and "-129" does not; for unsigned types the limit is 0,
    // so only "-0" passes. Magnitudes past 2^64 - 1 fail inside ParseDecimal.
    const bool bFits =
        ParseDecimal(strDigits, uMagnitude) &&
        (bNegative ? uMagnitude <= (unsigned long long)0 - (unsigned long long)nMin : uMagnitude <= uMax);
    if (!bFits) {
        strWhy = strShown + " is out of range for " + s_szTypeNames[eType] + " (" + std::to_string(nMin) + " to " +
                 std::to_string(uMax) + ")";
        return false;
    }
    // UINT64 goes through the unsigned constructor so values above INT64_MAX keep their bits;
    // negatives are negated in unsigned arithmetic, so "-9223372036854775808" becomes INT64_MIN
    // without signed overflow.
    if (eType == T_UINT64) cell = CTableCell(uMagnitude);
    else cell = CTableCell(bNegative ? (long long)((unsigned long long)0 - uMagnitude) : (long long)uMagnitude);
    return true;
}

// Returns one piece more than there are tabs, so an empty line gives one empty cell and a trailing
// tab adds an empty last cell.
std::vector<std::string> SplitTabs(const std::string& strLine) {
    std::vector<std::string> vecOut;
    size_t uStart = 0;
    for (;;) {
        size_t uTab = strLine.find('\t', uStart);
        vecOut.push_back(strLine.substr(uStart, uTab == std::string::npos ? std::string::npos : uTab - uStart));
        if (uTab == std::string::npos) return vecOut;
        uStart = uTab + 1;
    }
}

}  // namespace

// Takes any type value and name unchecked; name and duplicate checks happen in ParseHeader.
void CTableBuilder::AddField(int eType, const std::string& strName) { m_vecFields.push_back(Field{eType, strName}); }

unsigned CTableBuilder::GetRecordSize() const {
    unsigned uSize = 0;
    // Types past T_LPCSTR add nothing, as EncodeCell writes no bytes for them.
    for (const Field& f : m_vecFields) uSize += f.eType <= T_LPCSTR ? KFDBFieldWidth(f.eType) : 0;
    return uSize;
}

bool CTableBuilder::AddRecord(const std::vector<CTableCell>& vecCells, std::string* pstrError) {
    if (vecCells.size() != m_vecFields.size()) {
        if (pstrError)
            *pstrError = "record has " + std::to_string(vecCells.size()) + " cells, struct has " +
                         std::to_string(m_vecFields.size()) + " fields";
        return false;
    }
    for (size_t i = 0; i < vecCells.size(); ++i) {
        // Only text versus non-text is checked: a REAL cell in an integer field or an INTEGER cell
        // in a FLOAT field is accepted and converted in EncodeCell.
        const bool bText = vecCells[i].eKind == CTableCell::TEXT;
        if (bText != (m_vecFields[i].eType == T_LPCSTR)) {
            if (pstrError) *pstrError = "field '" + m_vecFields[i].strName + "' gets a value of the wrong kind";
            return false;
        }
    }
    m_vecRecords.push_back(vecCells);
    return true;
}

void CTableBuilder::SortByKey() {
    // Only the first field is compared, and stable_sort keeps records with equal keys in insertion
    // order; text compares bytewise with strcmp, UINT as unsigned 32-bit, any other type as nValue
    // cut to 32 bits and read as signed.
    if (m_vecFields.empty()) return;
    const int eType = m_vecFields[0].eType;
    std::stable_sort(m_vecRecords.begin(), m_vecRecords.end(),
                     [eType](const std::vector<CTableCell>& a, const std::vector<CTableCell>& b) {
                         if (eType == T_LPCSTR) return std::strcmp(a[0].strText.c_str(), b[0].strText.c_str()) < 0;
                         if (eType == T_UINT) return (uint32_t)a[0].nValue < (uint32_t)b[0].nValue;
                         return (int32_t)a[0].nValue < (int32_t)b[0].nValue;
                     });
}

// Returns the byte offset of the text in strBlock, appending it with a NUL on first sight and
// reusing the first offset for repeats: interning "id", "name", "id" into an empty block gives 0,
// 3, 0. Text is copied up to its first NUL byte.
uint32_t CTableBuilder::Intern(std::map<std::string, uint32_t>& mapOffsets, std::string& strBlock,
                               const std::string& strText) const {
    auto it = mapOffsets.find(strText);
    if (it != mapOffsets.end()) return it->second;
    const uint32_t uOffset = (uint32_t)strBlock.size();
    strBlock.append(strText.c_str(), std::strlen(strText.c_str()) + 1);
    mapOffsets[strText] = uOffset;
    return uOffset;
}

void CTableBuilder::EncodeCell(const Field& field, const CTableCell& cell, std::string& strOut,
                               std::map<std::string, uint32_t>& mapOffsets, std::string& strBlock) const {
    // Each cell is reduced to both an integer and a double so any numeric kind can fill any
    // numeric field: REAL 2.9 in an INT field becomes 2, INTEGER 3 in a DOUBLE field becomes 3.0.
    const long long n = cell.eKind == CTableCell::REAL ? (long long)cell.dValue : cell.nValue;
    const double d = cell.eKind == CTableCell::REAL ? cell.dValue : (double)cell.nValue;
    switch (field.eType) {
        case T_CHAR:
        // Narrow types keep only their low bytes, lowest byte first; range checks are done in
        // ParseNumber, not here.
        case T_UCHAR: strOut.push_back((char)(n & 0xFF)); break;
        case T_SHORT:
        case T_USHORT:
            strOut.push_back((char)(n & 0xFF));
            strOut.push_back((char)((n >> 8) & 0xFF));
            break;
        case T_INT:
        case T_UINT: PutU32(strOut, (uint32_t)n); break;
        // Float and double bytes are copied as they lie in memory rather than through VxWriteLE32.
        case T_FLOAT: {
            float f = (float)d;
            PutBytes(strOut, &f, 4);
            break;
        }
        case T_DOUBLE: PutBytes(strOut, &d, 8); break;
        case T_INT64:
        case T_UINT64:
            // 64-bit values go out as the low 32 bits, then the high 32 bits.
            PutU32(strOut, (uint32_t)n);
            PutU32(strOut, (uint32_t)((unsigned long long)n >> 32));
            break;
        case T_LPCSTR: PutU32(strOut, Intern(mapOffsets, strBlock, cell.strText)); break;
        default: break;  // unknown types take no bytes
    }
}

std::string CTableBuilder::Build() const {
    // Field names are interned before any cell, so they sit at the start of the string block and a
    // cell text equal to a name shares its offset; each descriptor is one type byte (the low byte
    // of eType) plus a 4-byte name offset.
    std::map<std::string, uint32_t> mapOffsets;
    std::string strBlock, strDesc, strRecords;
    for (const Field& f : m_vecFields) {
        strDesc.push_back((char)f.eType);
        PutU32(strDesc, Intern(mapOffsets, strBlock, f.strName));
    }
    for (const std::vector<CTableCell>& rec : m_vecRecords) {
        for (size_t i = 0; i < m_vecFields.size(); ++i)
            EncodeCell(m_vecFields[i], rec[i], strRecords, mapOffsets, strBlock);
    }
    // Header order: magic, version, field count, record count, string block size; descriptors,
    // records and the block follow in that order.
    std::string strOut(KFDB_MAGIC, sizeof(KFDB_MAGIC));
    PutU32(strOut, KFDB_VERSION);
    PutU32(strOut, (uint32_t)m_vecFields.size());
    PutU32(strOut, (uint32_t)m_vecRecords.size());
    PutU32(strOut, (uint32_t)strBlock.size());
    return strOut + strDesc + strRecords + strBlock;
}

bool CTableBuilder::Write(const std::string& strFile, std::string* pstrError) const {
    // The whole image is built in memory first; the && chain stops at the first failing step,
    // whose message is left in pstrError.
    const std::string strImage = Build();
    CToolOutputFile out;
    return out.Open(strFile, pstrError) && out.Write(strImage.data(), strImage.size(), pstrError) &&
           out.Commit(pstrError);
}

const char* CTableBuilder::TypeName(int eType) {
    // Type numbers past T_LPCSTR, which ParseHeader accepts as decimal types, also give null.
    return eType >= 0 && eType <= T_LPCSTR ? s_szTypeNames[eType] : nullptr;
}

bool CTableBuilder::ParseHeader(const std::vector<std::string>& vecCols, const std::string& strWhere,
                                std::string* pstrError) {
    for (size_t i = 0; i < vecCols.size(); ++i) {
        const std::string& strCol = vecCols[i];
        const std::string strAt = strWhere + ", column " + std::to_string(i + 1) + ": ";
        // Splits at the first colon, so the name may hold more colons: "INT:a:b" gives type INT
        // and name "a:b".
        const size_t uColon = strCol.find(':');
        const int eType = uColon == std::string::npos ? -1 : TypeFromName(strCol.substr(0, uColon));
        const std::string strName = uColon == std::string::npos ? std::string() : strCol.substr(uColon + 1);
        // A colon with an unknown type gets the message listing every known name; no colon or an
        // empty name falls to the generic message below.
        if (uColon != std::string::npos && eType < 0) {
            std::string strKnown;
            for (const char* pszType : s_szTypeNames) strKnown += std::string(strKnown.empty() ? "" : " ") + pszType;
            return Fail(pstrError, strAt + "unknown type '" + ToolPrintable(strCol.substr(0, uColon)) + "' in '" +
                                       ToolPrintable(strCol) + "' (known types: " + strKnown + ")");
        }
        if (eType < 0 || strName.empty())
            return Fail(pstrError, strAt + "bad column '" + ToolPrintable(strCol) + "' (want TYPE:name)");
        // Duplicates are checked against every field already held, including any added through
        // AddField before parsing.
        for (const Field& f : m_vecFields) {
            if (f.strName == strName)
                return Fail(pstrError, strAt + "duplicate column name '" + ToolPrintable(strName) + "'");
        }
        AddField(eType, strName);
    }
    return true;
}

bool CTableBuilder::ParseRecord(const std::vector<std::string>& vecCols, const std::string& strWhere,
                                std::string* pstrError) {
    // Too many cells report the first column past the header; too few report the first missing
    // one: with a 3-column header, a 2-cell line names column 3.
    if (vecCols.size() > m_vecFields.size()) {
        return Fail(pstrError, strWhere + ", column " + std::to_string(m_vecFields.size() + 1) + ": extra cell '" +
                                   ToolPrintable(vecCols[m_vecFields.size()]) + "' (the header has " +
                                   std::to_string(m_vecFields.size()) + " columns)");
    }
    if (vecCols.size() < m_vecFields.size()) {
        const size_t uMissing = vecCols.size();
        return Fail(pstrError, strWhere + ", column " + std::to_string(uMissing + 1) + " (" +
                                   ToolPrintable(m_vecFields[uMissing].strName) + "): missing (the record has " +
                                   std::to_string(vecCols.size()) + " of the header's " +
                                   std::to_string(m_vecFields.size()) + " columns)");
    }
    std::vector<CTableCell> vecCells;
    for (size_t i = 0; i < vecCols.size(); ++i) {
        const int eType = m_vecFields[i].eType;
        std::string strWhy;
        // Fields of types past T_LPCSTR are not parsed and keep this integer 0.
        CTableCell cell(0);
        if (eType == T_LPCSTR) cell = CTableCell(vecCols[i]);
        else if (eType <= T_LPCSTR && !ParseNumber(eType, vecCols[i], cell, strWhy))
            return Fail(pstrError, strWhere + ", column " + std::to_string(i + 1) + " (" +
                                       ToolPrintable(m_vecFields[i].strName) + "): " + strWhy);
        vecCells.push_back(cell);
    }
    std::string strError;
    // AddRecord checks count and cell kinds again; its message gets the line prefix.
    return AddRecord(vecCells, &strError) || Fail(pstrError, strWhere + ": " + strError);
}

bool CTableBuilder::ParseText(const std::string& strText, std::string* pstrError, bool bUniqueKeys) {
    std::istringstream in(strText);
    std::string strLine;
    bool bHeader = true;
    int nLine = 0;
    std::map<std::string, int> mapKeyLines;
    // nLine counts every line, skipped ones too, so messages match the file's line numbers.
    while (std::getline(in, strLine)) {
        ++nLine;
        // Drops the CR that CRLF line ends leave behind.
        if (!strLine.empty() && strLine.back() == '\r') strLine.pop_back();
        // A '#' line before the header is skipped as well; the first other non-empty line is the
        // header.
        if (strLine.empty() || strLine[0] == '#') continue;
        const std::string strWhere = "line " + std::to_string(nLine);
        if (bHeader) {
            if (!ParseHeader(SplitTabs(strLine), strWhere, pstrError)) return false;
            bHeader = false;
            continue;
        }
        if (!ParseRecord(SplitTabs(strLine), strWhere, pstrError)) return false;
        if (!bUniqueKeys) continue;
        // The key is the first cell of the record ParseRecord just appended; the kind prefix keeps
        // text "1" apart from integer 1, and real keys compare as their std::to_string text.
        const CTableCell& key = m_vecRecords.back()[0];
        const std::string strKey = key.eKind == CTableCell::TEXT   ? "s" + key.strText
                                   : key.eKind == CTableCell::REAL ? "r" + std::to_string(key.dValue)
                                                                   : "i" + std::to_string(key.nValue);
        auto it = mapKeyLines.emplace(strKey, nLine);
        if (!it.second) {
            // The message quotes the raw first cell, untrimmed, and the line where the key was
            // first seen.
            return Fail(pstrError, strWhere + ", column 1 (" + ToolPrintable(m_vecFields[0].strName) +
                                       "): duplicate key '" + ToolPrintable(SplitTabs(strLine)[0]) +
                                       "' (first on line " + std::to_string(it.first->second) + ")");
        }
    }
    // Fails only when no header was read; a header with no records is a valid empty table.
    return !bHeader || Fail(pstrError, "no header line (the table is empty)");
}
