// Script handles on objects the framework frees: when a service or a record goes, the
// handles the scripts kept on it die (null, without their class), so a later call
// through one raises a Lua error instead of reaching freed memory.
#pragma once

struct lua_State;

// Makes the script's handle on p, pushed under the type (or its const form), dead.
void LuaExportKillHandleOf(lua_State* L, void* p, const char* pszType);
// A shell service is about to be released: the scripts' handles on it die.
void LuaExportServiceGone(lua_State* L, void* pService, const char* pszType);
// The HTTP client is about to be released (by its owner): the scripts' handles on it
// and on the progress records it handed out die.
void LuaExportHttpGone(lua_State* L);
