// Table files: validation of every header, size, descriptor and string-cell check,
// the string guard, key lookups in signed, unsigned and byte order, and reloads.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "TableDbFixture.h"
#include "VxEndian.h"
#include "db/KFDBFileImpl.h"

using rztest::LogCapture;

namespace {

#pragma pack(push, 1)
// Packed to the 9-byte record that GetRecordSize reports: a 4-byte id, a 4-byte string cell and a
// 1-byte level.
struct ItemRec {
    int nId;
    KFDB_LPCSTR name;
    unsigned char ucLevel;
};
// Layout of the string-keyed table in StringKeysUseByteOrder. Because of the packing, dWeight is
// unaligned and is read by value.
struct NameRec {
    KFDB_LPCSTR name;
    double dWeight;
};
#pragma pack(pop)

// The (id INT key, name LPCSTR, level UCHAR) struct and a matching builder.
KFDB_FIELD_LIST ItemFields() { return {KFDB_FIELD(T_INT, "id"), KFDB_FIELD(T_LPCSTR, "name"), KFDB_FIELD(T_UCHAR, "level")}; }

// Every row must be accepted. Sorting on the first column lets GetRecord find rows by id, whatever
// order they were given in.
CTableBuilder ItemTable(const std::vector<std::tuple<int, std::string, int>>& rows) {
    CTableBuilder b;
    b.AddField(T_INT, "id");
    b.AddField(T_LPCSTR, "name");
    b.AddField(T_UCHAR, "level");
    for (const auto& r : rows) EXPECT_TRUE(b.AddRecord({std::get<0>(r), std::get<1>(r), std::get<2>(r)}, nullptr));
    b.SortByKey();
    return b;
}

// Passes the bytes of a string to LoadImage. The return is 0 on success, and otherwise a code for
// the check that failed, as the cases below show.
int LoadBytes(KFDBFileImpl& file, const std::string& bytes) {
    return file.LoadImage(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

// Writes v little-endian at byte offset at, to patch header words, descriptor offsets and cells in
// built images.
void PutU32(std::string& s, size_t at, uint32_t v) { VxWriteLE32(&s[at], v); }

}  // namespace

TEST(KFDBFileImpl, LoadsRecordsAndResolvesStrings) {
    LogCapture log;
    KFDBFileImpl file(3, 0, ItemFields(), "ITEM");
    EXPECT_EQ(9u, file.GetRecordSize());
    // The rows are given out of order, and ItemTable's sort makes id 2 record 0. Two rows share
    // the name "sword", which is allowed because only the id orders records.
    ASSERT_EQ(0, LoadBytes(file, ItemTable({{7, "sword", 3}, {2, "shield", 1}, {9, "sword", 5}}).Build()));
    EXPECT_EQ(3, file.GetFileIdx());
    EXPECT_EQ(3, file.GetFieldCount());
    EXPECT_EQ(3u, file.GetRecordAmt());
    VxString strStruct;
    file.GetStructName(strStruct);
    EXPECT_EQ("ITEM", strStruct);

    const ItemRec* first = static_cast<const ItemRec*>(file.GetRecordByIdx(0));
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(2, first->nId);
    EXPECT_STREQ("shield", first->name);
    const ItemRec* seven = static_cast<const ItemRec*>(file.GetRecord(7));
    ASSERT_NE(nullptr, seven);
    EXPECT_STREQ("sword", seven->name.c_str());
    EXPECT_EQ(3, seven->ucLevel);
    EXPECT_EQ(nullptr, file.GetRecordByIdx(3));  // n equal to the record count
    // Id 8 lies between the existing keys 7 and 9, so a miss inside the key range also returns
    // null.
    EXPECT_EQ(nullptr, file.GetRecord(8));
    // A successful load and ordinary lookups write nothing to the log.
    EXPECT_TRUE(log.Messages().empty());
}

TEST(KFDBFileImpl, RefusesDamagedImagesAndStaysEmpty) {
    const std::string good = ItemTable({{1, "a", 1}, {2, "bb", 2}}).Build();
    const size_t uStrings = 32 + 5 * 3 + 2 * 9;  // start of the string block ("id\0name\0level\0a\0bb\0")
    struct Case {
        const char* lpszWhat;
        std::function<void(std::string&)> mutate;
        int nExpected;
    };
    // Header offsets used here: the magic ends with a zero at byte 14, the version is at 16, the
    // field count at 20, the record count at 24 and the string block size at 28. Descriptors start
    // at 32, five bytes each: a type byte, then a 4-byte name offset into the string block. Code 6
    // is a malformed image, 7 fields that differ from the constructor's, 8 a string cell outside
    // the block.
    const Case cases[] = {
        {"one byte more", [](std::string& s) { s.push_back('\0'); }, 6},
        {"one byte less", [](std::string& s) { s.pop_back(); }, 6},
        {"header only", [](std::string& s) { s.resize(32); }, 6},
        {"cut in the descriptors", [](std::string& s) { s.resize(40); }, 6},
        {"wrong version", [](std::string& s) { PutU32(s, 16, 0x01332C03); }, 6},
        {"wrong magic letter", [](std::string& s) { s[0] = 'c'; }, 6},
        {"magic not ended by zero", [](std::string& s) { s[14] = '2'; }, 6},
        {"record count overflowing the size", [](std::string& s) { PutU32(s, 24, 0xFFFFFFFF); }, 6},
        {"string size overflowing the size", [](std::string& s) { PutU32(s, 28, 0xFFFFFFF0); }, 6},
        {"field count differs", [](std::string& s) { PutU32(s, 20, 2); }, 7},
        {"field type differs", [](std::string& s) { s[32 + 5] = (char)T_INT; }, 7},
        {"field name differs in case", [](std::string& s) { s[uStrings] = 'I'; }, 7},
        {"name offset past the block", [](std::string& s) { PutU32(s, 33, 1000); }, 6},
        {"name without terminator", [](std::string& s) { PutU32(s, 33 + 10, (uint32_t)(s.size() - uStrings - 1)); s.back() = 'x'; }, 6},
        {"string cell equal to S", [uStrings](std::string& s) { PutU32(s, 32 + 15 + 4, (uint32_t)(s.size() - uStrings)); }, 8},
    };
    // In "name without terminator", the third descriptor's name offset (33 + 10) is pointed at the
    // block's last byte, and that byte is changed from zero to 'x'. In "string cell equal to S",
    // the first record's name cell, 4 bytes into the records that start at 32 + 15, gets the block
    // size: one past its last byte.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lpszWhat);
        LogCapture log;
        KFDBFileImpl file(0, 0, ItemFields(), "ITEM");
        // Each case starts from a file that has loaded the good image. The checks below therefore
        // prove that a failed load drops the earlier records rather than keeping them.
        ASSERT_EQ(0, LoadBytes(file, good));
        std::string bad = good;
        c.mutate(bad);
        EXPECT_EQ(c.nExpected, LoadBytes(file, bad));
        EXPECT_EQ(0u, file.GetRecordAmt());
        EXPECT_EQ(nullptr, file.GetRecordByIdx(0));
        EXPECT_EQ(nullptr, file.GetRecord(1));
    }
    KFDBFileImpl file(0, 0, ItemFields(), "ITEM");
    // A null buffer gets its own code 1, distinct from every damaged-image code above.
    EXPECT_EQ(1, file.LoadImage(nullptr, 0));
}

TEST(KFDBFileImpl, HeaderOnlyFileIsRefusedEvenWithoutFields) {
    CTableBuilder b;
    // A builder with no fields and no records writes only the 32-byte header.
    const std::string image = b.Build();
    ASSERT_EQ(32u, image.size());
    KFDBFileImpl file(0, -1, {}, "EMPTY");
    // Even an unkeyed struct with no fields is refused a header-only image with code 6.
    EXPECT_EQ(6, LoadBytes(file, image));
}

TEST(KFDBFileImpl, StringCellsAtTheBlockEndStayInsideTheBuffer) {
    KFDBFileImpl file(0, 0, ItemFields(), "ITEM");
    std::string image = ItemTable({{1, "a", 1}}).Build();
    // One record follows the 32-byte header and 15 bytes of descriptors, so the block
    // "id\0name\0level\0a\0" starts at 56 and uSize is 16.
    const size_t uStrings = 32 + 15 + 9;
    const uint32_t uSize = (uint32_t)(image.size() - uStrings);
    PutU32(image, 32 + 15 + 4, uSize - 1);  // the final zero byte of the block: S - 1 is accepted
    ASSERT_EQ(0, LoadBytes(file, image));
    EXPECT_STREQ("", static_cast<const ItemRec*>(file.GetRecordByIdx(0))->name);

    // A block whose last string has no terminator still reads as a bounded text.
    image.back() = 'z';
    // With uSize 16, offset 14 holds 'a' and offset 15, formerly the block's final zero, now holds
    // 'z'. The name must stop at the block end.
    PutU32(image, 32 + 15 + 4, uSize - 2);  // "a" followed by the unterminated "z"
    ASSERT_EQ(0, LoadBytes(file, image));
    EXPECT_STREQ("az", static_cast<const ItemRec*>(file.GetRecordByIdx(0))->name);
}

// Several string columns over many thousands of records: every cell of every record
// reads its own string, and a bad cell in the very last record still fails the load.
TEST(KFDBFileImpl, ManyRecordsWithSeveralStringColumns) {
#pragma pack(push, 1)
    // Packed 13-byte record with two string cells. The second sits at offset 9, after the 1-byte
    // pad column.
    struct PairRec {
        int nId;
        KFDB_LPCSTR first;
        unsigned char ucPad;
        KFDB_LPCSTR second;
    };
#pragma pack(pop)
    const KFDB_FIELD_LIST fields{KFDB_FIELD(T_INT, "id"), KFDB_FIELD(T_LPCSTR, "first"), KFDB_FIELD(T_UCHAR, "pad"),
                                 KFDB_FIELD(T_LPCSTR, "second")};
    // Many records give a large string block, where every cell has a distinct offset. A cell
    // resolved against the wrong record or column would show as a wrong text.
    const int kRecords = 9001;
    CTableBuilder b;
    // The builder gets exactly the loader's fields, so the descriptors match and the load reaches
    // the string-cell check.
    for (const KFDB_FIELD& f : fields) b.AddField(f.eType, f.strName);
    for (int i = 0; i < kRecords; ++i)
        ASSERT_TRUE(b.AddRecord({i, "a" + std::to_string(i), i % 200, "b" + std::to_string(i * 3)}, nullptr));
    // There is no SortByKey here, because the ids are already added in ascending order.
    std::string image = b.Build();
    KFDBFileImpl file(0, 0, fields, "PAIR");
    ASSERT_EQ(0, LoadBytes(file, image));
    ASSERT_EQ((unsigned)kRecords, file.GetRecordAmt());
    for (int i = 0; i < kRecords; ++i) {
        const PairRec* rec = static_cast<const PairRec*>(file.GetRecordByIdx((unsigned)i));
        ASSERT_EQ("a" + std::to_string(i), std::string(rec->first.c_str())) << i;
        ASSERT_EQ("b" + std::to_string(i * 3), std::string(rec->second.c_str())) << i;
    }

    const size_t uRecords = 32 + 5 * fields.size();
    // Records start after the header and one 5-byte descriptor per field. With 4 fields, the last
    // record's second cell is at 32 + 20 + 9000 * 13 + 9 = 117061.
    const size_t uLastSecond = uRecords + (size_t)(kRecords - 1) * sizeof(PairRec) + offsetof(PairRec, second);
    PutU32(image, uLastSecond, 0xFFFFFFF0u);
    // A bad cell in the final record fails the whole load, and the file, which held 9001 records a
    // moment ago, is left empty.
    EXPECT_EQ(8, LoadBytes(file, image));
    EXPECT_EQ(0u, file.GetRecordAmt());
}

// The cell check and resolution work on several cells at once, with a plain tail:
// every record width, every position of a bad cell among its neighbours, record counts
// around the group size and across a run, and the limits S - 1 (the block's last byte,
// accepted) and S (refused), both when loading and when only validating.
TEST(KFDBFileImpl, StringCellChecksInEveryLaneAndWidth) {
    struct Layout {
        KFDB_FIELD_LIST fields;
        size_t uCell;  // the string cell's offset in the record
    };
    // Each layout has one string cell, placed after 0, 1, 2 or 4 bytes of numbers, with a record
    // width of its own.
    const Layout layouts[] = {
        {{KFDB_FIELD(T_LPCSTR, "name")}, 0},
        {{KFDB_FIELD(T_UCHAR, "kind"), KFDB_FIELD(T_LPCSTR, "name")}, 1},
        {{KFDB_FIELD(T_SHORT, "kind"), KFDB_FIELD(T_LPCSTR, "name"), KFDB_FIELD(T_UCHAR, "level")}, 2},
        {{KFDB_FIELD(T_INT, "id"), KFDB_FIELD(T_LPCSTR, "name"), KFDB_FIELD(T_DOUBLE, "value"),
          KFDB_FIELD(T_UINT, "flags")},
         4},
    };
    for (const Layout& layout : layouts) {
        for (int nRecords : {1, 3, 4, 5, 8, 9, 2049}) {
            SCOPED_TRACE(std::to_string(layout.fields.size()) + " fields, " + std::to_string(nRecords) + " records");
            CTableBuilder b;
            // Records are not sorted. The file below is built with index field -1, so no key order
            // is needed.
            for (const KFDB_FIELD& f : layout.fields) b.AddField(f.eType, f.strName);
            for (int i = 0; i < nRecords; ++i) {
                std::vector<CTableCell> cells;
                for (const KFDB_FIELD& f : layout.fields) {
                    if (f.eType == T_LPCSTR) cells.emplace_back("s" + std::to_string(i));
                    else if (f.eType == T_DOUBLE) cells.emplace_back(i * 0.5);
                    else cells.emplace_back(i % 100);
                }
                ASSERT_TRUE(b.AddRecord(cells, nullptr));
            }
            const std::string good = b.Build();
            KFDBFileImpl file(0, -1, layout.fields, "LAYOUT");
            const size_t uRecordSize = file.GetRecordSize();
            const size_t uRecords = 32 + 5 * layout.fields.size();
            // uBlock is the string block size S: everything after the header, the descriptors and
            // the records.
            const uint32_t uBlock = (uint32_t)(good.size() - uRecords - nRecords * uRecordSize);
            ASSERT_EQ(0, LoadBytes(file, good));
            for (int i = 0; i < nRecords; ++i) {
                const KFDB_LPCSTR* cell = reinterpret_cast<const KFDB_LPCSTR*>(
                    static_cast<const unsigned char*>(file.GetRecordByIdx((unsigned)i)) + layout.uCell);
                ASSERT_EQ("s" + std::to_string(i), std::string(cell->c_str())) << i;
            }
            // The bad cell is placed in the first few records, the middle one and the last.
            // Positions past the record count are skipped, and for small counts some positions
            // repeat, which only reruns a case.
            for (int nBad : {0, 1, 2, 3, nRecords / 2, nRecords - 1}) {
                if (nBad >= nRecords) continue;
                SCOPED_TRACE("cell of record " + std::to_string(nBad));
                const size_t uAt = uRecords + nBad * uRecordSize + layout.uCell;
                std::string edge = good;
                // S - 1 is the block's final zero byte, so the cell must read as an empty string.
                PutU32(edge, uAt, uBlock - 1);
                const unsigned char* lpEdge = reinterpret_cast<const unsigned char*>(edge.data());
                // Validate checks an image without loading it and must give the same code as
                // LoadImage.
                EXPECT_EQ(0, file.Validate(lpEdge, edge.size()));
                ASSERT_EQ(0, LoadBytes(file, edge));
                const KFDB_LPCSTR* cell = reinterpret_cast<const KFDB_LPCSTR*>(
                    static_cast<const unsigned char*>(file.GetRecordByIdx((unsigned)nBad)) + layout.uCell);
                EXPECT_STREQ("", cell->c_str());
                // S itself, a value with only the top bit set and the largest 32-bit value must
                // each be refused with 8, both by Validate and by a load.
                for (uint32_t uOutside : {uBlock, 0x80000000u, 0xFFFFFFFFu}) {
                    std::string bad = good;
                    PutU32(bad, uAt, uOutside);
                    const unsigned char* lpBad = reinterpret_cast<const unsigned char*>(bad.data());
                    EXPECT_EQ(8, file.Validate(lpBad, bad.size())) << uOutside;
                    EXPECT_EQ(8, LoadBytes(file, bad)) << uOutside;
                    // A refused load after the successful edge load leaves the file empty. The
                    // next position starts again from a fresh copy of the good image.
                    EXPECT_EQ(0u, file.GetRecordAmt());
                }
            }
        }
    }
}

TEST(KFDBFileImpl, NumberKeysFollowTheirColumnOrder) {
    struct Case {
        int eType;
        std::vector<long long> keys;  // ascending in the column's own order
    };
    // The T_UINT keys straddle 0x7FFFFFFF, where signed and unsigned order differ. The T_INT keys
    // reach both ends of the int range.
    const Case cases[] = {
        {T_UINT, {1, 5, 0x7FFFFFFFLL, 0x80000000LL, 3000000000LL, 0xFFFFFFFFLL}},
        {T_INT, {INT_MIN, -5, 0, 17, INT_MAX}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.eType);
        CTableBuilder b;
        b.AddField(c.eType, "key");
        b.AddField(T_DOUBLE, "w");
        // Keys are added already ascending in the column's own order and are not re-sorted, so
        // record i must be the one holding key i.
        for (long long k : c.keys) b.AddRecord({k, 0.5}, nullptr);
        KFDBFileImpl file(0, 0, {KFDB_FIELD(c.eType, "key"), KFDB_FIELD(T_DOUBLE, "w")}, "K");
        ASSERT_EQ(0, LoadBytes(file, b.Build()));
        for (size_t i = 0; i < c.keys.size(); ++i) {
            // GetRecord takes an int, so unsigned keys pass through uint32_t to keep their bits.
            // For example, 3000000000 arrives as -1294967296, and it must still find record 4.
            const void* rec = file.GetRecord((int)(uint32_t)c.keys[i]);
            EXPECT_EQ(file.GetRecordByIdx((unsigned)i), rec) << c.keys[i];
        }
        // 2 lies between 1 and 5 for T_UINT and between 0 and 17 for T_INT, so it misses in both
        // tables.
        EXPECT_EQ(nullptr, file.GetRecord(2));
    }
}

TEST(KFDBFileImpl, StringKeysUseByteOrder) {
    LogCapture log;
    CTableBuilder b;
    b.AddField(T_LPCSTR, "name");
    b.AddField(T_DOUBLE, "weight");
    // Upper- and lower-case spellings of the same word, and a key with bytes above 0x7F, must each
    // be found again after the builder's sort.
    for (const char* k : {"zeta", "Alpha", "alpha", "\xC3\xA9t\xC3\xA9", "beta"}) b.AddRecord({k, 1.5}, nullptr);
    b.SortByKey();
    KFDBFileImpl file(0, 0, {KFDB_FIELD(T_LPCSTR, "name"), KFDB_FIELD(T_DOUBLE, "weight")}, "N");
    ASSERT_EQ(0, LoadBytes(file, b.Build()));
    for (const char* k : {"zeta", "Alpha", "alpha", "\xC3\xA9t\xC3\xA9", "beta"}) {
        const NameRec* rec = static_cast<const NameRec*>(file.GetRecord(k));
        ASSERT_NE(nullptr, rec) << k;
        EXPECT_STREQ(k, rec->name);
        const double dWeight = rec->dWeight;  // packed member: read by value
        EXPECT_EQ(1.5, dWeight);
    }
    EXPECT_EQ(nullptr, file.GetRecord("gamma"));
    // The empty string and a null pointer both miss, and the final check shows that neither logs
    // anything.
    EXPECT_EQ(nullptr, file.GetRecord(""));
    EXPECT_EQ(nullptr, file.GetRecord(static_cast<const char*>(nullptr)));
    EXPECT_TRUE(log.Messages().empty());
}

TEST(KFDBFileImpl, WrongKeyKindLogsItsPrecondition) {
    LogCapture log;
    KFDBFileImpl items(0, 0, ItemFields(), "ITEM");
    ASSERT_EQ(0, LoadBytes(items, ItemTable({{1, "a", 1}}).Build()));
    // A string lookup on the INT-keyed table and an int lookup on an unkeyed table each return
    // null and log one precondition. The expected texts show which check fired.
    EXPECT_EQ(nullptr, items.GetRecord("a"));
    KFDBFileImpl unkeyed(0, -1, ItemFields(), "ITEM");
    ASSERT_EQ(0, LoadBytes(unkeyed, ItemTable({{1, "a", 1}}).Build()));
    EXPECT_EQ(nullptr, unkeyed.GetRecord(1));
    const auto messages = log.Messages();
    ASSERT_EQ(2u, messages.size());
    EXPECT_EQ(0u, messages[0].find("*IF_NOT(m_nIndexField >= 0 && (T_LPCSTR == m_vecFields[0].eType))* in "));
    EXPECT_EQ(0u, messages[1].find("*IF_NOT(m_nIndexField >= 0 && (T_INT == m_vecFields[0].eType || "
                                   "T_UINT == m_vecFields[0].eType ))* in "));
}

TEST(KFDBFileImpl, LoadsAndReloadsThroughThePackages) {
    rztest::DbBundle bundle;
    bundle.Table("Items", ItemTable({{1, "a", 1}}));
    bundle.Mount();
    KFDBFileImpl file(0, 0, ItemFields(), "ITEM");
    // A null name returns 1 and logs its IF_NOT line. A name the mounted packages lack returns 5.
    EXPECT_EQ(1, file.Load(nullptr));
    EXPECT_EQ(1, bundle.Count("*IF_NOT(lpszFileName)* in "));
    EXPECT_EQ(5, file.Load("/db/Missing.sql"));
    // Table "Items" of the bundle is reached under /db/ with the .sql extension.
    ASSERT_EQ(0, file.Load("/db/Items.sql"));
    EXPECT_EQ(1u, file.GetRecordAmt());

    // A loose file in the resource directory now overrides the package.
    bundle.Loose("db/Items.sql", ItemTable({{1, "a", 1}, {2, "b", 2}}).Build());
    // Reload reads the same path again, so it picks up the loose two-record file.
    EXPECT_EQ(0, file.Reload());
    EXPECT_EQ(2u, file.GetRecordAmt());
    // This text is shorter than the 32-byte header, so the image is refused as malformed and the
    // file empties.
    bundle.Loose("db/Items.sql", "COPYRIGHT@SQL1");
    EXPECT_EQ(6, file.Reload());
    EXPECT_EQ(0u, file.GetRecordAmt());
    bundle.Loose("db/Items.sql", "");
    EXPECT_EQ(5, file.Reload());  // an empty file cannot be read
    EXPECT_EQ(0u, file.GetRecordAmt());
}
