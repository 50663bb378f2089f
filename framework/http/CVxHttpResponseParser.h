// Incremental reader of an HTTP/1.x response: finds and parses the header, then
// cuts the body by its framing (length, chunked or closed connection) into a handler.
#pragma once
#include <cstddef>
#include <string>
#include "IVxHttp.h"

class CVxHttpResponseParser {
public:
    enum { PARSE_MORE = -1 };  // the response is not complete yet

    // Receives the parsed header and the decoded body bytes.
    class IHandler {
    public:
        virtual ~IHandler() {}
        // The header is in: PARSE_MORE to go on with the body, or the final result code.
        virtual int OnHeader(IVxHttp::Response& response) = 0;
        // Decoded body bytes: ERR_SUCC to go on, or the final result code.
        virtual int OnBody(const char* data, size_t len) = 0;
    };

    CVxHttpResponseParser();
    // Starts a response; bNoBody for a HEAD request; uMaxBody bounds the decoded body.
    void Begin(IVxHttp::Response* pResponse, IHandler* pHandler, const IVxHttp::Options& options, bool bNoBody,
               unsigned uMaxBody);
    // Feeds received bytes: PARSE_MORE, or the final result code once decided.
    int Feed(const char* data, size_t len);
    // The server closed the connection: the final result code.
    int OnClosed();
    bool IsHeaderDone() const { return m_eState > STATE_HEADER && m_eState != STATE_GARBAGE; }

    // Parses header text (the bytes before the blank line) into the response;
    // false when the status line does not split into three fields (then nothing is parsed).
    static bool ParseHeader(const StringT<char>& strHeader, IVxHttp::Response& response);
    // Whether a status is an interim answer, skipped while waiting for the final one.
    static bool IsInterim(int status);

private:
    enum EState {
        STATE_HEADER,      // collecting the header
        STATE_GARBAGE,     // the status line did not parse; nothing more is read
        STATE_LENGTH,      // body of a known length
        STATE_CLOSE,       // body ends when the server closes
        STATE_CHUNK_SIZE,  // collecting a chunk-size line
        STATE_CHUNK_DATA,  // inside a chunk's data
        STATE_CHUNK_END,   // expecting the CRLF after a chunk's data
        STATE_TRAILER,     // trailer lines after the last chunk
        STATE_DONE,
    };

    int FeedHeader(const char*& p, const char* end);
    int StartBody();
    int FeedBody(const char*& p, const char* end);
    int EmitBody(const char* data, size_t len);
    int TakeLine(const char*& p, const char* end, bool& bHaveLine);
    int OnChunkSizeLine();
    int OnTrailerLine();
    int Finish(int code);

    IVxHttp::Response* m_pResponse;
    IHandler* m_pHandler;
    IVxHttp::Options m_options;
    bool m_bNoBody;
    unsigned m_uMaxBody;
    EState m_eState;
    std::string m_strHead;            // header bytes, then the current chunk-size or trailer line
    size_t m_uScanFrom;               // where the next search for the blank line starts
    unsigned long long m_uLeft;       // bytes left in the body or the current chunk
    unsigned long long m_uBodyBytes;  // decoded body bytes so far
    size_t m_uTrailerBytes;           // trailer bytes so far, bounded like the header
    int m_nResult;
};
