// The engine delegate: engine file reads served from the packages, the failure line
// through the engine log hook, the sprite map and sprite-sheet texture paths.
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "KFDBSystem.h"
#include "TableDbFixture.h"
#include "engine/CEngineDelegate.h"
#include "platform/CCCommon.h"
#include "support/CCFileUtils.h"

namespace {

// Function-local static that collects every line the log hook receives. SetUp clears it before
// installing the hook, so each test sees only the lines its own body produced.
std::vector<std::string>& HookLines() {
    static std::vector<std::string> s_lines;
    return s_lines;
}

// The hook installed by SetUp. It formats the printf-style arguments into a 1024-byte buffer,
// where vsnprintf truncates longer text, and appends the result to HookLines.
void CaptureHook(const char* fmt, ...) {
    char buf[1024];
    va_list args;
    va_start(args, fmt);
    vsnprintf(buf, sizeof buf, fmt, args);
    va_end(args);
    HookLines().push_back(buf);
}

// A sheet whose metadata names sheet.png. getTexturePath resolves that name beside the plist, so
// "ui/sheet.plist" gives "ui/sheet.png".
const char kSheet[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<plist version=\"1.0\"><dict><key>metadata</key><dict><key>textureFileName</key>"
    "<string>sheet.png</string></dict><key>frames</key><dict/></dict></plist>\n";
// The metadata dictionary is empty, so there is no texture name: getTexturePath returns an empty
// string and logs nothing.
const char kNoTexture[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<plist version=\"1.0\"><dict><key>metadata</key><dict/></dict></plist>\n";

class CEngineDelegateTest : public testing::Test {
protected:
    void SetUp() override {
        m_bundle.Table("SpriteMap", rztest::SpriteMapTable({{"hero.png", "chars.plist"}, {"coin.png", "ui.plist"}}));
        m_bundle.Script("EnvConfig.lua", "-- built-in tables only\n");
        m_bundle.Script("GameConfig.lua", "-- nothing more\n");
        m_bundle.File("ui/sheet.plist", kSheet);
        m_bundle.File("ui/bare.plist", kNoTexture);
        // Three bytes with a zero in the middle, built with an explicit length so the NUL is kept.
        // The read test compares all three bytes to show the data is not cut at the zero.
        m_bundle.File("ui/data.bin", std::string("a\0b", 3));
        // An empty file must fail to load in the same way as a missing one.
        m_bundle.File("ui/empty.bin", "");
        m_bundle.Mount();
        ASSERT_TRUE(IEnvConfig::CreateInstance(m_bundle.ResPath().c_str()));
        ASSERT_TRUE(CEngineDelegate::CreateSingleton());
        // Lines are cleared before the hook is set, so anything logged while the singletons were
        // created is not counted.
        HookLines().clear();
        e2d::CCSetLogHook(CaptureHook);
    }
    void TearDown() override {
        // The hook is removed first, so CaptureHook gets nothing while the singletons are released
        // or during later tests.
        e2d::CCSetLogHook(nullptr);
        CEngineDelegate::ReleaseSingleton();
        IEnvConfig::ReleaseInstance();
    }
    rztest::DbBundle m_bundle;
};

TEST_F(CEngineDelegateTest, EngineReadsComeFromThePackages) {
    e2d::CCFileUtils* pUtils = e2d::CCFileUtils::sharedFileUtils();
    // CreateSingleton routes the engine's shared file utils through the delegate's file-utils
    // object.
    EXPECT_EQ(&CEngineDelegate::FileUtilsDelegate(), pUtils->getDelegate());
    // A relative name comes back as given, and an absolute path passes through unchanged.
    EXPECT_EQ("ui/data.bin", pUtils->fullPathForFilename("ui/data.bin"));
    EXPECT_EQ("/abs/x.png", pUtils->fullPathForFilename("/abs/x.png"));
    // uSize starts at 99, so the checks show that getFileData overwrites it with the real length,
    // 3.
    unsigned long uSize = 99;
    unsigned char* pData = pUtils->getFileData("ui/data.bin", "rb", &uSize);
    ASSERT_NE(nullptr, pData);
    EXPECT_EQ(std::string("a\0b", 3), std::string(reinterpret_cast<char*>(pData), uSize));
    delete[] pData;
    // A successful read sends no line to the hook.
    EXPECT_TRUE(HookLines().empty());
    EXPECT_TRUE(CEngineDelegate::isFileExist("ui/data.bin"));
    EXPECT_FALSE(CEngineDelegate::isFileExist("ui/none.bin"));
}

TEST_F(CEngineDelegateTest, EmptyOrMissingResourcesFailWithTheLogLine) {
    for (const char* name : {"ui/empty.bin", "ui/none.bin"}) {
        HookLines().clear();
        unsigned long uSize = 99;
        EXPECT_EQ(nullptr, e2d::CCFileUtils::sharedFileUtils()->getFileData(name, "rb", &uSize));
        // On failure the size is reset to 0, null is returned, and exactly one "Failed to load
        // file" line naming the file reaches the hook.
        EXPECT_EQ(0u, uSize);
        ASSERT_EQ(1u, HookLines().size());
        EXPECT_EQ(std::string("Failed to load file '") + name + "'.", HookLines()[0]);
    }
}

TEST_F(CEngineDelegateTest, SpriteMapNamesTheSheet) {
    EXPECT_EQ("chars.plist", CEngineDelegate::getSpriteMap("hero.png"));
    EXPECT_EQ("ui.plist", CEngineDelegate::getSpriteMap("coin.png"));
    // A name with no row in SpriteMap gives an empty string, not a failure.
    EXPECT_EQ("", CEngineDelegate::getSpriteMap("nobody.png"));
}

TEST_F(CEngineDelegateTest, TexturePathOfASheet) {
    EXPECT_EQ("ui/sheet.png", CEngineDelegate::getTexturePath("ui/sheet.plist"));
    EXPECT_EQ("", CEngineDelegate::getTexturePath("ui/bare.plist"));
    EXPECT_TRUE(HookLines().empty());
    // A missing plist also gives an empty string but logs a line. Only the last hook line is
    // checked, so other lines may come before it.
    EXPECT_EQ("", CEngineDelegate::getTexturePath("ui/none.plist"));
    ASSERT_FALSE(HookLines().empty());
    EXPECT_EQ("Couldn't make dictionay for file ui/none.plist", HookLines().back());
}

}  // namespace
