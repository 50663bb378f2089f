// The config scripts "EnvConfig" and "GameConfig": run in a private Lua state that
// sees the standard libraries, a package-backed module loader and the schema binding.
#pragma once

struct lua_State;

// Runs both modules in a fresh state that is closed afterwards; 1 when both loaded
// and ran without error, else 0. An empty resource directory keeps Lua's own file searcher.
int RunConfigScripts(const char* lpszResDir);
// Opens the schema binding (T_ constants, KFDBInfoFinderImpl, GetFdbInfoFinder) into L.
int OpenConfigBinding(lua_State* L);
// Package loader over the resource packages: module name in, chunk or message out.
int ConfigModuleLoader(lua_State* L);
