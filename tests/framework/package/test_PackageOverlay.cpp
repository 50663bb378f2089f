// The package API end to end over a temporary resource tree: two packages listed in
// "ini/data.ini", loose files in the resource and patch directories, handles and
// CVxFilePack.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "PackTestUtil.h"

using rztest::ReadByHandle;
using rztest::ReadWhole;
using rztest::ResourceTree;

namespace {

// Each test starts with "script.pak" and "db.dat" mounted. Tests add loose files under "res/" and
// "patch/" as they go.
class PackageOverlay : public ::testing::Test {
protected:
    void SetUp() override {
        m_tree.Package(
            "script.pak",
            {{"script/main.lua", "pak main"}, {"script/util.lua", "pak util"}, {"readme.txt", "pak readme"}});
        m_tree.Package("db.dat", {{"db/items.sql", std::string("tab\0le", 6)}});
        // The list mixes CRLF and LF, leading spaces, a blank line, a repeat of "script.pak" and
        // two names on one line separated by a space.
        m_tree.List("script.pak\r\n  db.dat\n\nscript.pak noext\n");
        ASSERT_EQ((unsigned)VXR_OK, m_tree.Mount());
    }
    ResourceTree m_tree;
};

}  // namespace

// One path is served from three layers. Each step reads it five ways and then deletes the top
// layer, so the next step sees the layer below.
TEST_F(PackageOverlay, PatchBeatsResourceBeatsPackage) {
    const std::string strPatch = m_tree.PatchPath() + "script/main.lua";
    const std::string strRes = m_tree.ResPath() + "script/main.lua";
    m_tree.Loose("patch/script/main.lua", "patch main");
    m_tree.Loose("res/script/main.lua", "res main");
    struct Step {
        const char* expect;
        const std::string* remove;
    } steps[] = {
        {"patch main", &strPatch},
        {"res main", &strRes},
        {"pak main", nullptr},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(s.expect, ReadWhole("script/main.lua"));
        EXPECT_EQ(s.expect, ReadByHandle("script/main.lua", 3));
        // Open normalises a doubled leading slash and a backslash and finds the same file.
        EXPECT_EQ(s.expect, CVxFilePack::Open("//script\\main.lua"));
        std::vector<char> bytes;
        // With a last argument of 1, Read appends a NUL after the bytes, as the comparison on the
        // next line shows.
        EXPECT_TRUE(CVxFilePack::Read("script/main.lua", bytes, 1));
        EXPECT_EQ(std::string(s.expect) + '\0', std::string(bytes.begin(), bytes.end()));
        EXPECT_EQ(1, VxPackagesExists("script/main.lua", VX_WHERE_ALL));
        // std::remove deletes the current top disk file; the last step has nothing left to remove.
        if (s.remove) std::remove(s.remove->c_str());
    }
    // With both loose files gone, only the package layer reports the file, and a where value of 3
    // finds nothing.
    EXPECT_EQ(0, VxPackagesExists("script/main.lua", VX_WHERE_DISK));
    EXPECT_EQ(1, VxPackagesExists("script/main.lua", VX_WHERE_PACKAGE));
    EXPECT_EQ(0, VxPackagesExists("script/main.lua", 3));
    // An entry of the second package, which holds an embedded NUL, comes back whole.
    EXPECT_EQ(std::string("tab\0le", 6), CVxFilePack::Open("db/items.sql"));
}

TEST_F(PackageOverlay, SlotChoiceByFirstDirectory) {
    // A path whose first directory names no package: whole reads and handles use the
    // first mounted slot (its overlay and its index); existence tests find nothing.
    m_tree.Loose("res/other/loose.txt", "loose");
    EXPECT_EQ("loose", ReadWhole("other/loose.txt"));
    EXPECT_EQ("loose", ReadByHandle("other/loose.txt"));
    EXPECT_EQ(0, VxPackagesExists("other/loose.txt", VX_WHERE_ALL));
    // "readme.txt" has no directory, so it goes to the first slot, "script.pak", which holds it.
    EXPECT_EQ("pak readme", ReadWhole("readme.txt"));
    // Package entries and slot keys fold case (the disk overlay follows the file system).
    EXPECT_EQ("pak main", ReadWhole("SCRIPT/Main.LUA"));
    EXPECT_EQ(1, VxPackagesExists("Script\\main.lua", VX_WHERE_ALL));
    EXPECT_EQ("<VXR_NOT_FOUND>", ReadWhole("db/missing.sql"));
    EXPECT_EQ("<VXR_NOT_FOUND>", ReadWhole("script/items.sql"));  // the db entry is not in script's index
    // A directory with a resource's name is not the resource.
    m_tree.Loose("patch/script/util.lua/inner", "x");
    // The patch entry "script/util.lua" is a directory, so the lookup passes over it and serves
    // the package entry.
    EXPECT_EQ("pak util", ReadWhole("script/util.lua"));
}

// Parent references with either separator are refused as VXR_BAD_PATH by every entry point and are
// logged. As a result, "secret.txt" beside the resource tree is never reached.
TEST_F(PackageOverlay, RefusedAndEmptyPaths) {
    rztest::LogCapture log;
    m_tree.Loose("secret.txt", "outside");
    for (const char* szPath : {"script/../../secret.txt", "../secret.txt", "script\\..\\..\\secret.txt"}) {
        EXPECT_EQ("<VXR_BAD_PATH>", ReadWhole(szPath)) << szPath;
        EXPECT_EQ("<VXR_BAD_PATH>", ReadByHandle(szPath)) << szPath;
        EXPECT_EQ(0, VxPackagesExists(szPath, VX_WHERE_ALL)) << szPath;
    }
    EXPECT_FALSE(log.Messages().empty());
    EXPECT_EQ("<VXR_BAD_PATH>", ReadWhole(""));
    EXPECT_EQ("<VXR_BAD_PATH>", ReadWhole(nullptr));
    EXPECT_EQ(0, VxPackagesExists(nullptr, VX_WHERE_ALL));
    // pHandle starts as a sentinel address that is never dereferenced. It shows that a refused
    // open leaves the output pointer alone.
    CVxFileHandle* pHandle = reinterpret_cast<CVxFileHandle*>(&log);
    EXPECT_EQ((unsigned)VXR_BAD_PATH, VxPackagesOpen("", &pHandle));
    EXPECT_EQ(reinterpret_cast<CVxFileHandle*>(&log), pHandle);  // output untouched
}

// Package and disk handles both take the buffer, element size, count and handle, and return whole
// elements read, but they differ on a short read.
TEST_F(PackageOverlay, HandleReadsAreFreadLike) {
    m_tree.Package("data.pak", {{"data/ten", "0123456789"}});
    ASSERT_EQ((unsigned)VXR_OK, VxPackagesAdd("data.pak"));
    m_tree.Loose("patch/data/disk10", "0123456789");

    CVxFileHandle* pPack = nullptr;
    CVxFileHandle* pDisk = nullptr;
    ASSERT_EQ((unsigned)VXR_OK, VxPackagesOpen("data/ten", &pPack));
    ASSERT_EQ((unsigned)VXR_OK, VxPackagesOpen("data/disk10", &pDisk));
    EXPECT_EQ(10, VxPackagesSize(pPack));
    EXPECT_EQ(10, VxPackagesSize(pDisk));

    char buf[16];
    memset(buf, '#', sizeof(buf));
    // 4 × 3 = 12 bytes exceeds the 10 available, so nothing is copied and the '#' fill survives.
    EXPECT_EQ(-1, VxPackagesRead(buf, 4, 3, pPack));  // package: all or nothing
    EXPECT_EQ(std::string(16, '#'), std::string(buf, 16));
    // Two 4-byte elements are read, 8 bytes, leaving the position at 8.
    EXPECT_EQ(2, VxPackagesRead(buf, 4, 2, pPack));
    EXPECT_EQ(-1, VxPackagesRead(buf, 4, 1, pPack));  // 2 bytes left: position unchanged
    // The last 2 bytes, "89", are still at position 8 because the failed read did not move it.
    EXPECT_EQ(1, VxPackagesRead(buf, 2, 1, pPack));
    EXPECT_EQ("89", std::string(buf, 2));
    // The disk handle reads all 10 bytes but counts only 2 whole 4-byte elements. Its position
    // reaches the end, so the next read returns 0.
    EXPECT_EQ(2, VxPackagesRead(buf, 4, 3, pDisk));  // disk: ten bytes, two whole elements
    EXPECT_EQ(0, VxPackagesRead(buf, 1, 4, pDisk));  // then end of file
    EXPECT_EQ(0, VxPackagesRead(buf, 0, 4, pPack));  // zero-size elements read nothing

    EXPECT_EQ((unsigned)VXR_OK, VxPackagesClose(pPack));
    EXPECT_EQ((unsigned)VXR_OK, VxPackagesClose(pDisk));
    // For a null handle, Close returns 1 and Size and Read return -1.
    EXPECT_EQ(1u, VxPackagesClose(nullptr));
    EXPECT_EQ(-1, VxPackagesSize(nullptr));
    EXPECT_EQ(-1, VxPackagesRead(buf, 1, 1, nullptr));
}

TEST_F(PackageOverlay, WholeFileEdgeCases) {
    m_tree.Loose("patch/script/empty.lua", "");
    std::vector<char> bytes = {'k'};
    // An empty file makes Read return false and leave the vector as it was, while Open and the
    // whole-file read return an empty string.
    EXPECT_FALSE(CVxFilePack::Read("script/empty.lua", bytes, 1));  // empty counts as unreadable
    EXPECT_EQ(std::vector<char>{'k'}, bytes);
    EXPECT_EQ("", CVxFilePack::Open("script/empty.lua"));
    EXPECT_EQ("", ReadWhole("script/empty.lua"));  // the whole-file read itself succeeds, empty
    EXPECT_FALSE(CVxFilePack::Read("script/none.lua", bytes, 0));
    // pBuffer and uSize start as sentinels; pBuffer points at the vector object and is never used.
    // They show that a failed VxPackagesReadFile leaves both outputs unchanged.
    unsigned char* pBuffer = reinterpret_cast<unsigned char*>(&bytes);
    unsigned uSize = 77;
    EXPECT_EQ((unsigned)VXR_NOT_FOUND, VxPackagesReadFile("script/none.lua", &pBuffer, &uSize));
    EXPECT_EQ(77u, uSize);  // outputs untouched on failure
    EXPECT_EQ(0, VxPackagesFreeBuffer(nullptr));
}

TEST_F(PackageOverlay, MountingAndUnmounting) {
    // "script.pak" listed twice is mounted once; "noext" has no dot and is not mounted.
    EXPECT_EQ((unsigned)VXR_BAD_PATH, VxPackagesAdd("noext"));
    EXPECT_EQ((unsigned)VXR_BAD_PATH, VxPackagesAdd("../res/script.pak"));
    EXPECT_EQ((unsigned)VXR_OPEN_FAILED, VxPackagesAdd("absent.pak"));
    EXPECT_EQ((unsigned)VXR_OK, VxPackagesAdd("script.other"));  // same key as script.pak: nothing new
    EXPECT_EQ((unsigned)VXR_OK, VxPackagesRemove("never.pak"));
    EXPECT_EQ("pak main", ReadWhole("script/main.lua"));

    CVxFileHandle* pHandle = nullptr;
    ASSERT_EQ((unsigned)VXR_OK, VxPackagesOpen("db/items.sql", &pHandle));
    // The test never closes this handle; removing the slot destroys it, so it must not be used
    // after this line.
    EXPECT_EQ((unsigned)VXR_OK, VxPackagesRemove("db.dat"));  // destroys the handle with its slot
    EXPECT_EQ(0, VxPackagesExists("db/items.sql", VX_WHERE_ALL));
    // With no "db" slot left, the path goes to the first slot, script's, where it is absent.
    EXPECT_EQ("<VXR_NOT_FOUND>", ReadWhole("db/items.sql"));  // falls back to script's slot
    EXPECT_EQ("pak main", ReadWhole("script/main.lua"));
    m_tree.Unmount();
}

// Without "ini/data.ini" nothing is mounted, even though the package file exists.
TEST(PackageList, MissingListMeansNoPackages) {
    ResourceTree tree;
    tree.Package("script.pak", {{"script/main.lua", "x"}});
    ASSERT_EQ((unsigned)VXR_OK, tree.Mount());
    EXPECT_EQ(0, VxPackagesExists("script/main.lua", VX_WHERE_ALL));
    EXPECT_EQ("<VXR_NOT_FOUND>", ReadWhole("script/main.lua"));
    CVxFileHandle* pHandle = reinterpret_cast<CVxFileHandle*>(&tree);
    // Unlike a refused path, a not-found open sets the output to null.
    EXPECT_EQ((unsigned)VXR_NOT_FOUND, VxPackagesOpen("script/main.lua", &pHandle));
    EXPECT_EQ(nullptr, pHandle);
}

// One file is not a package, and the other declares 5 records in an index with no bytes. Both fail
// to mount with a "[name] not mounted" line, and the package after them in the list still mounts.
TEST(PackageList, DamagedPackagesAreSkippedWithALogLine) {
    ResourceTree tree;
    tree.Loose("res/broken.pak", "not a package");
    tree.Loose("res/short.pak", rztest::RawPackage(5, 12, "", {}));
    tree.Package("script.pak", {{"script/main.lua", "ok"}});
    tree.List("broken.pak short.pak script.pak");
    rztest::LogCapture log;
    ASSERT_EQ((unsigned)VXR_OK, tree.Mount());
    EXPECT_EQ("ok", ReadWhole("script/main.lua"));
    std::string strAll;
    for (const std::string& m : log.Messages()) strAll += m + "\n";
    EXPECT_NE(std::string::npos, strAll.find("[broken.pak] not mounted")) << strAll;
    EXPECT_NE(std::string::npos, strAll.find("[short.pak] not mounted")) << strAll;
}

// With the framework up but no tree mounted, lookups find nothing and removing null succeeds as a
// no-op.
TEST(PackageList, WithoutManagerEveryCallFails) {
    rztest::EnsureFramework();
    EXPECT_EQ(0, VxPackagesExists("script/main.lua", VX_WHERE_ALL));
    EXPECT_EQ("<VXR_NOT_FOUND>", ReadWhole("script/main.lua"));
    EXPECT_EQ((unsigned)VXR_OK, VxPackagesRemove(nullptr));
}

// Mounting again while a handle is still open replaces the first mount, and the new contents "two"
// are served.
TEST(PackageList, SecondInitRemountsInsteadOfLeaking) {
    ResourceTree tree;
    tree.Package("script.pak", {{"script/main.lua", "one"}});
    tree.List("script.pak");
    ASSERT_EQ((unsigned)VXR_OK, tree.Mount());
    CVxFileHandle* pHandle = nullptr;
    ASSERT_EQ((unsigned)VXR_OK, VxPackagesOpen("script/main.lua", &pHandle));  // released with the remount
    tree.Package("script.pak", {{"script/main.lua", "two"}});
    ASSERT_EQ((unsigned)VXR_OK, tree.Mount());
    EXPECT_EQ("two", ReadWhole("script/main.lua"));
}

TEST_F(PackageOverlay, DiskChangesAfterAReadAreSeenAtTheNextRead) {
    namespace fs = std::filesystem;
    const std::string strPatch = m_tree.PatchPath(), strRes = m_tree.ResPath();
    const std::string strOutside = m_tree.Dir().path() + "/outside/";
    fs::create_directories(strOutside);
    // This first read comes before any change, so every step below alters the disk after its
    // directories have already been looked at.
    EXPECT_EQ("pak main", ReadWhole("script/main.lua"));  // the directories are listed now
    struct Step {
        std::function<void()> change;
        const char* path;
        const char* expect;
    } steps[] = {
        {[&] { m_tree.Loose("patch/script/main.lua", "patch main"); }, "script/main.lua", "patch main"},
        {[&] { m_tree.Loose("res/script/deep/new/x.lua", "res x"); }, "script/deep/new/x.lua", "res x"},
        {[&] { fs::rename(strRes + "script/deep", strPatch + "script/deep"); }, "script/deep/new/x.lua", "res x"},
        {[&] { fs::remove(strPatch + "script/main.lua"); }, "script/main.lua", "pak main"},
        {[&] { fs::create_directory_symlink(strOutside, strPatch + "script/linked"); }, "script/linked/y.lua",
         "<VXR_NOT_FOUND>"},
        {[&] { m_tree.Loose("outside/y.lua", "through link"); }, "script/linked/y.lua", "through link"},
        {[&] { fs::remove_all(strPatch + "script"); }, "script/deep/new/x.lua", "<VXR_NOT_FOUND>"},
        {[&] { m_tree.Loose("patch/script/./main.lua", "dot"); }, "script/./main.lua", "dot"},
    };
    // A new patch file wins, and directories created later under res are found. Moving them into
    // patch keeps the same bytes, and deleting the patch file uncovers the package. A symlink to
    // an empty directory finds nothing until a file appears behind it. Removing patch/script takes
    // the moved directory with it, and a "." segment is kept and served.
    for (const Step& s : steps) {
        s.change();
        EXPECT_EQ(s.expect, ReadWhole(s.path)) << s.path;
        EXPECT_EQ(s.expect, ReadByHandle(s.path)) << s.path;
    }
}
