// Writer of ".sql" table files: declare the struct's fields, add records, and get the
// file image (or write it). Used by tests, fuzz seeds, benchmarks and the sample bundle.
#pragma once
#include <stdint.h>
#include <map>
#include <string>
#include <vector>
#include "KFDBFormat.h"

// One value of a record: an integer, a floating-point number or a text.
struct CTableCell {
    enum Kind { INTEGER, REAL, TEXT };
    CTableCell(int n) : eKind(INTEGER), nValue(n), dValue(0) {}
    CTableCell(unsigned n) : eKind(INTEGER), nValue(n), dValue(0) {}
    CTableCell(long long n) : eKind(INTEGER), nValue(n), dValue(0) {}
    CTableCell(unsigned long long n) : eKind(INTEGER), nValue((long long)n), dValue(0) {}
    CTableCell(double d) : eKind(REAL), nValue(0), dValue(d) {}
    CTableCell(const char* s) : eKind(TEXT), nValue(0), dValue(0), strText(s ? s : "") {}
    CTableCell(const std::string& s) : eKind(TEXT), nValue(0), dValue(0), strText(s) {}

    Kind eKind;
    long long nValue;
    double dValue;
    std::string strText;
};

class CTableBuilder {
public:
    // Appends a field of the struct (any type value; unknown types take no bytes).
    void AddField(int eType, const std::string& strName);
    // Appends a record, one cell per field; text only in T_LPCSTR fields, numbers elsewhere.
    bool AddRecord(const std::vector<CTableCell>& vecCells, std::string* pstrError);
    // Orders the records by their first field as the loader's key search expects.
    void SortByKey();
    // The whole file image: header, descriptors, packed records, string block.
    std::string Build() const;
    bool Write(const std::string& strFile, std::string* pstrError) const;

    size_t GetRecordCount() const { return m_vecRecords.size(); }
    unsigned GetRecordSize() const;

    // Parses a text table: first line "TYPE:name" columns (TYPE one of CHAR, UCHAR, SHORT,
    // USHORT, INT, UINT, FLOAT, DOUBLE, INT64, UINT64, LPCSTR, or a decimal type number),
    // then one record per line; columns separated by tabs; empty lines and lines starting
    // '#' skipped. Numbers are decimal and must fit their column's type; bUniqueKeys
    // refuses a first-column value seen before. Errors name the line and the column.
    bool ParseText(const std::string& strText, std::string* pstrError, bool bUniqueKeys = false);

    // The text name of a field type ("UCHAR"), or null for an unknown type.
    static const char* TypeName(int eType);

private:
    bool ParseHeader(const std::vector<std::string>& vecCols, const std::string& strWhere, std::string* pstrError);
    bool ParseRecord(const std::vector<std::string>& vecCols, const std::string& strWhere, std::string* pstrError);

    struct Field {
        int eType;
        std::string strName;
    };
    uint32_t Intern(std::map<std::string, uint32_t>& mapOffsets, std::string& strBlock,
                    const std::string& strText) const;
    void EncodeCell(const Field& field, const CTableCell& cell, std::string& strOut,
                    std::map<std::string, uint32_t>& mapOffsets, std::string& strBlock) const;

    std::vector<Field> m_vecFields;
    std::vector<std::vector<CTableCell>> m_vecRecords;
};
