// The one way script errors are reported. Every protected call the engine or the shell
// makes into a script runs under one of the two message handlers here, and a call that
// failed hands its error to LuaReportError: one line of the daily log (which the client
// echoes on standard error) holding the message and its stack traceback, and one more
// in the count that --strict and the run's closing line read.
#pragma once

struct lua_State;

// Pushes the message handler of the shell's calls: the error as text followed by a
// stack traceback. One function per state, kept in the registry.
void LuaPushTracebackHandler(lua_State* L);
// Pushes the message handler of the engine's calls: first the scripts' own handler,
// the global __G__TRACKBACK__, with the error value when it is a function (its result
// is ignored, an error in it too), then the same text as the shell's handler.
void LuaPushEngineHandler(lua_State* L);

// Reports the error value on top of the stack (left there): its text, cut to 1023
// characters, after pszPrefix when one is given.
void LuaReportError(lua_State* L, const char* pszPrefix = nullptr);
// Errors reported so far in the process.
unsigned LuaErrorCount();
