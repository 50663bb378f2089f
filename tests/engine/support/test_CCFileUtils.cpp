// File utilities: plain-disk reads, the framework hook, the search order and
// the create-from-file constructors of strings, arrays and dictionaries.
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include <zip.h>
#include "TempDir.h"
#include "base/CCArray.h"
#include "base/CCDictionary.h"
#include "base/CCString.h"
#include "base/ObjectProbe.h"
#include "platform/CCFileUtilsLinux.h"

using namespace e2d;

namespace {

// Records existence questions and the property-list files asked for.
class RecordingFileUtils : public CCFileUtilsLinux {
public:
    // Purges the current shared file utilities, then creates and initialises this one. Stored in
    // s_sharedFileUtils, it becomes what sharedFileUtils() returns; the fixture's teardown purges
    // it again.
    static RecordingFileUtils* install() {
        CCFileUtils::purgeFileUtils();
        RecordingFileUtils* p = new RecordingFileUtils();
        p->init();
        s_sharedFileUtils = p;
        return p;
    }
    // Records each path asked about and answers only from m_existing, so the search order shows up
    // as the sequence of questions and the disk is never touched.
    bool isFileExist(const std::string& path) override {
        m_asked.push_back(path);
        return m_existing.count(path) > 0;
    }
    // The base lookup: directory + name when isFileExist says so.
    std::string getFullPathForDirectoryAndFilename(const std::string& dir, const std::string& file) override {
        return CCFileUtils::getFullPathForDirectoryAndFilename(dir, file);
    }
    // Records the name and returns a new empty array with a reference count of 1; no file is read.
    CCArray* createCCArrayWithContentsOfFile(const std::string& file) override {
        m_plists.push_back(file);
        return new CCArray();
    }
    CCDictionary* createCCDictionaryWithContentsOfFile(const std::string& file) override {
        m_plists.push_back(file);
        // The name "missing" yields null, so the create wrapper's null result can be checked.
        return file == "missing" ? nullptr : new CCDictionary();
    }

    std::vector<std::string> m_asked;
    std::set<std::string> m_existing;
    std::vector<std::string> m_plists;
};

// Answers every question itself.
class FakeDelegate : public CCFileUtilsDelegate {
public:
    // Records the name and returns a fixed path, so the test sees the delegate was asked and what
    // it was given.
    const char* fullPathForFilename(const char* name) override {
        m_name = name;
        return "from-delegate";
    }
    bool isFileExist(const char*) override { return true; }
    // Returns three bytes, 'x', 0, 'y', allocated with new[]. A string read through this stops at
    // the zero byte, giving "x".
    unsigned char* getFileData(const char* name, const char* mode, unsigned long* size) override {
        m_name = name;
        m_mode = mode;
        *size = 3;
        unsigned char* p = new unsigned char[3]{'x', 0, 'y'};
        return p;
    }
    std::string m_name;
    std::string m_mode;
};

// Purging the shared file utilities after each test keeps an installed recorder or delegate from
// reaching the next test.
class FileUtilsTest : public e2dtest::PoolTest {
protected:
    void TearDown() override {
        CCFileUtils::purgeFileUtils();
        PoolTest::TearDown();
    }
};

// getFileData returns a new[] buffer holding the exact size, embedded zero byte included. A
// missing file and a directory both give null and size 0; size is set to 99 first to show it gets
// overwritten.
TEST_F(FileUtilsTest, ReadsPlainFilesAndStrings) {
    rztest::TempDir dir;
    const std::string path = dir.write("a.txt", std::string("ab\0cd", 5));
    unsigned long size = 99;
    unsigned char* data = CCFileUtils::sharedFileUtils()->getFileData(path.c_str(), "rb", &size);
    ASSERT_NE(nullptr, data);
    EXPECT_EQ(5u, size);
    EXPECT_EQ(0, std::memcmp(data, "ab\0cd", 5));
    delete[] data;

    size = 99;
    EXPECT_EQ(nullptr, CCFileUtils::sharedFileUtils()->getFileData((dir / "none").c_str(), "rb", &size));
    EXPECT_EQ(0u, size);
    size = 99;  // a directory opens but holds no data to read
    EXPECT_EQ(nullptr, CCFileUtils::sharedFileUtils()->getFileData(dir.path().c_str(), "rb", &size));
    EXPECT_EQ(0u, size);

    // CCString stops at the zero byte, giving "ab". An empty file gives an empty string, while a
    // missing file gives null.
    EXPECT_EQ("ab", CCString::createWithContentsOfFile(path.c_str())->m_sString);
    EXPECT_EQ("", CCString::createWithContentsOfFile(dir.write("empty", "").c_str())->m_sString);
    EXPECT_EQ(nullptr, CCString::createWithContentsOfFile((dir / "none").c_str()));
    EXPECT_TRUE(CCFileUtils::sharedFileUtils()->isFileExist(path));
    // isFileExist is false for a directory.
    EXPECT_FALSE(CCFileUtils::sharedFileUtils()->isFileExist(dir.path()));
}

// Once a delegate is set, path lookups and file reads go to it first. Even an absolute name is
// passed to it unchanged, and reads use mode "rb".
TEST_F(FileUtilsTest, DelegateAnswersFirst) {
    FakeDelegate delegate;
    CCFileUtils* fu = CCFileUtils::sharedFileUtils();
    fu->setDelegate(&delegate);
    EXPECT_EQ("from-delegate", fu->fullPathForFilename("/abs/x.png"));
    EXPECT_EQ("/abs/x.png", delegate.m_name);
    EXPECT_EQ("x", CCString::createWithContentsOfFile("img/x.png")->m_sString);
    EXPECT_EQ("img/x.png", delegate.m_name);
    EXPECT_EQ("rb", delegate.m_mode);
}

TEST_F(FileUtilsTest, SearchOrderAndCache) {
    RecordingFileUtils* fu = RecordingFileUtils::install();
    // Each list gets a trailing slash on its entries and a final "" for the plain location.
    fu->setSearchPaths({"a"});
    fu->setSearchResolutionsOrder({"hd"});
    EXPECT_EQ(std::vector<std::string>({"a/", ""}), fu->getSearchPaths());
    EXPECT_EQ(std::vector<std::string>({"hd/", ""}), fu->getSearchResolutionsOrder());

    // Not found: unchanged and not cached, so the next call searches again.
    EXPECT_EQ("x/y.png", fu->fullPathForFilename("x/y.png"));
    EXPECT_EQ(std::vector<std::string>({"a/x/hd/y.png", "a/x/y.png", "x/hd/y.png", "x/y.png"}), fu->m_asked);
    fu->fullPathForFilename("x/y.png");
    // A failure is not cached, so the second call asks the same 4 paths again: 8 in all.
    EXPECT_EQ(8u, fu->m_asked.size());

    fu->m_existing = {"a/x/y.png", "b/x/hd/y.png"};
    // b/ is not yet a search path, so the answer is a/x/y.png, and that answer is cached.
    EXPECT_EQ("a/x/y.png", fu->fullPathForFilename("x/y.png"));
    fu->addSearchPath("/abs");
    // Replaces the list, so "/abs" from addSearchPath is gone too. The existing "" is not doubled.
    fu->setSearchPaths({"b", ""});  // empties the cache
    EXPECT_EQ(std::vector<std::string>({"b/", ""}), fu->getSearchPaths());
    EXPECT_EQ("b/x/hd/y.png", fu->fullPathForFilename("x/y.png"));
    fu->m_asked.clear();
    // Adding a path leaves the cache alone, so the cached answer comes back without a single
    // question.
    fu->addSearchPath("a");  // the cache keeps its answer
    EXPECT_EQ("b/x/hd/y.png", fu->fullPathForFilename("x/y.png"));
    EXPECT_TRUE(fu->m_asked.empty());
    // Only an explicit purge makes the next call search again.
    fu->purgeCachedEntries();
    fu->fullPathForFilename("x/y.png");
    EXPECT_FALSE(fu->m_asked.empty());
    // An absolute name comes back as given.
    EXPECT_EQ("/abs/p", fu->fullPathForFilename("/abs/p"));
}

// Each entry gets a trailing slash, and "" is appended when absent; empty input becomes just {""}.
// Entries already ending in '/' and an existing "" keep their places, as in {"", "sd/"}.
TEST_F(FileUtilsTest, SearchListNormalisation) {
    RecordingFileUtils* fu = RecordingFileUtils::install();
    struct Case {
        std::vector<std::string> input;
        std::vector<std::string> expected;
    };
    const Case orders[] = {
        {{"hd", ""}, {"hd/", ""}},
        {{"hd"}, {"hd/", ""}},
        {{}, {""}},
        {{"", "sd/"}, {"", "sd/"}},
    };
    for (const Case& c : orders) {
        fu->setSearchResolutionsOrder(c.input);
        EXPECT_EQ(c.expected, fu->getSearchResolutionsOrder());
    }
    const Case paths[] = {
        {{"res"}, {"res/", ""}},
        {{"/tmp/res"}, {"/tmp/res/", ""}},
        {{"", "x/"}, {"", "x/"}},
        {{}, {""}},
    };
    for (const Case& c : paths) {
        fu->setSearchPaths(c.input);
        EXPECT_EQ(c.expected, fu->getSearchPaths());
    }
    fu->setSearchPaths({"res"});
    // Removing a path that is not listed changes nothing. Removing "res" removes the stored
    // "res/", which leaves only "".
    fu->removeSearchPath("other");
    EXPECT_EQ(2u, fu->getSearchPaths().size());
    fu->removeSearchPath("res");
    EXPECT_EQ(std::vector<std::string>({""}), fu->getSearchPaths());
}

// The lookup dictionary renames files, but an empty replacement leaves the name as it was.
TEST_F(FileUtilsTest, LookupDictionaryAndRelativeFiles) {
    RecordingFileUtils* fu = RecordingFileUtils::install();
    CCDictionary* lookup = CCDictionary::create();
    lookup->setObject(CCString::create("new.png"), "old.png");
    lookup->setObject(CCString::create(""), "blank.png");
    fu->setFilenameLookupDictionary(lookup);
    EXPECT_EQ("new.png", fu->getNewFilename("old.png"));
    EXPECT_EQ("blank.png", fu->getNewFilename("blank.png"));
    // The renamed file is placed in the directory part of the second argument, trailing slash
    // included. When that argument has no directory, the name comes back alone.
    EXPECT_STREQ("dir/sub/new.png", fu->fullPathFromRelativeFile("old.png", "dir/sub/file.plist"));
    EXPECT_STREQ("x.png", fu->fullPathFromRelativeFile("x.png", "file.plist"));
    fu->setFilenameLookupDictionary(nullptr);
    EXPECT_EQ("old.png", fu->getNewFilename("old.png"));
}

// All four constructors go through the file utilities' virtual readers, in call order. The
// ThreadSafe forms hand over their reference, while the plain forms are autoreleased.
TEST_F(FileUtilsTest, ContainersFromFilesGoThroughTheFileUtilities) {
    RecordingFileUtils* fu = RecordingFileUtils::install();
    CCArray* owned = CCArray::createWithContentsOfFileThreadSafe("list.plist");
    CCArray* pooled = CCArray::createWithContentsOfFile("list2.plist");
    CCDictionary* dict = CCDictionary::createWithContentsOfFile("dict.plist");
    CCDictionary* ownedDict = CCDictionary::createWithContentsOfFileThreadSafe("dict2.plist");
    EXPECT_EQ(nullptr, CCDictionary::createWithContentsOfFile("missing"));
    EXPECT_EQ(std::vector<std::string>({"list.plist", "list2.plist", "dict.plist", "dict2.plist", "missing"}),
              fu->m_plists);
    pooled->retain();
    dict->retain();
    drain();
    // The pooled ones lost the pool's reference, the owned ones did not.
    EXPECT_EQ(1u, pooled->retainCount());
    EXPECT_EQ(1u, dict->retainCount());
    EXPECT_EQ(1u, owned->retainCount());
    EXPECT_EQ(1u, ownedDict->retainCount());
    for (CCObject* o : std::initializer_list<CCObject*>{owned, pooled, dict, ownedDict}) o->release();
}

// Writes a zip archive with the given members, deflated or (method 0) stored.
std::string writeZip(const rztest::TempDir& dir, const std::string& name,
                     const std::vector<std::pair<std::string, std::string>>& members, int method = Z_DEFLATED) {
    const std::string path = dir / name;
    zipFile zf = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
    for (const auto& m : members) {
        zip_fileinfo info = {};
        // Method 0 stores with level 0; any other method compresses at level 6.
        zipOpenNewFileInZip(zf, m.first.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, method, method == 0 ? 0 : 6);
        zipWriteInFileInZip(zf, m.second.data(), static_cast<unsigned>(m.second.size()));
        zipCloseFileInZip(zf);
    }
    zipClose(zf, nullptr);
    return path;
}

// A 5000-byte deflated member reads back whole. An empty member gives a non-null buffer of size 0,
// which is still freed with delete[].
TEST_F(FileUtilsTest, ZipMembers) {
    rztest::TempDir dir;
    const std::string body(5000, 'q');
    const std::string zip = writeZip(dir, "a.zip", {{"dir/A.txt", body}, {"empty", ""}});
    CCFileUtils* fu = CCFileUtils::sharedFileUtils();
    unsigned long size = 0;
    unsigned char* data = fu->getFileDataFromZip(zip.c_str(), "dir/A.txt", &size);
    ASSERT_NE(nullptr, data);
    EXPECT_EQ(body, std::string(reinterpret_cast<char*>(data), size));
    delete[] data;
    data = fu->getFileDataFromZip(zip.c_str(), "empty", &size);
    EXPECT_NE(nullptr, data);
    EXPECT_EQ(0u, size);
    delete[] data;

    // Archive bytes with the member's data damaged, and cut short.
    std::string bytes = rztest::TempDir::read(zip);
    std::string damaged = bytes;
    // Reads a little-endian 16-bit value from the intact archive bytes.
    auto le16 = [&](size_t at) {
        return static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8;
    };
    // The first local header is 30 fixed bytes, followed by the name, whose length is at offset
    // 26, and the extra field, whose length is at 28. The member's data starts after these. The
    // compressed size is read from offset 18.
    const size_t dataStart = 30 + le16(26) + le16(28);
    const size_t compressed = le16(18);
    ASSERT_GT(compressed, 2u);
    // Flipping bits in the middle of the compressed data makes the member unreadable or its check
    // fail.
    damaged[dataStart + compressed / 2] = static_cast<char>(damaged[dataStart + compressed / 2] ^ 0x55);
    const std::string bad = dir.write("bad.zip", damaged);
    // Keeping only the first half drops the end of the archive, where the central directory sits.
    const std::string cut = dir.write("cut.zip", bytes.substr(0, bytes.size() / 2));
    const std::string none = dir / "none.zip";
    // A stored member reads back whole, but its checksum no longer matches.
    const std::string goodStored = writeZip(dir, "s.zip", {{"s", "stored text"}}, 0);
    data = fu->getFileDataFromZip(goodStored.c_str(), "s", &size);
    ASSERT_NE(nullptr, data);
    EXPECT_EQ("stored text", std::string(reinterpret_cast<char*>(data), size));
    delete[] data;
    std::string stored = rztest::TempDir::read(goodStored);
    // With a one-byte name, the stored data begins at 30 + 1 = 31. The assert confirms that layout
    // before the archive is altered.
    ASSERT_EQ(std::string("stored text"), stored.substr(31, 11));
    // One data byte changes while the length stays the same, so only the checksum can catch it.
    stored[30 + 1 + 3] = 'X';
    const std::string badCrc = dir.write("crc.zip", stored);
    struct Case {
        const char* zipPath;
        const char* member;
    };
    const Case failures[] = {
        {zip.c_str(), "dir/a.txt"},  // names compare case-sensitively
        {zip.c_str(), "missing"},    {"", "dir/A.txt"},          {nullptr, "dir/A.txt"},     {zip.c_str(), nullptr},
        {none.c_str(), "dir/A.txt"}, {bad.c_str(), "dir/A.txt"}, {cut.c_str(), "dir/A.txt"}, {badCrc.c_str(), "s"},
    };
    // Each failure must give null, and must reset size from 7 to 0.
    for (const Case& c : failures) {
        size = 7;
        EXPECT_EQ(nullptr, fu->getFileDataFromZip(c.zipPath, c.member, &size)) << (c.member ? c.member : "null");
        EXPECT_EQ(0u, size);
    }
}

// These calls are qualified with CCFileUtils:: to reach the base class versions past the platform
// class.
TEST_F(FileUtilsTest, DefaultsWithoutPlatformSupport) {
    CCFileUtils* fu = CCFileUtils::sharedFileUtils();
    EXPECT_EQ(fu->getClassTypeInfo(), fu->getClassTypeInfo());
    // The base class reads and writes no property lists.
    EXPECT_EQ(nullptr, fu->CCFileUtils::createCCArrayWithContentsOfFile("x.plist"));
    EXPECT_EQ(nullptr, fu->CCFileUtils::createCCDictionaryWithContentsOfFile("x.plist"));
    EXPECT_FALSE(fu->CCFileUtils::writeToFile(CCDictionary::create(), "/tmp/never"));
    unsigned long size = 5;
    EXPECT_EQ(nullptr, fu->getFileDataFromZip("", "a", &size));
    EXPECT_EQ(0u, size);
    EXPECT_TRUE(fu->isPopupNotify());
    fu->setPopupNotify(false);
    EXPECT_FALSE(fu->isPopupNotify());
    // Set back to true because the instance is shared.
    fu->setPopupNotify(true);
}

}  // namespace
