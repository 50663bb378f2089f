// Host lookup that a cancelled HTTP worker can walk away from: the resolver runs on
// a detached helper thread, which finishes on its own and drops a late answer.
#pragma once
#include <string>

class CVxHttpCancel;

typedef unsigned (*VxHostResolveFunc)(const char* szHost);

// pfnResolve(host) on a helper thread, waited for until it answers or cancel is raised;
// the IPv4 address in network order, 0 when unresolved or cancelled. Without a helper
// thread the resolver runs on the calling thread.
unsigned VxHostLookup(VxHostResolveFunc pfnResolve, const std::string& host, const CVxHttpCancel& cancel);
