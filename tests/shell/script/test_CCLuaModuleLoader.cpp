// The engine's module loader: module names to file names, reads through the file
// utilities, and its two failures.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>

#include "LuaEngineFixture.h"
#include "support/CCFileUtils.h"

using namespace e2d;

namespace {

// Serves files from a map and records the names asked for.
class MapFileDelegate : public CCFileUtilsDelegate {
public:
    // Paths are returned unchanged, so the names recorded are the file names the loader built.
    const char* fullPathForFilename(const char* name) override { return name; }
    bool isFileExist(const char* name) override { return m_files.count(name) != 0; }
    // Each name asked for is recorded, even a missing one; a miss returns null with the size set
    // to 0.
    unsigned char* getFileData(const char* name, const char* mode, unsigned long* pSize) override {
        m_asked.push_back(name);
        *pSize = 0;
        auto it = m_files.find(name);
        if (it == m_files.end()) return nullptr;
        // The content is copied into a new buffer, one byte larger than the text.
        unsigned char* p = new unsigned char[it->second.size() + 1];
        memcpy(p, it->second.data(), it->second.size());
        *pSize = it->second.size();
        return p;
    }
    std::map<std::string, std::string> m_files;
    std::vector<std::string> m_asked;
};

class CCLuaModuleLoaderTest : public rztest::LuaEngineFixture {
protected:
    void SetUp() override {
        LuaEngineFixture::SetUp();
        // Installed after the base SetUp, and removed in TearDown before the base TearDown, so the
        // shared file utilities never keep a pointer to this member.
        CCFileUtils::sharedFileUtils()->setDelegate(&m_delegate);
    }
    void TearDown() override {
        CCFileUtils::sharedFileUtils()->setDelegate(nullptr);
        LuaEngineFixture::TearDown();
    }
    MapFileDelegate m_delegate;
};

TEST_F(CCLuaModuleLoaderTest, ModuleNamesBecomeFileNames) {
    struct Case {
        const char* module;
        const char* file;
    } cases[] = {{"ui.main", "ui/main.lua"}, {"ui.main.lua", "ui/main.lua"}, {"a.lua.b", "a.lua"}, {"top", "top.lua"}};
    for (const Case& c : cases) {
        // The file's "return ..." returns what the loader passes it, so require yields the module
        // name.
        m_delegate.m_files = {{c.file, "return ..."}};
        EXPECT_EQ(c.module, Eval("require('" + std::string(c.module) + "')")) << c.module;
        ASSERT_FALSE(m_delegate.m_asked.empty());
        // The last name asked for is the file the module was read from.
        EXPECT_EQ(c.file, m_delegate.m_asked.back());
    }
}

TEST_F(CCLuaModuleLoaderTest, FailuresNameTheModuleAndTheFile) {
    m_delegate.m_files = {{"bad.lua", "this is not lua"}};
    std::string strError = Eval("select(2, pcall(require, 'bad'))");
    // The text must begin with the module and file names, followed by the parser's message.
    EXPECT_EQ(0u, strError.find("error loading module bad from file bad.lua :\n\t")) << strError;
    // A missing file gives its module name as the loader's reason inside require's text.
    testing::internal::CaptureStdout();
    // Standard output is captured because the loader prints the file it could not read.
    std::string strMissing = Eval("select(2, pcall(require, 'gone.away'))");
    std::string strOut = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, strMissing.find("module 'gone.away' not found")) << strMissing;
    EXPECT_NE(std::string::npos, strMissing.find("']gone.away\n")) << strMissing;
    // The printed line names the file path gone/away.lua, while require's text names the module.
    EXPECT_NE(std::string::npos, strOut.find("can not get file data of gone/away.lua")) << strOut;
}

}  // namespace
