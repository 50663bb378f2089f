// The Lua host's module searcher: finds "a.b" through the search-path templates in
// the resource packages (disk overlay first), trying ".dat" where ".lua" is missing.
#pragma once

struct lua_State;

// A package.loaders entry: the loaded chunk, or the text listing the files tried.
int LuaPackageSearcher(lua_State* L);
