// What the script proxies share: the Lua stack their events go to and the release of
// their hook.
#pragma once

namespace e2d {
class CCLuaStack;
}

namespace rzproxy {

// The shared Lua engine's stack; NULL while no Lua engine runs.
e2d::CCLuaStack* luaStack();

// Starts an event for a hook: pushes the event's name and answers the stack; NULL
// (nothing pushed) without a hook or a Lua engine. The caller pushes the arguments and
// calls executeFunctionByHandler with their count plus one.
e2d::CCLuaStack* beginEvent(int nHandler, const char* pszEvent);

// Releases a hook through the current script engine and zeroes it; nothing for 0.
void releaseHook(int& rHandler);

}  // namespace rzproxy
