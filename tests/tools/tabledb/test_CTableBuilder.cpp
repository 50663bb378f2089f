// The table builder's text input (the rztabledb tool's format), checked by loading
// what it writes, and its refusals, each naming the line and the column.
#include <gtest/gtest.h>

#include <memory>

#include "CTableBuilder.h"
#include "db/KFDBFileImpl.h"

namespace {

#pragma pack(push, 1)
struct Row {
    KFDB_LPCSTR name;
    unsigned short usCount;
    double dRate;
    long long llBig;
};
// Overlay for the limits test's record, with one member per header column in order.
struct Limits {
    int nId;
    signed char cLow;
    unsigned char ucHigh;
    unsigned long long ullMax;
    float fValue;
};
#pragma pack(pop)

// Loads a built image declared with the given fields, keyed by the first.
void Load(std::unique_ptr<KFDBFileImpl>& file, const std::string& image, const KFDB_FIELD_LIST& fields) {
    // The image is loaded against a field list the test declares itself, so the check covers the
    // builder's layout matching what the reader expects. LoadImage returns 0 on success.
    file.reset(new KFDBFileImpl(0, 0, fields, "ROW"));
    ASSERT_EQ(0, file->LoadImage(reinterpret_cast<const unsigned char*>(image.data()), image.size()));
}

}  // namespace

// The text is a header of tab-separated TYPE:name columns, then one record per line. Comment lines
// starting with '#', a CRLF ending, blank lines and spaces around a cell (" 16 ") are all
// accepted. The third argument asks for unique keys.
TEST(CTableBuilder, TextTablesLoadAsWritten) {
    CTableBuilder b;
    std::string strError;
    ASSERT_TRUE(
        b.ParseText("# comment\nLPCSTR:name\tUSHORT:count\tDOUBLE:rate\tINT64:big\r\n"
                    "pear\t65535\t0.5\t-9000000000\n\napple\t 16 \t2\t7\n",
                    &strError, true))
        << strError;
    // After SortByKey the records are in key order, so "apple" becomes record 0 although it comes
    // second in the text.
    b.SortByKey();
    // The size is 22 = 4 for the string field + 2 + 8 + 8. The same four bytes make the rztabledb
    // test's INT and LPCSTR record 8 bytes.
    EXPECT_EQ(22u, b.GetRecordSize());
    std::unique_ptr<KFDBFileImpl> file;
    ASSERT_NO_FATAL_FAILURE(Load(file, b.Build(),
                                 {KFDB_FIELD(T_LPCSTR, "name"), KFDB_FIELD(T_USHORT, "count"),
                                  KFDB_FIELD(T_DOUBLE, "rate"), KFDB_FIELD(T_INT64, "big")}));
    // GetRecord looks a record up by its first-column key.
    const Row* pear = static_cast<const Row*>(file->GetRecord("pear"));
    const Row* apple = static_cast<const Row*>(file->GetRecordByIdx(0));
    ASSERT_NE(nullptr, pear);
    EXPECT_STREQ("apple", apple->name);
    // The packed members are copied into locals first, because EXPECT_EQ takes its arguments by
    // reference and a reference cannot bind to a packed member.
    const unsigned short usCount = apple->usCount, usMax = pear->usCount;
    const double dRate = pear->dRate;
    const long long llBig = pear->llBig;
    EXPECT_EQ(16, usCount);
    EXPECT_EQ(65535, usMax);
    EXPECT_EQ(0.5, dRate);
    EXPECT_EQ(-9000000000LL, llBig);
}

// Each column holds its type's extreme. "010" is read as decimal 10, not octal, and CHAR, UCHAR
// and UINT64 take their least or greatest values.
TEST(CTableBuilder, IntegersAreDecimalUpToTheTypesLimits) {
    CTableBuilder b;
    std::string strError;
    ASSERT_TRUE(
        b.ParseText("INT:id\tCHAR:low\tUCHAR:high\tUINT64:max\tFLOAT:f\n"
                    "010\t-128\t255\t18446744073709551615\t-3.4e38\n",
                    &strError))
        << strError;
    std::unique_ptr<KFDBFileImpl> file;
    ASSERT_NO_FATAL_FAILURE(Load(file, b.Build(),
                                 {KFDB_FIELD(T_INT, "id"), KFDB_FIELD(T_CHAR, "low"), KFDB_FIELD(T_UCHAR, "high"),
                                  KFDB_FIELD(T_UINT64, "max"), KFDB_FIELD(T_FLOAT, "f")}));
    const Limits* row = static_cast<const Limits*>(file->GetRecordByIdx(0));
    ASSERT_NE(nullptr, row);
    const int nId = row->nId, nLow = row->cLow, nHigh = row->ucHigh;
    const unsigned long long ullMax = row->ullMax;
    const float fValue = row->fValue;
    EXPECT_EQ(10, nId);
    EXPECT_EQ(-128, nLow);
    EXPECT_EQ(255, nHigh);
    EXPECT_EQ(18446744073709551615ull, ullMax);
    EXPECT_EQ(-3.4e38f, fValue);
}

// Errors read "line L, column C", plus the column's name once the header is known, and unprintable
// bytes appear as \xHH. An empty expected message marks text that must parse: here a header
// followed only by blank lines, a table with no records.
TEST(CTableBuilder, RefusesWhatItCannotRepresentNamingLineAndColumn) {
    const struct {
        const char* szText;
        bool bUniqueKeys;
        const char* szError;
    } cases[] = {
        {"INT:id\tname\n", false, "line 1, column 2: bad column 'name' (want TYPE:name)"},
        {"# types\n\nWORD:id\n", false,
         "line 3, column 1: unknown type 'WORD' in 'WORD:id' (known types: CHAR UCHAR SHORT USHORT INT UINT FLOAT "
         "DOUBLE INT64 UINT64 LPCSTR)"},
        {"INT:\n", false, "line 1, column 1: bad column 'INT:' (want TYPE:name)"},
        {"INT:id\tLPCSTR:name\tINT:id\n", false, "line 1, column 3: duplicate column name 'id'"},
        {"INT:id\tLPCSTR:name\n1\ta\n2\n", false,
         "line 3, column 2 (name): missing (the record has 1 of the header's 2 columns)"},
        {"INT:id\tLPCSTR:name\n1\ta\tb\n", false, "line 2, column 3: extra cell 'b' (the header has 2 columns)"},
        {"INT:id\nabc\n", false, "line 2, column 1 (id): 'abc' is not a whole decimal number"},
        {"INT:id\n1.5x\n", false, "line 2, column 1 (id): '1.5x' is not a whole decimal number"},
        {"INT:id\n0x10\n", false, "line 2, column 1 (id): '0x10' is not a whole decimal number"},
        {"INT:id\n\n\n", false, ""},
        {"INT:id\tINT:n\n7\t8\n\n9\t\n", false, "line 4, column 2 (n): '' is not a whole decimal number"},
        {"INT:id\tUCHAR:n\n1\t300\n", false, "line 2, column 2 (n): '300' is out of range for UCHAR (0 to 255)"},
        {"UCHAR:n\n-1\n", false, "line 2, column 1 (n): '-1' is out of range for UCHAR (0 to 255)"},
        {"INT:id\n99999999999\n", false,
         "line 2, column 1 (id): '99999999999' is out of range for INT (-2147483648 to 2147483647)"},
        {"UINT64:id\n18446744073709551616\n", false, "out of range for UINT64"},
        {"DOUBLE:d\n1.5x\n", false, "line 2, column 1 (d): '1.5x' is not a number"},
        {"DOUBLE:d\nnan\n", false, "line 2, column 1 (d): 'nan' is not a number"},
        {"FLOAT:f\n1e39\n", false, "line 2, column 1 (f): '1e39' is out of range for FLOAT"},
        {"DOUBLE:d\n1e999\n", false, "line 2, column 1 (d): '1e999' is out of range for DOUBLE"},
        {"INT:id\tLPCSTR:s\n5\ta\n6\tb\n05\tc\n", true, "line 4, column 1 (id): duplicate key '05' (first on line 2)"},
        {"LPCSTR:k\nx\nx\n", true, "line 3, column 1 (k): duplicate key 'x' (first on line 2)"},
        {"INT\x01:\xff\xfe\n", false, "line 1, column 1: unknown type 'INT\\x01' in 'INT\\x01:\\xFF\\xFE'"},
        {"", false, "no header line (the table is empty)"},
    };
    for (const auto& c : cases) {
        CTableBuilder b;
        std::string strError;
        // The third argument turns on the duplicate-key check. '05' clashes with '5', so keys are
        // compared as values, and the message points back to the first line.
        const bool bOk = b.ParseText(c.szText, &strError, c.bUniqueKeys);
        if (*c.szError == '\0') {
            EXPECT_TRUE(bOk) << c.szText << ": " << strError;
            continue;
        }
        EXPECT_FALSE(bOk) << c.szText;
        // This is a substring match, so a case may pin only part of the message, as the UINT64 one
        // does.
        EXPECT_NE(std::string::npos, strError.find(c.szError)) << c.szText << ": " << strError;
    }
    // Duplicate keys are allowed when the table is not sorted for key lookups.
    CTableBuilder b;
    std::string strError;
    // With unique keys off, a repeated key is accepted.
    EXPECT_TRUE(b.ParseText("INT:id\n5\n5\n", &strError, false)) << strError;

    // AddField and AddRecord build a table without text. A value of the wrong kind for its field
    // is refused with a message that has no line or column.
    b = CTableBuilder();
    b.AddField(T_INT, "id");
    EXPECT_FALSE(b.AddRecord({"text"}, &strError));
    EXPECT_EQ("field 'id' gets a value of the wrong kind", strError);
}
