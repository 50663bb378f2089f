// Directory utilities in a temporary directory: single operations, emptying a tree
// and merging one tree into another.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "CVxDirUtils.h"
#include "TempDir.h"

namespace fs = std::filesystem;
using S = StringT<char>;

namespace {

// Relative paths under a directory, sorted, directories marked with a trailing "/".
std::vector<std::string> Tree(const std::string& dir) {
    // Walks the whole tree without following directory links, but a link to a directory still
    // tests as a directory and so gets the "/" mark.
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        std::string rel = fs::relative(e.path(), dir).string();
        out.push_back(e.is_directory() ? rel + "/" : rel);
    }
    // Directory iteration order is unspecified, so sorting lets tests compare against a fixed
    // list.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

TEST(CVxDirUtils, SingleOperations) {
    rztest::TempDir tmp;
    const S dir = tmp / "d";
    // MkDir answers true only when it made the directory; it fails on one that exists and does not
    // make missing parents.
    EXPECT_TRUE(CVxDirUtils::MkDir(dir));
    EXPECT_FALSE(CVxDirUtils::MkDir(dir));                // exists
    EXPECT_FALSE(CVxDirUtils::MkDir(tmp / "no/parent"));  // parent missing
    struct stat st;
    ASSERT_EQ(stat(dir.c_str(), &st), 0);
    // The umask can only be read by setting it, so it is set to 0 and put straight back; with a
    // umask of 022 the expected mode is 0775 & ~022 = 0755.
    const mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(st.st_mode & 0777, 0775u & ~mask);

    const S file = tmp.write("d/f.txt", "12345");
    // Preset to 99 so the failing call below shows whether FileStat writes the size when it fails.
    unsigned size = 99;
    EXPECT_TRUE(CVxDirUtils::FileStat(file, size));
    EXPECT_EQ(size, 5u);
    size = 99;
    EXPECT_FALSE(CVxDirUtils::FileStat(tmp / "missing", size));
    EXPECT_EQ(size, 99u);  // left as it was

    struct Case {
        S path;
        bool dir;
    } cases[] = {
        {dir, true}, {dir + "/", true}, {dir + "\\", true}, {file, false}, {S(), false}, {tmp / "missing", false},
    };
    for (const Case& c : cases) EXPECT_EQ(CVxDirUtils::DirStat(c.path), c.dir) << c.path;

    // RmDir removes only an empty directory, so the file has to go first; deleting it a second
    // time fails.
    EXPECT_FALSE(CVxDirUtils::RmDir(dir));  // not empty
    EXPECT_TRUE(CVxDirUtils::DelFile(file));
    EXPECT_FALSE(CVxDirUtils::DelFile(file));
    EXPECT_TRUE(CVxDirUtils::RmDir(dir));
    EXPECT_FALSE(CVxDirUtils::DirStat(dir));
}

TEST(CVxDirUtils, IteratorGivesFullPathsAndSkipsDots) {
    rztest::TempDir tmp;
    tmp.write("a.txt", "x");
    fs::create_directory(tmp / "sub");
    // Run with and without a trailing "/" to check the separator is not doubled when names are
    // joined to the given path.
    for (const S& given : {S(tmp.path()), S(tmp.path() + "/")}) {
        CVxDirIterator it(given);
        std::vector<std::string> seen;
        int dots = 0;
        S path;
        bool isFile = false;
        while (it.Next(path, isFile)) {
            // The two dot entries come back as an empty path rather than being left out, so they
            // are counted and skipped.
            if (path.empty()) {
                ++dots;
                continue;
            }
            seen.push_back(path + (isFile ? "" : "/"));
        }
        std::sort(seen.begin(), seen.end());
        EXPECT_EQ(dots, 2);
        EXPECT_EQ(seen, (std::vector<std::string>{tmp / "a.txt", tmp / "sub/"}));
    }
    // A missing directory ends the iteration at once.
    CVxDirIterator missing(tmp / "missing");
    S path;
    bool isFile;
    EXPECT_FALSE(missing.Next(path, isFile));
}

TEST(CVxDirUtils, ClrContentEmptiesNestedTreeAndKeepsTheDirectory) {
    rztest::TempDir tmp;
    tmp.write("p/a.txt", "1");
    tmp.write("p/s1/b.txt", "2");
    tmp.write("p/s1/s2/c.txt", "3");
    tmp.write("p/s1/s2/s3/d.txt", "4");
    fs::create_directories(tmp / "p/empty");
    tmp.write("outside/keep.txt", "5");
    // A directory link inside the tree is removed as an entry, while the directory it points to
    // keeps its contents.
    fs::create_directory_symlink(tmp / "outside", tmp / "p/link");  // removed, target kept
    EXPECT_TRUE(CVxDirUtils::ClrContent(tmp / "p"));
    EXPECT_TRUE(fs::is_directory(tmp / "p"));
    EXPECT_TRUE(Tree(tmp / "p").empty());
    EXPECT_EQ(rztest::TempDir::read(tmp / "outside/keep.txt"), "5");
}

TEST(CVxDirUtils, RenameMergesTreeReplacingSamePaths) {
    rztest::TempDir tmp;
    tmp.write("from/a.txt", "new a");
    tmp.write("from/sub/b.txt", "new b");
    tmp.write("from/sub/deep/c.txt", "new c");
    tmp.write("to/a.txt", "old a");
    tmp.write("to/keep.txt", "kept");
    tmp.write("to/sub/other.txt", "other");
    // Same paths are replaced, files only in the destination stay, and missing subdirectories such
    // as sub/deep are made under it.
    EXPECT_TRUE(CVxDirUtils::Rename(tmp / "from", tmp / "to"));
    EXPECT_EQ(Tree(tmp / "to"), (std::vector<std::string>{"a.txt", "keep.txt", "sub/", "sub/b.txt", "sub/deep/",
                                                          "sub/deep/c.txt", "sub/other.txt"}));
    EXPECT_EQ(rztest::TempDir::read(tmp / "to/a.txt"), "new a");
    EXPECT_EQ(rztest::TempDir::read(tmp / "to/sub/deep/c.txt"), "new c");
    EXPECT_EQ(rztest::TempDir::read(tmp / "to/keep.txt"), "kept");
    // The emptied source directories stay.
    EXPECT_EQ(Tree(tmp / "from"), (std::vector<std::string>{"sub/", "sub/deep/"}));
}

TEST(CVxDirUtils, RenameOfFiles) {
    rztest::TempDir tmp;
    // write returns the full path of the file it made, so both names point into the temporary
    // directory.
    const S from = tmp.write("one.txt", "one"), to = tmp.write("two.txt", "two");
    EXPECT_TRUE(CVxDirUtils::Rename(from, to));  // replaces an existing file
    EXPECT_EQ(rztest::TempDir::read(to), "one");
    EXPECT_FALSE(fs::exists(from.c_str()));
    // A move that cannot happen leaves the destination as it was.
    EXPECT_FALSE(CVxDirUtils::Rename(tmp / "missing", to));
    EXPECT_EQ(rztest::TempDir::read(to), "one");
    tmp.write("from/f.txt", "f");
    // The destination's parent directories do not exist and are not made, so the move fails.
    EXPECT_FALSE(CVxDirUtils::Rename(tmp / "from", tmp / "no/such/dir"));  // creation fails
}
