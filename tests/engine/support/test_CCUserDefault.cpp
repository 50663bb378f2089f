// User defaults: the typed store survives a restart and a crash during a
// write, conversions between kinds, and the key-by-key move out of a legacy
// "UserDefault.xml" in the Caches directory. Own executable: the legacy path
// is computed once per process.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "EngineLogCapture.h"
#include "TempDir.h"
#include "director/CCDirector.h"
#include "platform/CCDefaultsStore.h"
#include "platform/CCHostConfig.h"
#include "support/CCUserDefault.h"

using namespace e2d;

namespace {

rztest::TempDir& root() {
    static rztest::TempDir s_dir;
    return s_dir;
}

class UserDefaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::remove_all(root() / "Documents");
        std::filesystem::remove_all(root() / "Caches");
        std::filesystem::create_directories(root() / "Documents");
        std::filesystem::create_directories(root() / "Caches");
        CCHostConfig config;
        config.strDocumentsDir = root() / "Documents";
        config.strCachesDir = root() / "Caches";
        CCHost::setConfig(config);
        CCDefaultsStore::reset();
        CCUserDefault::purgeSharedUserDefault();
    }
    void TearDown() override {
        CCUserDefault::purgeSharedUserDefault();
        CCDefaultsStore::reset();
        CCHost::resetConfig();
    }
    // A fresh process's view: what is on disk only.
    static void restart() {
        CCUserDefault::purgeSharedUserDefault();
        CCDefaultsStore::reset();
    }
    static std::string legacy() { return root() / "Caches/UserDefault.xml"; }
    static bool legacyHas(const char* key) {
        return rztest::TempDir::read(legacy()).find(std::string("<") + key) != std::string::npos;
    }
};

TEST_F(UserDefaultTest, StoreSurvivesARestartWithItsKinds) {
    CCUserDefault* ud = CCUserDefault::sharedUserDefault();
    EXPECT_EQ(root() / "Caches/UserDefault.xml", CCUserDefault::getXMLFilePath());
    ud->setBoolForKey("b", true);
    ud->setIntegerForKey("i", -7);
    ud->setFloatForKey("f", 0.1f);
    ud->setDoubleForKey("d", 0.1);
    ud->setStringForKey("s", "42abc <&>");
    ud->setStringForKey("yes", "YES");
    ud->flush();
    restart();
    ud = CCUserDefault::sharedUserDefault();
    EXPECT_TRUE(ud->getBoolForKey("b"));
    EXPECT_EQ(-7, ud->getIntegerForKey("i"));
    EXPECT_EQ(0.1f, ud->getFloatForKey("f"));
    EXPECT_EQ(0.1, ud->getDoubleForKey("d"));
    EXPECT_EQ("42abc <&>", ud->getStringForKey("s"));
    // Conversions between kinds, as the platform store makes them.
    EXPECT_EQ(42, ud->getIntegerForKey("s"));
    EXPECT_EQ("-7", ud->getStringForKey("i"));
    EXPECT_EQ("1", ud->getStringForKey("b"));
    EXPECT_TRUE(ud->getBoolForKey("yes"));
    EXPECT_EQ(1, ud->getIntegerForKey("b"));
    // Absent keys give the defaults.
    EXPECT_EQ("", ud->getStringForKey("none"));
    EXPECT_EQ("dflt", ud->getStringForKey("none", "dflt"));
    EXPECT_EQ(5, ud->getIntegerForKey("none", 5));
    EXPECT_FALSE(ud->getBoolForKey("none"));
    EXPECT_EQ(2.5, ud->getDoubleForKey("none", 2.5));
}

TEST_F(UserDefaultTest, UnflushedChangesAndTornWritesLeaveTheLastFlush) {
    CCUserDefault* ud = CCUserDefault::sharedUserDefault();
    ud->setIntegerForKey("n", 1);
    ud->flush();
    const std::string store = CCDefaultsStore::shared().filePath();
    const std::string flushed = rztest::TempDir::read(store);
    ud->setIntegerForKey("n", 2);  // not flushed: lost in a crash
    // A crash in the middle of the next write leaves its temporary file behind.
    root().write("Documents/UserDefaults.plist.tmp-abc123", flushed.substr(0, flushed.size() / 2));
    restart();
    EXPECT_EQ(1, CCUserDefault::sharedUserDefault()->getIntegerForKey("n"));
    // A damaged store file is survived: logged, started empty.
    root().write("Documents/UserDefaults.plist", flushed.substr(0, flushed.size() / 2));
    restart();
    rztest::StdoutCapture capture;
    EXPECT_EQ(3, CCUserDefault::sharedUserDefault()->getIntegerForKey("n", 3));
    EXPECT_NE(std::string::npos, capture.Take().find("unreadable"));
    // A store that cannot be written reports it.
    CCUserDefault::sharedUserDefault()->setIntegerForKey("n", 4);
    std::filesystem::remove_all(root() / "Documents");
    rztest::StdoutCapture failure;
    EXPECT_FALSE(CCDefaultsStore::shared().synchronize());
    EXPECT_NE(std::string::npos, failure.Take().find("cannot write"));
}

TEST_F(UserDefaultTest, TheDirectorsEndSavesWhatWasNotFlushed) {
    CCUserDefault::sharedUserDefault()->setIntegerForKey("n", 7);
    CCDirector::sharedDirector()->purgeDirector();
    restart();
    EXPECT_EQ(7, CCUserDefault::sharedUserDefault()->getIntegerForKey("n"));
}

TEST_F(UserDefaultTest, LegacyKeysMoveToTheStoreOneByOne) {
    root().write("Caches/UserDefault.xml",
                 "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<userDefaultRoot>"
                 "<score>12</score><flag>1</flag><yes>true</yes><name>bob &amp; co</name><f>0.1</f>"
                 "<empty/><keep>9</keep><never>x</never></userDefaultRoot>\n");
    CCUserDefault* ud = CCUserDefault::sharedUserDefault();
    struct Case {
        const char* key;
        std::function<std::string()> read;
        std::string expected;
    };
    const Case cases[] = {
        {"score", [&] { return std::to_string(ud->getIntegerForKey("score")); }, "12"},
        {"flag", [&] { return std::to_string(ud->getBoolForKey("flag", true)); }, "0"},  // only "true" is true
        {"yes", [&] { return std::to_string(ud->getBoolForKey("yes")); }, "1"},
        {"name", [&] { return ud->getStringForKey("name"); }, "bob & co"},
        {"f", [&] { return std::to_string(ud->getFloatForKey("f") == 0.1f); }, "1"},
        {"empty", [&] { return std::to_string(ud->getIntegerForKey("empty", 5)); }, "5"},  // no text: default
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(legacyHas(c.key)) << c.key;
        EXPECT_EQ(c.expected, c.read()) << c.key;
        EXPECT_FALSE(legacyHas(c.key)) << c.key;
        EXPECT_EQ(c.expected, c.read()) << c.key << " from the store";
    }
    // Moved values were flushed to the store file at once.
    restart();
    ud = CCUserDefault::sharedUserDefault();
    EXPECT_EQ(12, ud->getIntegerForKey("score"));
    // A setter drops the legacy key before storing.
    ud->setStringForKey("keep", "new");
    EXPECT_FALSE(legacyHas("keep"));
    EXPECT_EQ("new", ud->getStringForKey("keep"));
    EXPECT_TRUE(legacyHas("never"));
    EXPECT_EQ("x", ud->getStringForKey("never"));
    // The root is empty now: the next lookup deletes the file.
    EXPECT_TRUE(CCUserDefault::isXMLFileExist());
    ud->getIntegerForKey("anything");
    EXPECT_FALSE(CCUserDefault::isXMLFileExist());
}

TEST_F(UserDefaultTest, UnreadableLegacyFileIsLogged) {
    struct Case {
        const char* body;
        const char* line;
    };
    const Case cases[] = {{"", "can not read xml file"}, {"not xml at all", "read root node error"}};
    for (const Case& c : cases) {
        root().write("Caches/UserDefault.xml", c.body);
        rztest::StdoutCapture capture;
        EXPECT_EQ(8, CCUserDefault::sharedUserDefault()->getIntegerForKey("k", 8));
        EXPECT_NE(std::string::npos, capture.Take().find(c.line)) << c.body;
    }
}

}  // namespace
