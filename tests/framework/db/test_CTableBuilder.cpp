// The table builder's text input (the rztabledb tool's format), checked by loading
// what it writes, and its refusals.
#include <gtest/gtest.h>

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
#pragma pack(pop)

}  // namespace

TEST(CTableBuilder, TextTablesLoadAsWritten) {
    CTableBuilder b;
    std::string strError;
    // The header line gives TYPE:name columns separated by tabs. The '#' line, the CRLF ending and
    // the blank line between the two records must all be accepted, and "0x10" is read as
    // hexadecimal, so apple's count is 16.
    ASSERT_TRUE(b.ParseText("# comment\nLPCSTR:name\tUSHORT:count\tDOUBLE:rate\tINT64:big\r\n"
                            "pear\t65535\t0.5\t-9000000000\n\napple\t0x10\t2\t7\n",
                            &strError)) << strError;
    // Sorting by the string key puts "apple" before "pear", which is why record 0 is checked as
    // apple below.
    b.SortByKey();
    // 22 bytes is the sum of the four cells: a 4-byte string cell, a 2-byte USHORT and two 8-byte
    // numbers, the same widths as the packed Row.
    EXPECT_EQ(22u, b.GetRecordSize());
    const std::string image = b.Build();

    KFDB_FIELD_LIST fields(4);
    const int types[] = {T_LPCSTR, T_USHORT, T_DOUBLE, T_INT64};
    const char* names[] = {"name", "count", "rate", "big"};
    for (int i = 0; i < 4; ++i) {
        fields[i].eType = types[i];
        fields[i].strName = names[i];
    }
    // The second argument 0 makes column 0, the string name, the key that GetRecord("pear")
    // searches.
    KFDBFileImpl file(0, 0, fields, "ROW");
    ASSERT_EQ(0, file.LoadImage(reinterpret_cast<const unsigned char*>(image.data()), image.size()));
    const Row* pear = static_cast<const Row*>(file.GetRecord("pear"));
    const Row* apple = static_cast<const Row*>(file.GetRecordByIdx(0));
    ASSERT_NE(nullptr, pear);
    EXPECT_STREQ("apple", apple->name);
    // The packed members are first copied into locals, because EXPECT_EQ takes its arguments by
    // reference.
    const unsigned short usCount = apple->usCount, usMax = pear->usCount;
    const double dRate = pear->dRate;
    const long long llBig = pear->llBig;
    EXPECT_EQ(16, usCount);
    EXPECT_EQ(65535, usMax);
    EXPECT_EQ(0.5, dRate);
    EXPECT_EQ(-9000000000LL, llBig);
}

TEST(CTableBuilder, RefusesBadTextAndBadRecords) {
    const struct {
        const char* lpszText;
        const char* lpszError;
    } cases[] = {
        {"INT:id\tname\n", "line 1: bad column 'name'"},
        {"WORD:id\n", "line 1: bad column 'WORD:id'"},
        {"INT:id\tLPCSTR:name\n1\ta\n2\n", "line 3: record has 1 cells, struct has 2 fields"},
    };
    // Each error must begin with the expected text, so the line number and the cause lead the
    // message.
    for (const auto& c : cases) {
        CTableBuilder b;
        std::string strError;
        EXPECT_FALSE(b.ParseText(c.lpszText, &strError));
        EXPECT_EQ(0u, strError.find(c.lpszError)) << strError;
    }
    CTableBuilder b;
    b.AddField(T_INT, "id");
    std::string strError;
    // A string cell given for an INT field is refused by AddRecord itself, before any Build.
    EXPECT_FALSE(b.AddRecord({"text"}, &strError));
    EXPECT_EQ("field 'id' gets a value of the wrong kind", strError);
}
