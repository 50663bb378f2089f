// Platform file utilities over the host configuration: bundle and absolute
// lookups, the writable path, the search order on disk and the lookup
// dictionary file.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <thread>
#include <vector>

#include "EngineLogCapture.h"
#include "HostFixture.h"
#include "base/CCDictionary.h"
#include "base/CCString.h"
#include "platform/CCFileUtilsLinux.h"

using namespace e2d;

namespace {

// The fixture supplies the bundle: bundleFile writes a file into it, res gives that file's full
// path, and m_dir is the host's base directory.
class FileUtilsLinuxTest : public rztest::HostFixture {};

// Says every file exists; records what it was asked.
class AnsweringDelegate : public CCFileUtilsDelegate {
public:
    // Returns the name unchanged and reports every file as present. getFileData gives zero size
    // and no data.
    const char* fullPathForFilename(const char* name) override { return name; }
    bool isFileExist(const char* path) override {
        m_asked = path;
        return true;
    }
    unsigned char* getFileData(const char*, const char*, unsigned long* size) override {
        *size = 0;
        return nullptr;
    }
    std::string m_asked;
};

TEST_F(FileUtilsLinuxTest, ExistenceAndDirectoryLookups) {
    CCFileUtils* fu = CCFileUtils::sharedFileUtils();
    bundleFile("top.png", "t");
    bundleFile("x/hd/y.png", "y");
    const std::string abs = m_dir.write("elsewhere/z.txt", "z");
    // The writable path is Documents/ under the fixture directory, with a trailing slash.
    EXPECT_EQ(m_dir / "Documents/", fu->getWritablePath());

    struct Case {
        std::string path;
        bool exists;
    };
    // Relative names resolve against the bundle and absolute paths are checked as they are. A
    // directory counts as absent. Any ".." component is refused, even one like "x/../top.png" that
    // would stay inside the bundle.
    const Case exists[] = {
        {"top.png", true},
        {"x/hd/y.png", true},
        {"x/y.png", false},
        {"", false},
        {abs, true},
        {m_dir / "elsewhere", false},  // a directory is not a file
        {"../res/top.png", false},     // never outside the bundle
        {"x/../top.png", false},
    };
    for (const Case& c : exists) {
        EXPECT_EQ(c.exists, fu->isFileExist(c.path)) << c.path;
    }

    struct Lookup {
        std::string dir, file, expected;
    };
    // A hit returns the full path and a miss returns an empty string. No resolution directories
    // are tried, so "x/" + "y.png" does not find x/hd/y.png.
    const Lookup lookups[] = {
        {"", "top.png", res("top.png")},  // empty directory: the bundle's top level
        {"x/hd/", "y.png", res("x/hd/y.png")}, {"x/", "y.png", ""},
        {m_dir / "elsewhere/", "z.txt", abs},  {m_dir / "elsewhere/", "none.txt", ""},
    };
    for (const Lookup& l : lookups) {
        EXPECT_EQ(l.expected, fu->getFullPathForDirectoryAndFilename(l.dir, l.file)) << l.dir << l.file;
    }

    AnsweringDelegate delegate;
    fu->setDelegate(&delegate);
    // The empty name is refused before the delegate is asked. A non-empty name missing on disk is
    // passed to the delegate's isFileExist.
    EXPECT_FALSE(fu->isFileExist(""));  // even with a delegate
    EXPECT_TRUE(fu->isFileExist("packed/only.png"));
    EXPECT_EQ("packed/only.png", delegate.m_asked);
    // The directory lookup does not consult the delegate.
    EXPECT_EQ("", fu->getFullPathForDirectoryAndFilename("packed/", "only.png"));
}

TEST_F(FileUtilsLinuxTest, ClimbingPathIsLogged) {
    rztest::StdoutCapture capture;
    // The refusal prints a console line naming the path.
    EXPECT_FALSE(CCFileUtils::sharedFileUtils()->isFileExist("../secret"));
    EXPECT_NE(std::string::npos, capture.Take().find("[../secret] refused"));
}

// A search path ranks above a resolution directory: within a/, hd/ is tried before the plain
// directory, and only then does the bundle root get its turn. Each case uses a fresh bundle and a
// purged instance, so no earlier lookup is cached.
TEST_F(FileUtilsLinuxTest, SearchOrderOnDisk) {
    // Search paths a/ and the bundle root, resolution orders hd/ and none.
    struct Case {
        std::vector<std::string> files;
        std::string expected;
    };
    const Case cases[] = {
        {{"a/x/hd/y.png", "a/x/y.png", "x/hd/y.png", "x/y.png"}, "a/x/hd/y.png"},
        {{"a/x/y.png", "x/hd/y.png", "x/y.png"}, "a/x/y.png"},
        {{"x/hd/y.png", "x/y.png"}, "x/hd/y.png"},
        {{"x/y.png"}, "x/y.png"},
        {{}, ""},
    };
    for (const Case& c : cases) {
        rztest::TempDir bundle;
        CCHostConfig config = CCHost::config();
        config.strResourceDir = bundle.path();
        CCHost::setConfig(config);
        for (const std::string& f : c.files) {
            bundle.write(f, "p");
        }
        CCFileUtils::purgeFileUtils();
        CCFileUtils* fu = CCFileUtils::sharedFileUtils();
        fu->setSearchPaths({"a"});
        fu->setSearchResolutionsOrder({"hd"});
        // When nothing is found, the name comes back unchanged and relative.
        const std::string expected = c.expected.empty() ? "x/y.png" : bundle / c.expected;
        EXPECT_EQ(expected, fu->fullPathForFilename("x/y.png")) << c.expected;
    }
}

// addSearchPath, removeSearchPath and addSearchResolutionsOrder keep the cached old/x.png even
// though that file is gone. Every set* call and purgeCachedEntries empty the cache, including
// setSearchPaths with the same list.
TEST_F(FileUtilsLinuxTest, FullPathCacheKeepsOrDropsItsAnswer) {
    // x.png is found in old/; after the bundle moves it to new/, only a call
    // that empties the cache finds the new place.
    struct Case {
        const char* what;
        std::function<void(CCFileUtils*)> change;
        bool emptiesCache;
    };
    const Case cases[] = {
        {"addSearchPath", [](CCFileUtils* fu) { fu->addSearchPath("other"); }, false},
        {"removeSearchPath", [](CCFileUtils* fu) { fu->removeSearchPath("other"); }, false},
        {"addSearchResolutionsOrder", [](CCFileUtils* fu) { fu->addSearchResolutionsOrder("hd/"); }, false},
        {"purgeCachedEntries", [](CCFileUtils* fu) { fu->purgeCachedEntries(); }, true},
        {"setSearchPaths",
         [](CCFileUtils* fu) {
             fu->setSearchPaths({"old", "new"});
         },
         true},
        {"setSearchResolutionsOrder", [](CCFileUtils* fu) { fu->setSearchResolutionsOrder({""}); }, true},
        {"setFilenameLookupDictionary", [](CCFileUtils* fu) { fu->setFilenameLookupDictionary(nullptr); }, true},
    };
    for (const Case& c : cases) {
        // Each case rebuilds old/ and new/ and purges the instance, so it starts with an empty
        // cache and x.png only in old/.
        std::filesystem::remove_all(res("old"));
        std::filesystem::remove_all(res("new"));
        bundleFile("old/x.png", "o");
        CCFileUtils::purgeFileUtils();
        CCFileUtils* fu = CCFileUtils::sharedFileUtils();
        fu->setSearchPaths({"old", "new"});
        ASSERT_EQ(res("old/x.png"), fu->fullPathForFilename("x.png"));
        std::filesystem::remove(res("old/x.png"));
        bundleFile("new/x.png", "n");
        c.change(fu);
        EXPECT_EQ(res(c.emptiesCache ? "new/x.png" : "old/x.png"), fu->fullPathForFilename("x.png")) << c.what;
    }
}

// The name is joined to the directory part of the relative file, everything up to its last '/'. It
// is renamed through the lookup dictionary first. A relative file with no '/' leaves the name
// alone.
TEST_F(FileUtilsLinuxTest, FullPathFromRelativeFile) {
    CCFileUtils* fu = CCFileUtils::sharedFileUtils();
    CCDictionary* lookup = CCDictionary::create();
    lookup->setObject(CCString::create("renamed.png"), "old.png");
    fu->setFilenameLookupDictionary(lookup);
    struct Case {
        const char* name;
        const char* relative;
        const char* expected;
    };
    const Case cases[] = {
        {"a.png", "sheets/ui.plist", "sheets/a.png"},
        {"old.png", "sheets/ui.plist", "sheets/renamed.png"},  // through the lookup dictionary
        {"a.png", "ui.plist", "a.png"},
        {"sub/a.png", "/abs/dir/ui.plist", "/abs/dir/sub/a.png"},
        {"a.png", "dir/", "dir/a.png"},
        {"a.png", "", "a.png"},
    };
    for (const Case& c : cases) {
        // No search and no existence test: none of these files exists.
        EXPECT_STREQ(c.expected, fu->fullPathFromRelativeFile(c.name, c.relative)) << c.name << " " << c.relative;
    }
}

// The filenames mapping is applied only when metadata holds version 1, as an integer or as a
// string. Version 2, a metadata dictionary without a version, and no metadata at all each leave it
// unapplied.
TEST_F(FileUtilsLinuxTest, LookupDictionaryFile) {
    const char* kBody =
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
        "%s"
        "<key>filenames</key><dict><key>old.png</key><string>new.png</string></dict>"
        "</dict></plist>";
    struct Case {
        const char* metadata;
        bool applied;
    };
    const Case cases[] = {
        {"<key>metadata</key><dict><key>version</key><integer>1</integer></dict>", true},
        {"<key>metadata</key><dict><key>version</key><string>1</string></dict>", true},
        {"<key>metadata</key><dict><key>version</key><integer>2</integer></dict>", false},
        {"<key>metadata</key><dict></dict>", false},
        {"", false},
    };
    for (const Case& c : cases) {
        char szBody[1024];
        std::snprintf(szBody, sizeof(szBody), kBody, c.metadata);
        bundleFile("lookup.plist", szBody);
        // Purging before each load keeps the previous case's dictionary from showing through.
        CCFileUtils::purgeFileUtils();
        CCFileUtils* fu = CCFileUtils::sharedFileUtils();
        fu->loadFilenameLookupDictionaryFromFile("lookup.plist");
        EXPECT_EQ(c.applied ? "new.png" : "old.png", fu->getNewFilename("old.png")) << c.metadata;
    }
    // A file without "filenames" clears the dictionary; a missing file keeps it.
    CCFileUtils* fu = CCFileUtils::sharedFileUtils();
    bundleFile("nonames.plist",
               "<plist><dict><key>metadata</key><dict><key>version</key><integer>1</integer></dict></dict></plist>");
    fu->loadFilenameLookupDictionaryFromFile("nonames.plist");
    EXPECT_EQ("old.png", fu->getNewFilename("old.png"));
    char szGood[1024];
    std::snprintf(szGood, sizeof(szGood), kBody, cases[0].metadata);
    bundleFile("good.plist", szGood);
    fu->loadFilenameLookupDictionaryFromFile("good.plist");
    // Loading a missing file leaves good.plist's mapping in place.
    fu->loadFilenameLookupDictionaryFromFile("missing.plist");
    EXPECT_EQ("new.png", fu->getNewFilename("old.png"));
}

}  // namespace

namespace {

// The texture loader thread reads files by name while the main thread changes
// the search paths and fills the full-path cache: a name that was not found
// (it comes back unchanged, relative) is searched again on the loader thread.
TEST_F(FileUtilsLinuxTest, ReadsFromAnotherThreadWhileTheSearchListsChange) {
    // Each directory holds its own f.png, so which one is found depends on the search list in
    // force at that moment.
    for (int i = 0; i < 8; ++i) {
        bundleFile("a-rather-long-directory-name-" + std::to_string(i) + "/f.png", "x");
    }
    CCFileUtils* pUtils = CCFileUtils::sharedFileUtils();
    std::atomic<bool> bStop{false};
    std::atomic<int> nReads{0};
    // The reader reads one missing name and f.png in a loop and counts its rounds. Each buffer
    // getFileData returns is freed with delete[].
    std::thread oReader([&] {
        while (!bStop.load()) {
            unsigned long nSize = 0;
            delete[] pUtils->getFileData("not-there-with-a-long-enough-name.png", "rb", &nSize);
            delete[] pUtils->getFileData("f.png", "rb", &nSize);
            nReads.fetch_add(1);
        }
    });
    // Runs at least 3000 rounds and keeps going until the reader has made 200 reads, so the two
    // threads overlap. Each round sets a list of 1 to 8 paths, caches one found name and one
    // unfound name, and purges the cache every seventh round.
    for (int n = 0; n < 3000 || nReads.load() < 200; ++n) {
        std::vector<std::string> vecPaths;
        for (int i = 0; i < 1 + n % 8; ++i) vecPaths.push_back("a-rather-long-directory-name-" + std::to_string(i));
        pUtils->setSearchPaths(vecPaths);
        pUtils->fullPathForFilename("f.png");
        pUtils->fullPathForFilename(("f.png-" + std::to_string(n)).c_str());
        if (n % 7 == 0) pUtils->purgeCachedEntries();
    }
    // The stop flag is set and the reader joined before the count is checked.
    bStop.store(true);
    oReader.join();
    EXPECT_GE(nReads.load(), 200);
}

}  // namespace
