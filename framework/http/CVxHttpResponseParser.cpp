// Incremental HTTP/1.x response reader: header search and parsing, then the body
// cut by content length, chunked framing or the server closing the connection.
#include "http/CVxHttpResponseParser.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The blank line that ends a header, searched as exactly these four bytes.
const char kBlankLine[] = "\r\n\r\n";

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Decimal value of a whole header value; false when it is not a plain number.
bool ParseDecimal(const StringT<char>& text, unsigned long long limit, unsigned long long& out) {
    // The limit is checked after every digit, so out never overflows: with limit 4096, "5000"
    // fails at its fourth digit, and "12a" fails at the letter.
    out = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c < '0' || c > '9') return false;
        out = out * 10 + (unsigned)(c - '0');
        if (out > limit) return false;
    }
    return true;
}

}  // namespace

CVxHttpResponseParser::CVxHttpResponseParser()
    : m_pResponse(nullptr), m_pHandler(nullptr), m_bNoBody(false), m_uMaxBody(0),
      m_eState(STATE_HEADER), m_uScanFrom(0), m_uLeft(0), m_uBodyBytes(0), m_uTrailerBytes(0), m_nResult(PARSE_MORE) {}

// Resets every field so one parser can read several responses in turn; the options are copied.
void CVxHttpResponseParser::Begin(IVxHttp::Response* pResponse, IHandler* pHandler,
                                  const IVxHttp::Options& options, bool bNoBody, unsigned uMaxBody) {
    m_pResponse = pResponse;
    m_pHandler = pHandler;
    m_options = options;
    m_bNoBody = bNoBody;
    m_uMaxBody = uMaxBody;
    m_eState = STATE_HEADER;
    m_strHead.clear();
    m_uScanFrom = 0;
    m_uLeft = 0;
    m_uBodyBytes = 0;
    m_uTrailerBytes = 0;
    m_nResult = PARSE_MORE;
}

int CVxHttpResponseParser::Feed(const char* data, size_t len) {
    const char* p = data;
    const char* end = data + len;
    // FeedHeader takes all of the input and passes any bytes after the blank line to the body
    // itself, so p is already at end when the body step below runs.
    if (m_eState == STATE_HEADER) {
        int r = FeedHeader(p, end);
        if (r != PARSE_MORE) return r;
    }
    // Once a result is decided, any further feed returns that same result.
    if (m_eState == STATE_DONE) return m_nResult;
    // After a garbage status line, every further byte is discarded.
    if (m_eState == STATE_GARBAGE || m_eState == STATE_HEADER) return PARSE_MORE;
    return FeedBody(p, end);
}

// Only a body framed by the close succeeds here; a close in any other state, including mid-header
// or mid-chunk, is a reset.
int CVxHttpResponseParser::OnClosed() {
    if (m_eState == STATE_DONE) return m_nResult;
    if (m_eState == STATE_CLOSE) return Finish(IVxHttp::ERR_SUCC);
    return Finish(IVxHttp::ERR_CONN_RESET);
}

int CVxHttpResponseParser::Finish(int code) {
    m_eState = STATE_DONE;
    m_nResult = code;
    // Frees whatever partial header or line was held.
    m_strHead.clear();
    return code;
}

// ---- Header ---------------------------------------------------------------

int CVxHttpResponseParser::FeedHeader(const char*& p, const char* end) {
    m_strHead.append(p, (size_t)(end - p));
    p = end;
    for (;;) {
        // h counts the header bytes before the blank line.
        size_t h = m_strHead.find(kBlankLine, m_uScanFrom, 4);
        if (h == std::string::npos) {
            // The extra 3 bytes allow a partial blank line after a full-size header: with a bound
            // of 8192, 8195 buffered bytes still wait, while 8196 fail.
            if (m_strHead.size() > (size_t)m_options.uMaxHeaderBytes + 3) {
                WriteLog("VxHttp: Response header over %u bytes!", m_options.uMaxHeaderBytes);
                return Finish(IVxHttp::ERR_HEADER_FORMAT);
            }
            // Restarting three bytes back finds a blank line split over feeds: a 100-byte buffer
            // ending in CR LF CR is searched again from 97.
            m_uScanFrom = m_strHead.size() > 3 ? m_strHead.size() - 3 : 0;
            return PARSE_MORE;
        }
        if (h > m_options.uMaxHeaderBytes) {
            WriteLog("VxHttp: Response header over %u bytes!", m_options.uMaxHeaderBytes);
            return Finish(IVxHttp::ERR_HEADER_FORMAT);
        }
        // The bytes after the blank line are copied out before the swap replaces the buffer; they
        // may hold the next interim header or the body.
        std::string rest = m_strHead.substr(h + 4);
        bool bStatusLine = ParseHeader(StringT<char>(m_strHead.data(), h), *m_pResponse);
        m_strHead.swap(rest);
        m_uScanFrom = 0;
        if (!bStatusLine) {
            // An unreadable status line never becomes readable: wait for the close or the timeout.
            m_strHead.clear();
            m_eState = STATE_GARBAGE;
            return PARSE_MORE;
        }
        // Interim headers are parsed and then discarded, and the loop looks for the next header in
        // the leftover bytes.
        if (!IsInterim(m_pResponse->nStatus)) break;
        // 100 Continue, 103 Early Hints and the like: the final response follows.
        m_pResponse->nStatus = 0;
        m_pResponse->mapHeader.clear();
        m_pResponse->mapCookie.clear();
    }
    std::string rest;
    rest.swap(m_strHead);
    int r = StartBody();
    if (r != PARSE_MORE) return r;
    const char* q = rest.data();
    return FeedBody(q, q + rest.size());
}

// An informational status other than 101 (which would switch protocols) is not the answer.
bool CVxHttpResponseParser::IsInterim(int status) {
    return status >= 100 && status < 200 && status != 101;
}

bool CVxHttpResponseParser::ParseHeader(const StringT<char>& strHeader, IVxHttp::Response& response) {
    IF_NOT(!strHeader.empty()) return false;
    std::vector<StringT<char> > lines;
    CStrUtil::Split(strHeader, lines, "\r\n", false, 0);
    if (lines.empty()) return false;
    std::vector<StringT<char> > status;
    // At most three fields, so a reason phrase with spaces stays whole; "HTTP/1.1 204" with no
    // reason has two fields and is rejected.
    CStrUtil::Split(lines[0], status, " ", false, 3);
    if (status.size() != 3) return false;
    // A status code that is not numeric gives 0.
    response.nStatus = atoi(status[1].c_str());
    for (size_t i = 1; i < lines.size(); ++i) {
        std::vector<StringT<char> > pair;
        CStrUtil::Split(lines[i], pair, ":", false, 2);
        // The first line without a colon ends the header fields; the lines after it are ignored.
        if (pair.size() != 2) break;
        StringT<char> value = pair[1];
        value.Trim();
        // Set-Cookie is matched case-sensitively. Only the name=value before the first ';' is
        // kept; a cookie with no ';' is skipped, and one whose pair holds another '=' is dropped.
        if (pair[0] == "Set-Cookie") {
            size_t semi = value.find(';');
            if (semi == std::string::npos) continue;
            StringT<char> cookie(value.substr(0, semi));
            cookie.Trim();
            std::vector<StringT<char> > kv;
            CStrUtil::Split(cookie, kv, "=", false, 0);
            if (kv.size() == 2) response.mapCookie[kv[0]] = kv[1];
            continue;
        }
        StringT<char> name = pair[0];
        // Names and values are lowercased, which the framing checks rely on when they compare with
        // "chunked" and read content-length.
        name.toLower();
        value.toLower();
        response.mapHeader.insert(std::make_pair(name, value));
    }
    return true;
}

// ---- Body -----------------------------------------------------------------

int CVxHttpResponseParser::StartBody() {
    // The handler sees the final header first and may end the response before any body is read.
    int r = m_pHandler->OnHeader(*m_pResponse);
    if (r != PARSE_MORE) return Finish(r);
    int status = m_pResponse->nStatus;
    // HEAD, 204 and 304 have no body, whatever their headers say.
    if (m_bNoBody || status == 204 || status == 304) return Finish(IVxHttp::ERR_SUCC);

    const IVxHttp::StringMap& headers = m_pResponse->mapHeader;
    IVxHttp::StringMap::const_iterator te = headers.find("transfer-encoding");
    if (te != headers.end()) {
        // Transfer-encoding wins over content-length. Only the exact value chunked is read, so
        // "gzip, chunked" fails.
        if (te->second != "chunked") {
            WriteLog("VxHttp: Unsupported transfer-encoding: %s.", te->second.c_str());
            return Finish(IVxHttp::ERR_DECODE);
        }
        m_eState = STATE_CHUNK_SIZE;
        return PARSE_MORE;
    }
    IVxHttp::StringMap::const_iterator cl = headers.find("content-length");
    // With neither header the body runs until the server closes, which OnClosed turns into
    // success.
    if (cl == headers.end()) {
        m_eState = STATE_CLOSE;
        return PARSE_MORE;
    }
    unsigned long long length = 0;
    if (!ParseDecimal(cl->second, m_uMaxBody, length)) {
        WriteLog("VxHttp: Bad or oversized content-length: %s.", cl->second.c_str());
        return Finish(IVxHttp::ERR_DECODE);
    }
    // A zero length ends the response with nothing to read.
    if (length == 0) return Finish(IVxHttp::ERR_SUCC);
    m_uLeft = length;
    m_eState = STATE_LENGTH;
    return PARSE_MORE;
}

// Bytes are counted before the handler sees them, so the bound also holds for close and chunked
// framing, where no length was checked up front.
int CVxHttpResponseParser::EmitBody(const char* data, size_t len) {
    if (len == 0) return IVxHttp::ERR_SUCC;
    m_uBodyBytes += len;
    if (m_uBodyBytes > m_uMaxBody) {
        WriteLog("VxHttp: Response body over %u bytes!", m_uMaxBody);
        return IVxHttp::ERR_DECODE;
    }
    return m_pHandler->OnBody(data, len);
}

// Collects one CRLF-ended line into m_strHead (without the CRLF).
int CVxHttpResponseParser::TakeLine(const char*& p, const char* end, bool& bHaveLine) {
    bHaveLine = false;
    while (p < end) {
        const char* nl = (const char*)memchr(p, '\n', (size_t)(end - p));
        const char* stop = nl ? nl + 1 : end;
        m_strHead.append(p, (size_t)(stop - p));
        p = stop;
        // The bound includes the CRLF and holds across feeds, since the line accumulates in
        // m_strHead.
        if (m_strHead.size() > (size_t)m_options.uMaxHeaderBytes) {
            WriteLog("VxHttp: Chunk line over %u bytes!", m_options.uMaxHeaderBytes);
            return IVxHttp::ERR_DECODE;
        }
        size_t n = m_strHead.size();
        // A line ends only at a newline right after CR; a bare newline stays in the buffer and
        // collection goes on.
        if (nl && n >= 2 && m_strHead[n - 2] == '\r') {
            m_strHead.resize(n - 2);
            bHaveLine = true;
            return IVxHttp::ERR_SUCC;
        }
    }
    return IVxHttp::ERR_SUCC;
}

int CVxHttpResponseParser::OnChunkSizeLine() {
    size_t i = 0;
    while (i < m_strHead.size() && (m_strHead[i] == ' ' || m_strHead[i] == '\t')) ++i;
    unsigned long long size = 0;
    size_t digits = 0;
    // Hex digits are read up to the first other character, so extensions are ignored: "1A;x=y"
    // gives 26. The bound is checked after each digit, so the value cannot overflow.
    for (int d; i < m_strHead.size() && (d = HexDigit(m_strHead[i])) >= 0; ++i, ++digits) {
        size = size * 16 + (unsigned)d;
        if (size > m_options.uMaxChunkBytes) {
            WriteLog("VxHttp: Chunk over %u bytes!", m_options.uMaxChunkBytes);
            return IVxHttp::ERR_DECODE;
        }
    }
    if (digits == 0) {
        WriteLog("VxHttp: Bad chunk size line.");
        return IVxHttp::ERR_DECODE;
    }
    m_strHead.clear();
    m_uLeft = size;
    // A zero size marks the last chunk; trailer lines follow it.
    m_eState = size == 0 ? STATE_TRAILER : STATE_CHUNK_DATA;
    return IVxHttp::ERR_SUCC;
}

// Trailer fields are not kept, but together they get the header's bound: a server
// that sends trailer lines without end would otherwise hold the request forever.
int CVxHttpResponseParser::OnTrailerLine() {
    // The 2 counts the CRLF that TakeLine removed.
    m_uTrailerBytes += m_strHead.size() + 2;
    m_strHead.clear();
    if (m_uTrailerBytes > m_options.uMaxHeaderBytes) {
        WriteLog("VxHttp: Response trailer over %u bytes!", m_options.uMaxHeaderBytes);
        return IVxHttp::ERR_DECODE;
    }
    return IVxHttp::ERR_SUCC;
}

int CVxHttpResponseParser::FeedBody(const char*& p, const char* end) {
    while (m_eState != STATE_DONE) {
        // Every case either consumes at least one byte or returns, so the loop ends when the input
        // does.
        if (p >= end) return PARSE_MORE;
        int r = IVxHttp::ERR_SUCC;
        switch (m_eState) {
        case STATE_CLOSE:
            r = EmitBody(p, (size_t)(end - p));
            p = end;
            break;
        case STATE_LENGTH:
        case STATE_CHUNK_DATA: {
            size_t n = (size_t)(end - p);
            // Takes no more than the body or chunk still holds: with 10 left and 25 received, 10
            // go out, and the other 15 go on to the chunk's CRLF and the next size line in this
            // same call.
            if (n > m_uLeft) n = (size_t)m_uLeft;
            r = EmitBody(p, n);
            p += n;
            m_uLeft -= n;
            if (r == IVxHttp::ERR_SUCC && m_uLeft == 0) {
                // Any bytes after a length-framed body are left unread.
                if (m_eState == STATE_LENGTH) return Finish(IVxHttp::ERR_SUCC);
                m_eState = STATE_CHUNK_END;
            }
            break;
        }
        case STATE_CHUNK_END:
            // The CRLF after chunk data is taken one byte at a time, since it may be split over
            // feeds.
            m_strHead.push_back(*p++);
            if (m_strHead.size() == 2) {
                if (m_strHead != "\r\n") {
                    WriteLog("VxHttp: Chunk data not followed by CRLF.");
                    r = IVxHttp::ERR_DECODE;
                }
                m_strHead.clear();
                m_eState = STATE_CHUNK_SIZE;
            }
            break;
        case STATE_CHUNK_SIZE:
        case STATE_TRAILER: {
            bool bLine = false;
            r = TakeLine(p, end, bLine);
            if (r != IVxHttp::ERR_SUCC || !bLine) break;
            if (m_eState == STATE_CHUNK_SIZE) {
                r = OnChunkSizeLine();
            } else if (m_strHead.empty()) {
                return Finish(IVxHttp::ERR_SUCC);
            } else {
                r = OnTrailerLine();
            }
            break;
        }
        // States without body framing take nothing.
        default:
            return PARSE_MORE;
        }
        if (r != IVxHttp::ERR_SUCC) return Finish(r);
    }
    // Reached only when the call began after Finish, so this is the stored result.
    return m_nResult;
}
