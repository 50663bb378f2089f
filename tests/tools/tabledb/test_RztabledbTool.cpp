// The rztabledb command line: a table written from text, the usage, and what a wrong
// command line, a bad input and a failed write say and leave behind.
#include <string>

#include "CTableBuilder.h"
#include "ToolRun.h"
#include "gtest/gtest.h"

namespace {

// Runs the built rztabledb binary. A nonzero limit is passed to RunTool only for the failed-write
// case.
rztest::ToolResult Rztabledb(const std::vector<std::string>& vecArgs, rlim_t uFileSizeLimit = 0) {
    return rztest::RunTool(rztest::ToolPath("rztabledb"), vecArgs, uFileSizeLimit);
}

}  // namespace

// With --sort the records are ordered by key. The output equals a build of the same rows already
// in order, with "010" written as "10", so the two spellings yield the same bytes. Stdout reports
// the record count and the 8-byte record size.
TEST(RztabledbTool, WritesTheSortedTable) {
    rztest::TempDir dir;
    dir.write("t.txt", "INT:id\tLPCSTR:name\n20\tb\n010\ta\n");
    rztest::ToolResult r = Rztabledb({"--sort", dir / "t.txt", dir / "t.sql"});
    ASSERT_EQ(0, r.nStatus) << r.strErr;
    EXPECT_EQ(dir / "t.sql" + ": 2 records of 8 bytes\n", r.strOut);
    CTableBuilder expected;
    std::string strError;
    ASSERT_TRUE(expected.ParseText("INT:id\tLPCSTR:name\n10\ta\n20\tb\n", &strError)) << strError;
    EXPECT_EQ(expected.Build(), rztest::TempDir::read(dir / "t.sql"));
    EXPECT_EQ((std::vector<std::string>{"t.sql", "t.txt"}), rztest::ListDir(dir.path()));
}

// --help must name every column type, each after a space. Wrong command lines exit 2 with the help
// hint, and any count of files other than two is refused.
TEST(RztabledbTool, HelpAndWrongCommandLines) {
    rztest::ToolResult r = Rztabledb({"--help"});
    EXPECT_EQ(0, r.nStatus);
    EXPECT_EQ(0u, r.strOut.find("usage: rztabledb")) << r.strOut;
    for (const char* szType :
         {"CHAR", "UCHAR", "SHORT", "USHORT", "INT", "UINT", "FLOAT", "DOUBLE", "INT64", "UINT64", "LPCSTR"})
        EXPECT_NE(std::string::npos, r.strOut.find(std::string(" ") + szType)) << szType;

    const struct {
        std::vector<std::string> vecArgs;
        const char* szSaid;
    } cases[] = {
        {{}, "want IN.txt and OUT.sql, got 0 files"},
        {{"a.txt", "b.sql", "c"}, "want IN.txt and OUT.sql, got 3 files"},
        {{"--sorted", "a.txt", "b.sql"}, "unknown option '--sorted'"},
    };
    for (const auto& c : cases) {
        r = Rztabledb(c.vecArgs);
        EXPECT_EQ(2, r.nStatus) << c.szSaid;
        EXPECT_EQ(std::string("rztabledb: ") + c.szSaid + " (see rztabledb --help)\n", r.strErr);
    }
}

// Read, parse and create failures exit 1 without the help hint, and a parse error is prefixed with
// the input's name.
TEST(RztabledbTool, BadInputIsNamedAndNothingIsWritten) {
    rztest::TempDir dir;
    dir.write("sub/.keep", "");
    dir.write("empty.txt", "");
    dir.write("range.txt", "# items\nINT:id\tUCHAR:n\n1\t300\n");
    // The explicit length 18 keeps the NUL bytes. The message shows only the part before the first
    // '\n', with its unprintable bytes escaped.
    dir.write("binary.bin", std::string("\x7f"
                                        "ELF\x02\x01\x01\0\0\0\x1b[2J\n\x03\x00\xfe",
                                        18));
    dir.write("t.txt", "INT:id\n1\n");
    const struct {
        std::vector<std::string> vecArgs;
        std::string strSaid;
    } cases[] = {
        {{dir / "none.txt", dir / "o.sql"}, "cannot read " + (dir / "none.txt") + ": No such file or directory"},
        {{dir / "sub", dir / "o.sql"}, "cannot read " + (dir / "sub") + ": Is a directory"},
        {{dir / "empty.txt", dir / "o.sql"}, dir / "empty.txt" + ": no header line (the table is empty)"},
        {{dir / "range.txt", dir / "o.sql"},
         dir / "range.txt" + ": line 3, column 2 (n): '300' is out of range for UCHAR (0 to 255)"},
        {{dir / "binary.bin", dir / "o.sql"},
         dir / "binary.bin" +
             ": line 1, column 1: bad column '\\x7FELF\\x02\\x01\\x01\\x00\\x00\\x00\\x1B[2J' (want TYPE:name)"},
        {{dir / "t.txt", dir / "sub"}, "cannot create " + (dir / "sub") + ": Is a directory"},
        {{dir / "t.txt", dir / "no/o.sql"}, "cannot create " + (dir / "no/o.sql") + ": No such file or directory"},
    };
    for (const auto& c : cases) {
        rztest::ToolResult r = Rztabledb(c.vecArgs);
        EXPECT_EQ(1, r.nStatus) << c.strSaid;
        EXPECT_EQ("rztabledb: " + c.strSaid + "\n", r.strErr);
    }

    // A write that fails part way leaves the previous table as it was.
    dir.write("big.txt", "LPCSTR:s\n" + std::string(3000, 'x') + "\n");
    dir.write("o.sql", "previous");
    // A 3000-character cell makes the table larger than the 1024-byte limit, so the write fails.
    // o.sql keeps "previous", and the listing shows no temporary file left behind.
    rztest::ToolResult r = Rztabledb({dir / "big.txt", dir / "o.sql"}, 1024);
    EXPECT_EQ(1, r.nStatus);
    EXPECT_EQ("rztabledb: cannot write " + (dir / "o.sql") + ": File too large\n", r.strErr);
    EXPECT_EQ("previous", rztest::TempDir::read(dir / "o.sql"));
    EXPECT_EQ((std::vector<std::string>{"big.txt", "binary.bin", "empty.txt", "o.sql", "range.txt", "sub", "t.txt"}),
              rztest::ListDir(dir.path()));
}
