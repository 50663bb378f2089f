// Request records (defaults, ids, maps, body, copies and sinks) and the request text.
#include <gtest/gtest.h>

#include "HttpClientFixture.h"
#include "LogCapture.h"
#include "http/VxHttpRequestText.h"

using rztest::HttpClientFixture;

namespace {

class HttpRecords : public HttpClientFixture {};

// Builds the request text and fails the calling test if the builder refuses; out is converted to
// std::string for comparison.
std::string Text(const IVxHttp::Request& r) {
    StringT<char> out;
    EXPECT_TRUE(VxHttpBuildRequestText(r, out));
    return out;
}

}  // namespace

// Each new Request takes the next id from a shared counter, so two built in a row differ by
// exactly one.
TEST_F(HttpRecords, FreshRequestDefaultsAndIds) {
    IVxHttp::Request a;
    IVxHttp::Request b;
    EXPECT_EQ(b.uReqId, a.uReqId + 1);
    EXPECT_EQ(a.strMethod, "POST");
    EXPECT_EQ(a.strAction, "/");
    EXPECT_EQ(a.usPort, 80);
    EXPECT_TRUE(a.bHttpNewVer);
    EXPECT_TRUE(a.IsSucc());
    EXPECT_EQ(a.pBufferReader, nullptr);
}

// AddHeader and AddCookie keep the first value stored under a key and ignore later ones. Keys are
// case-sensitive, so "x-a" is a second entry, giving 2. AddBuffer replaces the body instead of
// appending, and it keeps embedded NUL bytes.
TEST_F(HttpRecords, HeadersKeepFirstValueAndBodyIsReplaced) {
    IVxHttp::Request r;
    r.AddHeader("X-A", "1");
    r.AddHeader("X-A", "2");
    r.AddHeader("x-a", "3");
    r.AddCookie("k", "v1");
    r.AddCookie("k", "v2");
    EXPECT_EQ(r.Header.size(), 2u);
    EXPECT_EQ(r.Header["X-A"], "1");
    EXPECT_EQ(r.Header["x-a"], "3");
    EXPECT_EQ(r.Cookie["k"], "v1");
    r.AddBuffer("first body");
    r.AddBuffer(StringT<char>("a\0b", 3));
    EXPECT_EQ(std::string(r.Buffer.begin(), r.Buffer.end()), std::string("a\0b", 3));
}

// Clone copies the id, the flags and the headers but gives the copy a buffer reader of its own on
// the same file name, so each can be deleted on its own. The file is never opened here.
TEST_F(HttpRecords, CloneOfDownloadRequestHasItsOwnSinkOnTheSameFile) {
    IVxHttp::Request r;
    ASSERT_TRUE(r.SetDownloadFile("/tmp/never-opened.bin"));
    r.AddHeader("Range", "bytes=5-");
    IVxHttp::Request* c = r.Clone();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->uReqId, r.uReqId);
    EXPECT_TRUE(c->bDownloadFile);
    ASSERT_NE(c->pBufferReader, nullptr);
    EXPECT_NE(c->pBufferReader, r.pBufferReader);
    EXPECT_EQ(c->pBufferReader->GetFileName(), "/tmp/never-opened.bin");
    EXPECT_EQ(c->Header["Range"], "bytes=5-");
    VX_DELETE(c);
}

// A second SetDownloadFile still succeeds and switches to the new file, but logs exactly one
// assert line about the sink that was already set.
TEST_F(HttpRecords, SecondDownloadFileReplacesTheSinkWithAnAssertLine) {
    rztest::LogCapture log;
    IVxHttp::Request r;
    ASSERT_TRUE(r.SetDownloadFile("/tmp/a.bin"));
    EXPECT_TRUE(r.SetDownloadFile("/tmp/b.bin"));
    EXPECT_EQ(r.pBufferReader->GetFileName(), "/tmp/b.bin");
    std::vector<std::string> msgs = log.Messages();
    ASSERT_EQ(msgs.size(), 1u);
    EXPECT_NE(msgs[0].find("*ASSERT(NULL == pBufferReader) in "), std::string::npos);
}

// Reset clears only the results of an attempt (error code, errno, time, status, response body).
// The retry count, the headers and the request body survive for the next try.
TEST_F(HttpRecords, ResetKeepsRetriesMapsAndBody) {
    IVxHttp::Request r;
    r.ucRetry = 2;
    r.AddHeader("A", "b");
    r.AddBuffer("x");
    r.nErrorCode = IVxHttp::ERR_TIMEOUT;
    r.nSocketErrno = 9;
    r.nTimeReq = 5;
    r.objResponse.nStatus = 200;
    r.objResponse.vecBody.assign(10, 'z');
    r.Reset();
    EXPECT_TRUE(r.IsSucc());
    EXPECT_EQ(r.nSocketErrno, 0);
    EXPECT_EQ(r.nTimeReq, 0);
    EXPECT_EQ(r.objResponse.nStatus, 0);
    EXPECT_TRUE(r.objResponse.vecBody.empty());
    EXPECT_EQ(r.ucRetry, 2);
    EXPECT_EQ(r.Header.size(), 1u);
    EXPECT_EQ(r.Buffer.size(), 1u);
}

// The request line is followed by Host without the port, then a Content-Length taken from the body
// size, then headers in key order (Accept before X-B, though added later), then one Cookie line.
// That line has sorted "name=value; " pairs, each with its trailing separator. bHttpNewVer false
// gives HTTP/1.0.
TEST_F(HttpRecords, RequestTextLayout) {
    IVxHttp::Request r;
    r.strHost = "example.test";
    r.usPort = 8080;
    r.strAction = "/a/b?c=d";
    EXPECT_EQ(Text(r), "POST /a/b?c=d HTTP/1.1\r\nHost: example.test\r\nContent-Length: 0\r\n\r\n");

    r.strMethod = "GET";
    r.bHttpNewVer = false;
    r.AddHeader("X-B", "2");
    r.AddHeader("Accept", "*/*");
    r.AddCookie("sid", "42");
    r.AddCookie("lang", "en");
    r.AddBuffer("hello");
    EXPECT_EQ(Text(r),
              "GET /a/b?c=d HTTP/1.0\r\nHost: example.test\r\nContent-Length: 5\r\n"
              "Accept: */*\r\nX-B: 2\r\nCookie: lang=en; sid=42; \r\n\r\n");
}

// A CR, an LF or, in a header value, a NUL in any field makes the builder return false.
TEST_F(HttpRecords, RequestTextRefusesLineBreaksInEveryField) {
    struct Case {
        const char* what;
        void (*edit)(IVxHttp::Request&);
    } cases[] = {
        {"method", [](IVxHttp::Request& r) { r.strMethod = "GET\r\nX: y"; }},
        {"target", [](IVxHttp::Request& r) { r.strAction = "/\nX: y"; }},
        {"host", [](IVxHttp::Request& r) { r.strHost = "h\r"; }},
        {"header name", [](IVxHttp::Request& r) { r.AddHeader("X\r\nEvil", "1"); }},
        {"header value", [](IVxHttp::Request& r) { r.AddHeader("X", "1\r\nEvil: 2"); }},
        {"header NUL", [](IVxHttp::Request& r) { r.AddHeader("X", StringT<char>("a\0b", 3)); }},
        {"cookie", [](IVxHttp::Request& r) { r.AddCookie("k", "v\nSet: 1"); }},
    };
    for (const Case& c : cases) {
        IVxHttp::Request r;
        r.strHost = "h";
        c.edit(r);
        // Filled beforehand, so the check below proves that a refused build writes nothing into
        // out.
        StringT<char> out("untouched");
        EXPECT_FALSE(VxHttpBuildRequestText(r, out)) << c.what;
        EXPECT_EQ(out, "untouched") << c.what;
    }
}
