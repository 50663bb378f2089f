// Test fixture: a resource tree with script packages, mounted, and a Lua host
// created and initialised over it; released (closing the state) at the end.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include <lua.hpp>

#include "LuaEval.h"

#include "LogMessages.h"
#include "PackTestUtil.h"
#include "lua/CVxLua.h"

namespace rztest {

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
