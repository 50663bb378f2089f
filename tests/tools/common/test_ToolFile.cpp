// Outputs that appear only when complete, and bytes made printable for messages.
#include <string>

#include "TempDir.h"
#include "ToolFile.h"
#include "ToolRun.h"
#include "gtest/gtest.h"

// An output lives in a temporary file until Commit. Destroying it uncommitted removes that file,
// which the empty listing after the block checks.
TEST(ToolFile, OutputAppearsOnlyOnCommit) {
    rztest::TempDir dir;
    std::string strError;
    {
        CToolOutputFile out;
        ASSERT_TRUE(out.Open(dir / "a", &strError)) << strError;
        ASSERT_TRUE(out.Write("hello", 5, &strError)) << strError;
        EXPECT_EQ(1u, rztest::ListDir(dir.path()).size());  // the temporary file only
    }
    EXPECT_TRUE(rztest::ListDir(dir.path()).empty());

    CToolOutputFile out;
    ASSERT_TRUE(out.Open(dir / "a", &strError)) << strError;
    ASSERT_TRUE(out.Write("hello world", 11, &strError)) << strError;
    // WriteAt overwrites bytes already written in place, so the committed file keeps its length of
    // 11.
    ASSERT_TRUE(out.WriteAt(0, "HE", 2, &strError)) << strError;
    ASSERT_TRUE(out.Commit(&strError)) << strError;
    EXPECT_EQ("HEllo world", rztest::TempDir::read(dir / "a"));
    EXPECT_EQ((std::vector<std::string>{"a"}), rztest::ListDir(dir.path()));
    EXPECT_FALSE(out.Commit(&strError));  // once only
}

TEST(ToolFile, PrintableEscapesControlAndHighBytesAndCuts) {
    EXPECT_EQ("plain text", ToolPrintable("plain text"));
    // The explicit length keeps the embedded NUL. Control bytes, 0xFF and the backslash become
    // \xHH in upper-case hex, while the printable "[2J" is kept as it is.
    EXPECT_EQ("a\\x1B[2J\\x00\\xFF\\x5C", ToolPrintable(std::string("a\x1b[2J\0\xff\\", 8)));
    // The second argument keeps the first four characters and marks the cut with "...".
    EXPECT_EQ("0123...", ToolPrintable("0123456789", 4));
}
