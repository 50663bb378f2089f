// Request header text: request line, Host, Content-Length, the caller's headers in
// key order and one Cookie line.
#include "http/VxHttpRequestText.h"

#include <strings.h>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Any CR, LF or NUL byte could split or cut a header line, so one such byte makes the text unfit;
// empty text passes.
bool IsLineSafe(const StringT<char>& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r' || c == '\n' || c == '\0') return false;
    }
    return true;
}

bool CheckField(const StringT<char>& text, const char* what, unsigned reqId) {
    if (IsLineSafe(text)) return true;
    WriteLog("VxHttp: Request[%u] refused: CR, LF or NUL in %s.", reqId, what);
    return false;
}

// Checks keys and values alike and stops at the first bad one, so only that entry is logged.
bool CheckMap(const IVxHttp::StringMap& map, const char* what, unsigned reqId) {
    for (IVxHttp::StringMap::const_iterator it = map.begin(); it != map.end(); ++it) {
        if (!CheckField(it->first, what, reqId) || !CheckField(it->second, what, reqId)) return false;
    }
    return true;
}

// Whether the header asks for an open byte range, "bytes=N-".
bool IsOpenRange(const StringT<char>& name, const StringT<char>& value) {
    // A value shorter than six bytes compares unequal and returns false. Example: "bytes=500-"
    // stops at i=9 on '-', with size 10, so true; "bytes=0-99" and "bytes=-5" are false.
    if (strcasecmp(name.c_str(), "range") != 0 || value.compare(0, 6, "bytes=") != 0) return false;
    size_t i = 6;
    while (i < value.size() && value[i] >= '0' && value[i] <= '9') ++i;
    return i > 6 && i + 1 == value.size() && value[i] == '-';
}

}  // namespace

bool VxHttpBuildRequestText(const IVxHttp::Request& r, StringT<char>& out, long long resumeFrom) {
    // Every field is checked before any text is built, so a refusal leaves out untouched.
    if (!CheckField(r.strMethod, "method", r.uReqId) || !CheckField(r.strAction, "target", r.uReqId) ||
        !CheckField(r.strHost, "host", r.uReqId) || !CheckMap(r.Header, "header", r.uReqId) ||
        !CheckMap(r.Cookie, "cookie", r.uReqId))
        return false;

    std::string text;
    text.reserve(256);
    text += r.strMethod;
    text += ' ';
    text += r.strAction;
    text += r.bHttpNewVer ? " HTTP/1.1\r\n" : " HTTP/1.0\r\n";
    text += "Host: ";
    text += r.strHost;
    char length[32];
    // The leading CRLF ends the Host line. Content-Length is always sent, as 0 for an empty body.
    snprintf(length, sizeof(length), "\r\nContent-Length: %zu\r\n", r.Buffer.size());
    text += length;
    for (IVxHttp::StringMap::const_iterator it = r.Header.begin(); it != r.Header.end(); ++it) {
        text += it->first;
        text += ": ";
        // With resumeFrom 1200, "Range: bytes=0-" is sent as "bytes=1200-". A closed range, or the
        // default -1, keeps the caller's value.
        if (resumeFrom >= 0 && IsOpenRange(it->first, it->second)) text += "bytes=" + std::to_string(resumeFrom) + "-";
        else text += it->second;
        text += "\r\n";
    }
    if (!r.Cookie.empty()) {
        text += "Cookie: ";
        for (IVxHttp::StringMap::const_iterator it = r.Cookie.begin(); it != r.Cookie.end(); ++it) {
            text += it->first;
            text += '=';
            text += it->second;
            // Every pair, the last included, is followed by "; ".
            text += "; ";
        }
        text += "\r\n";
    }
    text += "\r\n";
    // Built locally and assigned only here, so out changes only on success.
    out = text;
    return true;
}
