// Fuzzes what scripts do across frames: the input is a program that script_program.lua
// interprets against both binding modules, on a headless director with an offscreen
// view and a stepped clock. A pool of live values (engine objects of every class a
// script can make, structs, strings, numbers, nil, Lua functions) feeds calls of every
// registered function and field; values are dropped and collected, nodes removed,
// scenes replaced, objects deleted, caches purged, touches given, handlers call back
// into the bindings, and frames are drawn between the steps. Lua errors are part of the
// game; a sanitizer report, a signal or a leak is a finding.
//
// Every input runs on a view, director and Lua state of its own, made and ended as the
// client makes and ends them, so an input replays alone. Each call is written down in
// Lua (pool slots as v[N]): the last ones are printed with a sanitizer report, and
// RZ_FUZZ_TRACE=1 prints all of them as they happen (replay a saved input with it),
// and RZ_FUZZ_REPLAY=FILE.lua runs a reduced reproduction on the same host.
// The mode (RZ_SCRIPT_MODE): "calls" (the engine keeps what scripts hand it) or "life"
// (new, init in any order, retain, release, autorelease, delete, purges of the shared
// caches and centres).
#include <sanitizer/asan_interface.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>

#include <lua.hpp>

#include "BindingModules.h"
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
#include "platform/CCHostConfig.h"
#include "script/CCLuaEngine.h"

#ifndef RZ_SCRIPT_MODE
#define RZ_SCRIPT_MODE "calls"
#endif

using namespace e2d;

namespace {
constexpr int kSize = 128;
constexpr size_t kKeptCalls = 48;

std::deque<std::string> s_calls;  // the last calls of the running input
bool s_bTrace = false;
CCSteppedFrameClock* s_pClock = nullptr;
CCGLSurfaceView* s_pView = nullptr;

void printCalls() {
    std::fprintf(stderr, "-- the last %zu calls of the script program (" RZ_SCRIPT_MODE "):\n", s_calls.size());
    for (const std::string& s : s_calls) std::fprintf(stderr, "%s\n", s.c_str());
}

void onReport(const char*) { printCalls(); }

// F.note(line): one call of the program, in Lua.
int note(lua_State* L) {
    size_t n = 0;
    const char* p = luaL_checklstring(L, 1, &n);
    if (s_bTrace) std::fprintf(stderr, "%.*s\n", (int)n, p);
    s_calls.emplace_back(p, n);
    if (s_calls.size() > kKeptCalls) s_calls.pop_front();
    return 0;
}

// F.frame([n], [seconds]): n frames (default 1), each a clock step of seconds (default
// one display period).
int frame(lua_State* L) {
    const int n = (int)luaL_optinteger(L, 1, 1);
    const double dt = luaL_optnumber(L, 2, 0);
    for (int i = 0; i < n && CCDirector::hasSharedDirector(); ++i) {
        if (dt > 0) {
            s_pClock->advance(dt);
        } else {
            s_pClock->step();
        }
    }
    return 0;
}

// F.touch(phase, id, x, y): a finger through the view, view pixels from the top left;
// phase 0 begins (returns the id), 1 moves, 2 ends, 3 cancels.
int touch(lua_State* L) {
    const int phase = (int)luaL_checkinteger(L, 1);
    const int id = (int)luaL_checkinteger(L, 2);
    const float x = (float)luaL_checknumber(L, 3);
    const float y = (float)luaL_checknumber(L, 4);
    switch (phase) {
        case 0: lua_pushinteger(L, s_pView->touchBegin(x, y)); return 1;
        case 1: s_pView->touchMove(id, x, y); break;
        case 2: s_pView->touchEnd(id, x, y); break;
        default: s_pView->touchCancel(id, x, y); break;
    }
    return 0;
}

// F.key(n): the keypad's back (1) or menu (2) key.
int key(lua_State* L) {
    lua_pushboolean(L, s_pView->keypadKey((int)luaL_checkinteger(L, 1)));
    return 1;
}

// F.signatures: what the interpreter read from the package files, kept as Lua source
// by F.keep after the first input.
std::string s_strSignatures;
int keep(lua_State* L) {
    s_strSignatures = luaL_checkstring(L, 1);
    return 0;
}

void installHelpers(lua_State* L, const uint8_t* data, size_t size) {
    const luaL_Reg fns[] = {{"note", note}, {"frame", frame}, {"touch", touch},
                            {"key", key},   {"keep", keep},   {nullptr, nullptr}};
    lua_newtable(L);
    for (const luaL_Reg* p = fns; p->name; ++p) {
        lua_pushcfunction(L, p->func);
        lua_setfield(L, -2, p->name);
    }
    lua_pushlstring(L, reinterpret_cast<const char*>(data), size);
    lua_setfield(L, -2, "input");
    lua_pushstring(L, RZ_SCRIPT_MODE);
    lua_setfield(L, -2, "mode");
    lua_pushstring(L, RZ_SOURCE_DIR "/");
    lua_setfield(L, -2, "source");
    lua_pushinteger(L, kSize);
    lua_setfield(L, -2, "size");
    if (!s_strSignatures.empty()) {
        lua_pushlstring(L, s_strSignatures.data(), s_strSignatures.size());
        lua_setfield(L, -2, "signatures");
    }
    lua_setglobal(L, "F");
}

void quietLog(const char*, ...) {}

// The view and the clock live as long as the process (a GL context is slow to make);
// each input gets a director on the view and a Lua engine with both modules, as the
// client starts them.
void startHost() {
    if (!s_pView) {
        CCGLViewOptions options;
        options.width = kSize;
        options.height = kSize;
        s_pView = CCGLSurfaceView::create(options);
        if (!s_pView) {
            std::fprintf(stderr, "script_program: no EGL display or GLES2 context\n");
            std::abort();
        }
        s_pClock = new CCSteppedFrameClock();
        CCFrameClock::setSharedFrameClock(s_pClock);
        CCEGLView::sharedOpenGLView()->setDesignResolutionSize(kSize, kSize, kResolutionExactFit);
    }
    ccGLInvalidateStateCache();
    CCDirector::sharedDirector()->setOpenGLView(CCEGLView::sharedOpenGLView());
    CCScriptEngineManager::sharedManager()->setScriptEngine(CCLuaEngine::sharedEngine());
}

// The client's end: the director purged (scenes, scheduler, caches), then the Lua
// state closed, its collectors releasing what Lua owned, and the shaders let go.
void endHost() {
    if (CCDirector::hasSharedDirector()) {
        CCDirector::sharedDirector()->setOpenGLView(nullptr);
        CCDirector::sharedDirector()->purgeDirector();
    }
    CCScriptEngineManager::sharedManager()->setScriptEngine(nullptr);
    ccDrawReleaseShader();
    CCShaderCache::purgeSharedShaderCache();
    CCConfiguration::purgeSharedConfiguration();
    CCPoolManager::sharedPoolManager()->pop();
}

}  // namespace

// The GL driver and fontconfig keep blocks of their own for the life of the process.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:libEGL_mesa.so\nleak:libgallium\nleak:libLLVM\nleak:libGLESv2\n"
           "leak:swrast_dri.so\nleak:libglapi.so\nleak:libvorbis\n";
}
// Undefined behaviour ends the run like any other report.
extern "C" const char* __ubsan_default_options() { return "halt_on_error=1:print_stacktrace=1"; }

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    s_bTrace = std::getenv("RZ_FUZZ_TRACE") != nullptr;
    // The engine's lines (failed loads, refusals) would drown the reports.
    if (!s_bTrace) std::freopen("/dev/null", "w", stdout);
    CCSetLogHook(&quietLog);
    setenv("ALSOFT_DRIVERS", "null", 1);
    // The software rasteriser draws on the calling thread: the leak checker's tracer,
    // which stops every thread after an input and at exit, crashed now and then on the
    // rasteriser's worker threads ("Tracer caught signal 11").
    setenv("LP_NUM_THREADS", "0", 1);
    __asan_set_error_report_callback(&onReport);
    // Files the scripts write (saved images, user defaults) go to a folder of the run's.
    char dir[] = "/tmp/rz-script-program-XXXXXX";
    if (!mkdtemp(dir)) std::abort();
    CCHostConfig config;
    config.strResourceDir = RZ_SOURCE_DIR "/samples/bundle";
    config.strDocumentsDir = dir;
    config.strCachesDir = dir;
    config.strTempDir = dir;
    CCHost::setConfig(config);
    registerBindingModules();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    s_calls.clear();
    startHost();
    lua_State* L = CCLuaEngine::sharedEngine()->getLuaStack()->getLuaState();
    installHelpers(L, data, size);
    // RZ_FUZZ_REPLAY=FILE.lua runs a script of one's own on the same host instead (a
    // reduced reproduction: F.frame(n) draws frames); the input is then ignored.
    const char* pszReplay = std::getenv("RZ_FUZZ_REPLAY");
    if (luaL_dofile(L, pszReplay ? pszReplay : RZ_SOURCE_DIR "/fuzz/script_program.lua") != 0) {
        // The interpreter's own fault, never the program's: Lua errors of the calls are
        // caught where they happen.
        std::fprintf(stderr, "script_program.lua: %s\n", lua_tostring(L, -1));
        printCalls();
        std::abort();
    }
    lua_settop(L, 0);
    endHost();
    return 0;
}
