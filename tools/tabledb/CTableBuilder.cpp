// Writer of ".sql" table files: field list, records, string block with shared strings.
#include "CTableBuilder.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

void PutU32(std::string& strOut, uint32_t u) {
    for (int i = 0; i < 4; ++i) strOut.push_back((char)((u >> (8 * i)) & 0xFF));
}

void PutBytes(std::string& strOut, const void* p, size_t n) { strOut.append(static_cast<const char*>(p), n); }

int TypeFromName(const std::string& strName) {
    static const char* const s_names[] = {"CHAR", "UCHAR", "SHORT", "USHORT", "INT", "UINT",
                                          "FLOAT", "DOUBLE", "INT64", "UINT64", "LPCSTR"};
    for (int i = 0; i <= T_LPCSTR; ++i) {
        if (strName == s_names[i]) return i;
    }
    char* lpEnd = NULL;
    long n = std::strtol(strName.c_str(), &lpEnd, 10);
    return (!strName.empty() && *lpEnd == 0 && n >= 0 && n < 256) ? (int)n : -1;
}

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

void CTableBuilder::AddField(int eType, const std::string& strName) { m_vecFields.push_back(Field{eType, strName}); }

unsigned CTableBuilder::GetRecordSize() const {
    unsigned uSize = 0;
    for (const Field& f : m_vecFields) uSize += f.eType <= T_LPCSTR ? KFDBFieldWidth(f.eType) : 0;
    return uSize;
}

bool CTableBuilder::AddRecord(const std::vector<CTableCell>& vecCells, std::string* pstrError) {
    if (vecCells.size() != m_vecFields.size()) {
        if (pstrError) *pstrError = "record has " + std::to_string(vecCells.size()) + " cells, struct has " +
                                    std::to_string(m_vecFields.size()) + " fields";
        return false;
    }
    for (size_t i = 0; i < vecCells.size(); ++i) {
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
    if (m_vecFields.empty()) return;
    const int eType = m_vecFields[0].eType;
    std::stable_sort(m_vecRecords.begin(), m_vecRecords.end(),
                     [eType](const std::vector<CTableCell>& a, const std::vector<CTableCell>& b) {
                         if (eType == T_LPCSTR) return std::strcmp(a[0].strText.c_str(), b[0].strText.c_str()) < 0;
                         if (eType == T_UINT) return (uint32_t)a[0].nValue < (uint32_t)b[0].nValue;
                         return (int32_t)a[0].nValue < (int32_t)b[0].nValue;
                     });
}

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
    const long long n = cell.eKind == CTableCell::REAL ? (long long)cell.dValue : cell.nValue;
    const double d = cell.eKind == CTableCell::REAL ? cell.dValue : (double)cell.nValue;
    switch (field.eType) {
        case T_CHAR:
        case T_UCHAR: strOut.push_back((char)(n & 0xFF)); break;
        case T_SHORT:
        case T_USHORT: strOut.push_back((char)(n & 0xFF)); strOut.push_back((char)((n >> 8) & 0xFF)); break;
        case T_INT:
        case T_UINT: PutU32(strOut, (uint32_t)n); break;
        case T_FLOAT: { float f = (float)d; PutBytes(strOut, &f, 4); break; }
        case T_DOUBLE: PutBytes(strOut, &d, 8); break;
        case T_INT64:
        case T_UINT64: PutU32(strOut, (uint32_t)n); PutU32(strOut, (uint32_t)((unsigned long long)n >> 32)); break;
        case T_LPCSTR: PutU32(strOut, Intern(mapOffsets, strBlock, cell.strText)); break;
        default: break;  // unknown types take no bytes
    }
}

std::string CTableBuilder::Build() const {
    std::map<std::string, uint32_t> mapOffsets;
    std::string strBlock, strDesc, strRecords;
    for (const Field& f : m_vecFields) {
        strDesc.push_back((char)f.eType);
        PutU32(strDesc, Intern(mapOffsets, strBlock, f.strName));
    }
    for (const std::vector<CTableCell>& rec : m_vecRecords) {
        for (size_t i = 0; i < m_vecFields.size(); ++i) EncodeCell(m_vecFields[i], rec[i], strRecords, mapOffsets, strBlock);
    }
    std::string strOut(KFDB_MAGIC, sizeof(KFDB_MAGIC));
    PutU32(strOut, KFDB_VERSION);
    PutU32(strOut, (uint32_t)m_vecFields.size());
    PutU32(strOut, (uint32_t)m_vecRecords.size());
    PutU32(strOut, (uint32_t)strBlock.size());
    return strOut + strDesc + strRecords + strBlock;
}

bool CTableBuilder::Write(const std::string& strFile, std::string* pstrError) const {
    const std::string strImage = Build();
    std::ofstream out(strFile, std::ios::binary | std::ios::trunc);
    if (out) out.write(strImage.data(), (std::streamsize)strImage.size());
    if (!out) {
        if (pstrError) *pstrError = "cannot write " + strFile;
        return false;
    }
    return true;
}

bool CTableBuilder::ParseText(const std::string& strText, std::string* pstrError) {
    std::istringstream in(strText);
    std::string strLine;
    bool bHeader = true;
    int nLine = 0;
    while (std::getline(in, strLine)) {
        ++nLine;
        if (!strLine.empty() && strLine.back() == '\r') strLine.pop_back();
        if (strLine.empty() || strLine[0] == '#') continue;
        const std::vector<std::string> vecCols = SplitTabs(strLine);
        if (bHeader) {
            for (const std::string& strCol : vecCols) {
                const size_t uColon = strCol.find(':');
                const int eType = uColon == std::string::npos ? -1 : TypeFromName(strCol.substr(0, uColon));
                if (eType < 0) {
                    if (pstrError) *pstrError = "line 1: bad column '" + strCol + "' (want TYPE:name)";
                    return false;
                }
                AddField(eType, strCol.substr(uColon + 1));
            }
            bHeader = false;
            continue;
        }
        std::vector<CTableCell> vecCells;
        for (size_t i = 0; i < vecCols.size() && i < m_vecFields.size(); ++i) {
            const int eType = m_vecFields[i].eType;
            if (eType == T_LPCSTR) vecCells.push_back(CTableCell(vecCols[i]));
            else if (eType == T_FLOAT || eType == T_DOUBLE) vecCells.push_back(CTableCell(std::strtod(vecCols[i].c_str(), NULL)));
            else if (eType == T_UINT64) vecCells.push_back(CTableCell(std::strtoull(vecCols[i].c_str(), NULL, 0)));
            else vecCells.push_back(CTableCell(std::strtoll(vecCols[i].c_str(), NULL, 0)));
        }
        std::string strError;
        if (!AddRecord(vecCells, &strError)) {
            if (pstrError) *pstrError = "line " + std::to_string(nLine) + ": " + strError;
            return false;
        }
    }
    return true;
}
