// Test fixture: a resource tree with script packages, mounted, and a Lua host
// created and initialised over it; released (closing the state) at the end.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include <lua.hpp>

#include "LuaEval.h"

#include "LogCapture.h"
#include "PackTestUtil.h"
#include "lua/CVxLua.h"

namespace rztest {

// The log's messages, each whole: a message with line breaks (a traceback) spans
// several lines of the file, the last one carrying the date suffix.
inline std::vector<std::string> WholeMessages(const LogCapture& log) {
    std::vector<std::string> out;
    std::string strPending;
    for (const std::string& line : log.Lines()) {
        size_t uCut = line.rfind(" -- ");
        if (uCut == std::string::npos) {
            strPending += line + "\n";
            continue;
        }
        out.push_back(strPending + line.substr(0, uCut));
        strPending.clear();
    }
    return out;
}

class LuaHostFixture : public testing::Test {
protected:
    // Packages script.pak with the files, mounts the tree and starts the host.
    void StartHost(const std::vector<std::pair<std::string, std::string>>& files) {
        m_tree.Package("script.pak", files);
        m_tree.List("script.pak\n");
        ASSERT_EQ((unsigned)VXR_OK, m_tree.Mount());
        CVxLua::SetPatchPath(m_tree.PatchPath().c_str());
        ASSERT_TRUE(CVxLua::CreateSingleton());
        ASSERT_TRUE(SINGLETON(CVxLua).Init());
        L = SINGLETON(CVxLua).GetLuaState();
    }
    void TearDown() override {
        if (L != nullptr) CVxLua::ReleaseSingleton();
        CVxLua::SetPatchPath("");
        CVxLua::SetAllowPatchBytecode(false);
    }

    void Run(const std::string& src) { LuaRun(L, src); }
    std::string Eval(const std::string& expr) { return LuaEval(L, expr); }

    ResourceTree m_tree;
    lua_State* L = nullptr;
};

}  // namespace rztest
