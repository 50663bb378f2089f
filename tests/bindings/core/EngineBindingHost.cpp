// The engine binding suites' host: view, director, clock and Lua engine, and the
// harness functions T.step, T.pixel, T.gc, T.object, T.push, T.log, T.tap, T.key and
// T.type (and the audio ones of AudioHarness.h), and the folders T.dir (the test's own)
// and T.sample (the sample bundle's sources).
#include "EngineBindingHost.h"

#include "AudioHarness.h"
#include "LuaSuite.h"

#include "BindingModules.h"
#include "input/CCIMEDispatcher.h"
#include "platform/CCTextInputField.h"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "base/CCAutoreleasePool.h"
#include "director/CCDirector.h"
#include "gl/CCConfiguration.h"
#include "gl/CCDrawingPrimitives.h"
#include "gl/CCShaderCache.h"
#include "gl/ccGLStateCache.h"
#include "platform/CCCommon.h"
#include "platform/CCEGLView.h"
#include "platform/CCFrameClock.h"
#include "platform/CCGLSurfaceView.h"
#include "script/CCLuaEngine.h"
#include "script/tolua_fix.h"

#include <tolua++.h>

using namespace e2d;

namespace rztest {
namespace {

CCSteppedFrameClock* s_pClock = nullptr;
CCGLSurfaceView* s_pView = nullptr;
std::vector<std::string> s_vecLog;
// Storage of the read-only values T.const hands out, freed at the end of the test.
std::vector<std::unique_ptr<double[]>> s_vecConstValues;

void logHook(const char* format, ...) {
    char buffer[1024];
    va_list args;
    va_start(args, format);
    vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    s_vecLog.push_back(buffer);
}

// T.step([n]): n frames (default 1) of the director, each one clock step.
int hostStep(lua_State* L) {
    int n = (int)luaL_optinteger(L, 1, 1);
    for (int i = 0; i < n; ++i) s_pClock->step();
    return 0;
}

// T.pixel(x, y): r, g, b, a of the last frame at (x, y), y counted from the bottom.
int hostPixel(lua_State* L) {
    int x = (int)luaL_checkinteger(L, 1);
    int y = (int)luaL_checkinteger(L, 2);
    unsigned char rgba[4] = {0, 0, 0, 0};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    for (unsigned char c : rgba) lua_pushinteger(L, c);
    return 4;
}

// T.gc(): a full collection.
int hostGc(lua_State* L) {
    lua_gc(L, LUA_GCCOLLECT, 0);
    return 0;
}

// T.object(): a new autoreleased plain engine object, pushed by its id.
int hostObject(lua_State* L) {
    CCObject* p = new CCObject();
    p->autorelease();
    toluafix_push_ccobject(L, (int)p->m_uID, &p->m_nLuaID, p, "CCObject");
    return 1;
}

// T.const(type): a zeroed value of the bound struct type (at most 256 bytes) pushed
// under its read-only name, as a bound function returning a const reference does.
int hostConst(lua_State* L) {
    std::string strType = std::string("const ") + luaL_checkstring(L, 1);
    s_vecConstValues.emplace_back(new double[32]());
    tolua_pushusertype(L, s_vecConstValues.back().get(), strType.c_str());
    return 1;
}

// T.push(address, type): the object at address (a light userdata, such as a key of the
// record of what the script made) pushed as a value of the bound type, as a bound
// function returning a pointer pushes it: the script finding again an object whose
// value it let go.
int hostPush(lua_State* L) {
    luaL_checktype(L, 1, LUA_TLIGHTUSERDATA);
    tolua_pushusertype(L, lua_touserdata(L, 1), luaL_checkstring(L, 2));
    return 1;
}

// T.log(): the engine log hook's lines so far.
int hostLog(lua_State* L) {
    lua_newtable(L);
    int i = 0;
    for (const std::string& s : s_vecLog) {
        lua_pushlstring(L, s.data(), s.size());
        lua_rawseti(L, -2, ++i);
    }
    return 1;
}

// T.type(text): the text typed on the keyboard, handed to the text field that holds
// it (an edit box being edited; "\n" is its return key), else to the input method's
// receiver.
int hostType(lua_State* L) {
    size_t uLen = 0;
    const char* pszText = luaL_checklstring(L, 1, &uLen);
    if (e2d::CCTextInputField* pField = e2d::CCTextInputField::firstResponder()) {
        pField->insertText(std::string(pszText, uLen).c_str());
        return 0;
    }
    e2d::CCIMEDispatcher::sharedDispatcher()->dispatchInsertText(pszText, static_cast<int>(uLen));
    return 0;
}

// The folder of the suites beside the executable: the core module's, or another
// executable's built from this host.
#ifndef RZ_LUA_SUITE_DIR
#define RZ_LUA_SUITE_DIR "core_lua"
#endif
std::string ScriptDir() { return DirBesideExe(RZ_LUA_SUITE_DIR); }

// T.tap(x, y): a finger down and up at (x, y), view pixels from the top left.
int hostTap(lua_State* L) {
    const float x = (float)luaL_checknumber(L, 1);
    const float y = (float)luaL_checknumber(L, 2);
    s_pView->touchEnd(s_pView->touchBegin(x, y), x, y);
    return 0;
}

// T.key(n): the phone's back (1) or menu (2) key; true when a delegate took it.
int hostKey(lua_State* L) {
    lua_pushboolean(L, s_pView->keypadKey((int)luaL_checkinteger(L, 1)));
    return 1;
}

void installHarness(lua_State* L, const std::string& strDir) {
    const luaL_Reg fns[] = {{"step", hostStep},   {"pixel", hostPixel}, {"gc", hostGc},    {"object", hostObject},
                            {"const", hostConst}, {"log", hostLog},     {"tap", hostTap},  {"key", hostKey},
                            {"type", hostType},   {"push", hostPush},   {nullptr, nullptr}};
    lua_newtable(L);
    for (const luaL_Reg* p = fns; p->name; ++p) {
        lua_pushcfunction(L, p->func);
        lua_setfield(L, -2, p->name);
    }
    lua_pushstring(L, (strDir + "/").c_str());
    lua_setfield(L, -2, "dir");
    lua_pushstring(L, RZ_SAMPLE_BUNDLE);
    lua_setfield(L, -2, "sample");
    lua_pushinteger(L, EngineBindingHost::kWidth);
    lua_setfield(L, -2, "width");
    lua_pushinteger(L, EngineBindingHost::kHeight);
    lua_setfield(L, -2, "height");
    installAudioHarness(L);
    lua_setglobal(L, "T");
}

}  // namespace

void EngineBindingHost::SetUp() {
    useRecordedAudio();
    s_vecLog.clear();
    CCSetLogHook(&logHook);
    CCGLViewOptions options;
    options.width = kWidth;
    options.height = kHeight;
    m_view.reset(CCGLSurfaceView::create(options));
    if (!m_view) GTEST_SKIP() << "no EGL display or GLES2 context on this machine";
    ccGLInvalidateStateCache();
    m_pClock = new CCSteppedFrameClock();
    s_pClock = m_pClock;
    s_pView = m_view.get();
    CCFrameClock::setSharedFrameClock(m_pClock);
    CCEGLView* pView = CCEGLView::sharedOpenGLView();
    pView->setDesignResolutionSize(kWidth, kHeight, kResolutionExactFit);
    CCDirector::sharedDirector()->setOpenGLView(pView);
    registerBindingModules();
    CCScriptEngineManager::sharedManager()->setScriptEngine(CCLuaEngine::sharedEngine());
    L = CCLuaEngine::sharedEngine()->getLuaStack()->getLuaState();
    installHarness(L, m_dir.path());
}

void EngineBindingHost::TearDown() {
    endAudio();
    if (CCDirector::hasSharedDirector()) {
        // The host closes the surface view itself.
        CCDirector::sharedDirector()->setOpenGLView(nullptr);
        CCDirector::sharedDirector()->purgeDirector();
    }
    // Closes the Lua state: its collectors release what Lua owned.
    CCScriptEngineManager::sharedManager()->setScriptEngine(nullptr);
    L = nullptr;
    CCFrameClock::setSharedFrameClock(nullptr);
    s_pClock = nullptr;
    s_pView = nullptr;
    ccDrawReleaseShader();
    CCShaderCache::purgeSharedShaderCache();
    CCConfiguration::purgeSharedConfiguration();
    CCPoolManager::sharedPoolManager()->pop();
    ccGLInvalidateStateCache();
    CCEGLView::purgeSharedOpenGLView();
    // A director that ended during the test (a script popped its last scene) closed
    // the view already.
    if (CCGLSurfaceView::sharedView() != m_view.get()) (void)m_view.release();
    m_view.reset();
    CCSetLogHook(nullptr);
    s_vecConstValues.clear();
}

void EngineBindingHost::RunFile(const std::string& strName) { RunLuaSuiteFile(L, ScriptDir(), strName); }

void EngineBindingHost::RunCases() { RunLuaCases(L); }

std::vector<std::string> EngineBindingHost::SuiteNames() {
    std::vector<std::string> vNames;
    if (DIR* pDir = opendir(ScriptDir().c_str())) {
        while (dirent* pEntry = readdir(pDir)) {
            std::string strName = pEntry->d_name;
            if (strName.size() > 4 && strName.compare(strName.size() - 4, 4, ".lua") == 0) {
                strName.resize(strName.size() - 4);
                if (strName != "harness") vNames.push_back(strName);
            }
        }
        closedir(pDir);
    }
    std::sort(vNames.begin(), vNames.end());
    return vNames;
}

}  // namespace rztest
