// String resources: file choice, line format, duplicates and the missing-id answer.
#include <gtest/gtest.h>
#include "CVxStrRes.h"
#include "UtilTestEnv.h"

using rztest::ResourceTree;
using rztest::UtilService;

namespace {

TEST(StrResTest, LineFormat) {
    CVxStrRes table;
    const std::string strText =
        "; a comment=not an entry\r\n"
        "1=first\r\n"
        "\n"
        "12=a=b\n"
        "1=second one loses\n"
        "5\n"
        "  7=  spaced text  \r\n"
        "-7=negative\n"
        "x=no digits\n"
        "99999999999999999999999=huge\n"
        "3=last line without end";
    // ParseText takes an explicit length, so the final line is read even though it has no line end
    // after it.
    table.ParseText(strText.data(), strText.size());
    struct Case {
        unsigned uId;
        const char* szText;
    };
    // Each expected pair follows from one input line. The first "1=" wins over the later one. "-7"
    // comes back as 4294967289, which is 2^32 - 7. "x" has no digits and lands on id 0. The
    // oversized number stops at 4294967295. "5" has no '=' and is not stored. Leading and trailing
    // spaces stay in the text. Ids never stored, such as 5 and 8, answer "SE:" followed by the id.
    const Case cases[] = {
        {1, "first"},     {12, "a=b"},           {7, "  spaced text  "},       {4294967289u, "negative"},
        {0, "no digits"}, {4294967295u, "huge"}, {3, "last line without end"}, {5, "SE:5"},
        {8, "SE:8"},
    };
    for (const Case& c : cases) EXPECT_STREQ(c.szText, table.Get(c.uId)) << c.uId;
    // Seven entries are stored: ids 1, 12, 7, 4294967289, 0, 4294967295 and 3. The comment line,
    // the blank line, the line "5" and the duplicate id 1 add nothing.
    EXPECT_EQ(7u, table.Size());
}

TEST(StrResTest, ScrambledFileComesFirst) {
    ResourceTree tree;
    tree.Loose("res/ini/strres.ini", "1=plain\n2=only plain\n");
    tree.Loose("res/ini/strres.dat", VxEncrypt("1=scrambled\r\n3=three"));
    UtilService service(tree);
    // Only the scrambled file is read once it exists, so id 2, present only in the plain file, is
    // not found.
    EXPECT_STREQ("scrambled", VxGetStr(1));
    EXPECT_STREQ("SE:2", VxGetStr(2));
    EXPECT_STREQ("three", VxGetStr(3));
}

TEST(StrResTest, EmptyScrambledFileStillHidesThePlainOne) {
    ResourceTree tree;
    tree.Loose("res/ini/strres.ini", "1=plain\n");
    // Being present is enough for the scrambled file to be chosen, even with no entries.
    tree.Loose("res/ini/strres.dat", "");
    UtilService service(tree);
    EXPECT_STREQ("SE:1", VxGetStr(1));
}

TEST(StrResTest, PlainFileFromPackageAndMissingFiles) {
    {
        ResourceTree tree;
        // The package entry is named without the "res/" prefix that loose files carry.
        tree.Package("ini.pak", {{"ini/strres.ini", "4=from package"}});
        tree.List("ini.pak\n");
        UtilService service(tree);
        EXPECT_STREQ("from package", VxGetStr(4));
    }
    // An empty plain file and no file at all both leave the table empty.
    for (const char* szEmpty : std::vector<const char*>{"", nullptr}) {
        ResourceTree tree;
        if (szEmpty) tree.Loose("res/ini/strres.ini", szEmpty);
        UtilService service(tree);
        EXPECT_STREQ("SE:7", VxGetStr(7));
    }
    EXPECT_STREQ("", VxGetStr(7));  // no utility service
}

}  // namespace
