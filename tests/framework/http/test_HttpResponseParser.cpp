// Response reading without sockets: header parsing rules and body framing, fed
// whole and byte by byte.
#include <gtest/gtest.h>

#include "FrameworkTestEnv.h"
#include "http/CVxHttpResponseParser.h"

namespace {

typedef CVxHttpResponseParser Parser;
// PARSE_MORE means the parser needs more bytes; it is kept apart from the IVxHttp error codes it
// is compared with.
const int MORE = Parser::PARSE_MORE;

// OnHeader returns MORE so the parser goes on into the body; OnBody appends each piece in order,
// so body ends up as the whole decoded payload.
class BodyToString : public Parser::IHandler {
public:
    int OnHeader(IVxHttp::Response&) override { return MORE; }
    int OnBody(const char* data, size_t len) override {
        body.append(data, len);
        return IVxHttp::ERR_SUCC;
    }
    std::string body;
};

struct Outcome {
    int nFed;     // result after the last byte
    int nClosed;  // result once the server closes afterwards
    int nStatus;
    std::string body;
};

// Feeds bytes in slices of step until Feed returns something other than MORE, then always calls
// OnClosed as if the server hung up. This records what a close means in every end state. For
// example, step 7 on 10 bytes feeds 7 and then 3. The body bound passed to Begin is
// opt.uMaxBodyBytes.
Outcome Play(const std::string& bytes, size_t step, const IVxHttp::Options& opt, bool bHead = false) {
    IVxHttp::Response resp;
    BodyToString sink;
    Parser p;
    p.Begin(&resp, &sink, opt, bHead, opt.uMaxBodyBytes);
    int r = MORE;
    for (size_t off = 0; off < bytes.size() && r == MORE; off += step)
        r = p.Feed(bytes.data() + off, std::min(step, bytes.size() - off));
    Outcome o;
    o.nFed = r;
    o.nClosed = p.OnClosed();
    o.nStatus = resp.nStatus;
    o.body = sink.body;
    return o;
}

// Small bounds keep the cases short: the 300-byte header line exceeds 256, chunk size 3E9 hex is
// 1001, over 1000, and Content-Length 2001 is over 2000.
IVxHttp::Options SmallBounds() {
    IVxHttp::Options opt;
    opt.uMaxHeaderBytes = 256;
    opt.uMaxChunkBytes = 1000;
    opt.uMaxBodyBytes = 2000;
    return opt;
}

}  // namespace

// In the table, bytes past Content-Length are ignored. A body cut short stays MORE and turns into
// a reset on close. With neither a length nor chunked framing, the body runs until close, which
// then counts as success. A malformed status line never sets the status. Only the 1xx responses
// other than 101 are skipped.
TEST(HttpResponseParser, FramingTable) {
    rztest::EnsureFramework();
    const int OK = IVxHttp::ERR_SUCC, RESET = IVxHttp::ERR_CONN_RESET, DECODE = IVxHttp::ERR_DECODE,
              HEADER = IVxHttp::ERR_HEADER_FORMAT;
    const std::string big(300, 'h');
    // Each "T: v\r\n" is 6 bytes, so the loop stops at 167 lines, 1002 bytes, well past the
    // 256-byte header bound, with no blank line to end the trailer.
    std::string endless;  // short trailer lines, more of them than a header may hold
    while (endless.size() < 1000) endless += "T: v\r\n";
    struct Case {
        const char* name;
        std::string bytes;
        int fed, closed, status;
        std::string body;
    } cases[] = {
        {"length", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello", OK, OK, 200, "hello"},
        {"length, extra bytes ignored", "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nhello", OK, OK, 200, "he"},
        {"length zero", "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n", OK, OK, 200, ""},
        {"length empty value", "HTTP/1.1 200 OK\r\nContent-Length:  \r\nX: 1\r\n\r\n", OK, OK, 200, ""},
        {"length cut short", "HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\nhello", MORE, RESET, 200, "hello"},
        {"length negative", "HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\n", DECODE, DECODE, 200, ""},
        {"length over bound", "HTTP/1.1 200 OK\r\nContent-Length: 2001\r\n\r\n", DECODE, DECODE, 200, ""},
        {"chunked", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n6;x=y\r\n world\r\n0\r\n\r\n",
         OK, OK, 200, "hello world"},
        {"chunked with trailer", "HTTP/1.1 200 OK\r\nTransfer-Encoding: Chunked\r\n\r\n3\r\nabc\r\n0\r\nT: v\r\n\r\n",
         OK, OK, 200, "abc"},
        {"trailer lines without end",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n0\r\n" + endless, DECODE, DECODE, 200,
         "abc"},
        {"chunked without last CRLF", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n0\r\n", MORE,
         RESET, 200, "abc"},
        {"chunk without closing CRLF", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc", MORE, RESET,
         200, "abc"},
        {"chunk data overruns", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabcd\r\n0\r\n\r\n", DECODE,
         DECODE, 200, "abc"},
        {"chunk size not hex", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n-5\r\n", DECODE, DECODE, 200, ""},
        {"chunk over bound", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3E9\r\n", DECODE, DECODE, 200, ""},
        {"chunk size overflow", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nffffffffffffffffffff\r\n", DECODE,
         DECODE, 200, ""},
        {"other encoding", "HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip\r\n\r\nxx", DECODE, DECODE, 200, ""},
        {"close delimited", "HTTP/1.0 200 OK\r\nServer: t\r\n\r\nuntil close", MORE, OK, 200, "until close"},
        {"no headers at all", "HTTP/1.0 200 OK\r\n\r\nbody", MORE, OK, 200, "body"},
        {"no content", "HTTP/1.1 204 No Content\r\n\r\n", OK, OK, 204, ""},
        {"status line of two fields", "HTTP/1.1 200\r\nContent-Length: 2\r\n\r\nok", MORE, RESET, 0, ""},
        {"garbage", "\x01\x02garbage\r\n\r\nmore garbage", MORE, RESET, 0, ""},
        {"empty header", "\r\n\r\nx", MORE, RESET, 0, ""},
        {"header over bound", "HTTP/1.1 200 OK\r\nX: " + big + "\r\n\r\n", HEADER, HEADER, 0, ""},
        {"endless header", "HTTP/1.1 200 OK\r\nX: " + big, HEADER, HEADER, 0, ""},
        {"interim responses skipped",
         "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 103 Early Hints\r\nLink: </s.css>\r\n\r\n"
         "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok",
         OK, OK, 200, "ok"},
        {"interim response alone", "HTTP/1.1 100 Continue\r\n\r\n", MORE, RESET, 0, ""},
        {"interim then garbage", "HTTP/1.1 100 Continue\r\n\r\nnonsense\r\n\r\n", MORE, RESET, 0, ""},
        {"switching protocols is final", "HTTP/1.1 101 Switching\r\n\r\nraw", MORE, OK, 101, "raw"},
    };
    for (const Case& c : cases) {
        // Every case runs whole, byte by byte and in 7-byte slices, and all three must agree, so
        // the results cannot depend on where reads split the stream.
        for (size_t step : {c.bytes.size(), (size_t)1, (size_t)7}) {
            Outcome o = Play(c.bytes, step, SmallBounds());
            SCOPED_TRACE(std::string(c.name) + ", step " + std::to_string(step));
            EXPECT_EQ(o.nFed, c.fed);
            EXPECT_EQ(o.nClosed, c.closed);
            EXPECT_EQ(o.nStatus, c.status);
            EXPECT_EQ(o.body, c.body);
        }
    }
}

// With bHead set, the Content-Length of 50 is not awaited; the parser succeeds on the headers
// alone.
TEST(HttpResponseParser, HeadRequestHasNoBody) {
    rztest::EnsureFramework();
    Outcome o = Play("HTTP/1.1 200 OK\r\nContent-Length: 50\r\n\r\n", 64, IVxHttp::Options(), true);
    EXPECT_EQ(o.nFed, IVxHttp::ERR_SUCC);
}

// Header names are lowercased but not trimmed, while values are trimmed and lowercased. A repeated
// header keeps its first value. Set-Cookie goes only to mapCookie, where a later value for the
// same name replaces an earlier one. Of the Set-Cookie lines here, only sid ends up stored. A line
// without a colon stops parsing but still counts as success.
TEST(HttpResponseParser, HeaderFieldRules) {
    rztest::EnsureFramework();
    IVxHttp::Response r;
    ASSERT_TRUE(
        Parser::ParseHeader("HTTP/1.1 206 Partial Content\r\n"
                            "Content-Type:   Text/HTML; Charset=UTF-8 \r\n"
                            "X-Dup: first\r\n"
                            "X-Dup: second\r\n"
                            "Location: http://h:81/p\r\n"
                            "Set-Cookie: sid=abc; Path=/\r\n"
                            "Set-Cookie: sid=def; Path=/\r\n"
                            "Set-Cookie: nosemi=1\r\n"
                            "Set-Cookie: a=b=c; Path=/\r\n"
                            "Name : spaced\r\n"
                            "Broken line\r\n"
                            "After: broken\r\n",
                            r));
    EXPECT_EQ(r.nStatus, 206);
    EXPECT_EQ(r.mapHeader["content-type"], "text/html; charset=utf-8");
    EXPECT_EQ(r.mapHeader["x-dup"], "first");
    EXPECT_EQ(r.mapHeader["location"], "http://h:81/p");
    EXPECT_EQ(r.mapHeader.count("name "), 1u);  // the name is not trimmed
    EXPECT_EQ(r.mapHeader.count("after"), 0u);  // parsing stops at the broken line
    EXPECT_EQ(r.mapCookie.size(), 1u);
    EXPECT_EQ(r.mapCookie["sid"], "def");
    EXPECT_EQ(r.mapHeader.count("set-cookie"), 0u);

    IVxHttp::Response bad;
    // A status line with only two fields is refused outright, and the response is left untouched.
    EXPECT_FALSE(Parser::ParseHeader("HTTP/1.1 200\r\nA: b", bad));
    EXPECT_EQ(bad.nStatus, 0);
    EXPECT_TRUE(bad.mapHeader.empty());
}

TEST(HttpResponseParser, InterimResponseHeadersAreDropped) {
    rztest::EnsureFramework();
    IVxHttp::Response resp;
    BodyToString sink;
    Parser p;
    // The last argument is the body bound, 100 bytes, well above the one-byte body here.
    p.Begin(&resp, &sink, IVxHttp::Options(), false, 100);
    const std::string bytes =
        "HTTP/1.1 103 Early Hints\r\nLink: </s.css>\r\nSet-Cookie: early=1; Path=/\r\n\r\n"
        "HTTP/1.1 200 OK\r\nContent-Length: 1\r\n\r\nx";
    // The interim 103 response's Link header and cookie are dropped, so resp holds only the final
    // response's status, headers and body.
    EXPECT_EQ(p.Feed(bytes.data(), bytes.size()), IVxHttp::ERR_SUCC);
    EXPECT_EQ(resp.nStatus, 200);
    EXPECT_EQ(resp.mapHeader.count("link"), 0u);
    EXPECT_EQ(resp.mapHeader.count("content-length"), 1u);
    EXPECT_TRUE(resp.mapCookie.empty());
    EXPECT_EQ(sink.body, "x");
}
