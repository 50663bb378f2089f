// Where a worker puts a response body: in memory under the cap over all requests, or
// into the download sink, which must continue the file it holds or start it again.
#pragma once
#include "http/CVxHttpRequest.h"
#include "http/CVxHttpResponseParser.h"

// An ordinary request's body, kept in the response; its capacity is charged to the client.
class CVxHttpMemoryBody : public CVxHttpResponseParser::IHandler {
public:
    CVxHttpMemoryBody(HttpRequestListener* pListener, IVxHttp::Response& response)
        : m_pListener(pListener), m_response(response) {}
    int OnHeader(IVxHttp::Response&) override { return CVxHttpResponseParser::PARSE_MORE; }
    int OnBody(const char* data, size_t len) override;

private:
    HttpRequestListener* m_pListener;
    IVxHttp::Response& m_response;
};

// A download's body, written to the sink, with progress published to the client.
class CVxHttpDownloadBody : public CVxHttpResponseParser::IHandler {
public:
    CVxHttpDownloadBody(HttpRequestListener* pListener, unsigned uReqId, IHttpBufferReader* pSink)
        : m_pListener(pListener), m_uReqId(uReqId), m_pSink(pSink), m_nReceived(0), m_llRangeLeft(-1) {}
    // Refuses a status other than 200, 206 and 416, a 206 that does not continue the file
    // and a 416 that names another size; empties the file for a 200 (the whole resource).
    int OnHeader(IVxHttp::Response& response) override;
    // Refuses bytes past the end of a 206 response's content-range.
    int OnBody(const char* data, size_t len) override;
    // The body ended as its framing says: ERR_CONN_RESET when a 206 response brought fewer
    // bytes than its content-range names (a connection closed early), else ERR_SUCC.
    int OnEnd() const;

    // Whether a 206 response's content-range starts at the file's size and, with a
    // content-length, spans exactly the body.
    static bool ContinuesFile(const IVxHttp::Response& response, long long fileSize);
    // The number of bytes a 206 response's content-range spans; -1 when unreadable.
    static long long RangeLength(const IVxHttp::Response& response);
    // Whether a 416 response's content-range ("bytes */N") names the file's size; true
    // without one.
    static bool FileIsComplete(const IVxHttp::Response& response, long long fileSize);

private:
    static const char* RangeText(const IVxHttp::Response& response);

    HttpRequestListener* m_pListener;
    unsigned m_uReqId;
    IHttpBufferReader* m_pSink;
    int m_nReceived;
    long long m_llRangeLeft;  // bytes a 206 response still owes its content-range; -1 otherwise
};
