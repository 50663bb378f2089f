// The request header text an HTTP worker writes, with the check that keeps CR, LF
// and NUL out of every field that lands in it (no header injection).
#pragma once
#include "IVxHttp.h"

// Builds the request line and headers, ending in the blank line. False (logged, out
// untouched) when the method, target, host or a header or cookie name or value holds CR, LF or NUL.
// With resumeFrom at 0 or above, an open byte range ("Range: bytes=N-", the name in any
// case) is sent as starting at resumeFrom: a download continues where its file ends now.
bool VxHttpBuildRequestText(const IVxHttp::Request& request, StringT<char>& out, long long resumeFrom = -1);
