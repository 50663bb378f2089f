// The framework's HTTP/1.x client: the request and response records, download
// progress, result codes and the client service that runs requests on workers.
#pragma once
#include <map>
#include <vector>
#include "IHttpBufferReader.h"
#include "IVxMemery.h"
#include "StringT.h"
#include "TEvent.h"
#include "VxLog.h"

class IVxHttp : public Interface {
public:
    // Result of one exchange (also script constants of the same names).
    enum {
        ERR_SUCC = 0,           // the response was received completely
        ERR_CREATE_THREAD = 1,  // the request's worker thread could not be started
        ERR_HEADER_FORMAT = 2,  // request fields hold CR/LF/NUL, or the response header is unusable
                                // (for a download: a status or range that does not continue the file)
        ERR_CREATE_SOCKET = 3,  // the TCP socket could not be created
        ERR_GETHOSTBYNAME = 4,  // the host did not resolve
        ERR_CONNECT = 5,        // refused, failed or timed out connecting
        ERR_SEND = 6,           // send failed (nSocketErrno holds errno)
        ERR_RECV = 7,           // recv failed (nSocketErrno holds errno)
        ERR_TIMEOUT = 8,        // sending, waiting for data, the header or a slow body took too long
        ERR_DECODE = 9,         // the body framing is invalid or over its bounds (one or all bodies)
        ERR_CONN_RESET = 10,    // the server closed before the response was complete
        ERR_FILE_WRITE = 11,    // the download file could not be opened or written
    };

    typedef StringT<char> String;
    typedef std::map<String, String> StringMap;
    typedef std::vector<char> ByteVec;

    // What came back from the server in the last attempt.
    class Response {
    public:
        int nStatus;          // status code, 0 until parsed
        StringMap mapHeader;  // headers other than Set-Cookie, lower-cased, values trimmed
        ByteVec vecBody;      // decoded body; empty for downloads
        StringMap mapCookie;  // cookies from Set-Cookie headers
        unsigned nSendSize;   // request bytes sent in the attempt
        unsigned nRecvSize;   // bytes received in the attempt, header included

        Response() { Reset(); }
        void Reset() {
            nStatus = 0;
            nSendSize = 0;
            nRecvSize = 0;
            mapHeader.clear();
            mapCookie.clear();
            vecBody.clear();
        }
    };

    // One HTTP exchange: what to send, then the result of the last attempt.
    class Request {
    public:
        unsigned uReqId;
        String strMethod;  // "POST" by default
        bool bHttpNewVer;  // true: HTTP/1.1, false: HTTP/1.0
        String strHost;    // resolved, and the Host header's value
        unsigned short usPort;
        String strAction;       // request target, "/" by default
        String strParam;        // carried with the record, never sent
        StringMap Header;       // extra headers, sent in key order
        ByteVec Buffer;         // request body
        StringMap Cookie;       // sent in key order in one Cookie line
        int nErrorCode;         // result of the last attempt
        int nSocketErrno;       // errno of a failed send/recv, else 0
        unsigned char ucRetry;  // attempts left after a failed one
        int nTimeReq;           // milliseconds of the successful attempt, 0 after a failure
        Response objResponse;
        bool bDownloadFile;                // the body goes to pBufferReader
        IHttpBufferReader* pBufferReader;  // owned download sink

        static unsigned GetReqId() { return ++s_uReqIdCounter; }

        Request()
            : uReqId(GetReqId()),
              strMethod("POST"),
              bHttpNewVer(true),
              usPort(80),
              strAction("/"),
              nErrorCode(0),
              nSocketErrno(0),
              ucRetry(0),
              nTimeReq(0),
              bDownloadFile(false),
              pBufferReader(nullptr) {}
        // Copies every field and the id; a sink is replaced by a fresh one naming the same file.
        Request(const Request& other);
        Request& operator=(const Request&) = delete;
        virtual ~Request() { DestroyReader(); }

        // A tracked heap copy (same id); NULL when the allocation fails.
        Request* Clone() const { return VX_NEW(Request, *this); }
        void AddHeader(const String& name, const String& value) { Header.insert(std::make_pair(name, value)); }
        void AddCookie(const String& name, const String& value) { Cookie.insert(std::make_pair(name, value)); }
        // Replaces the body with all bytes of data (NUL bytes included).
        void AddBuffer(const String& data) { Buffer.assign(data.begin(), data.end()); }
        // Sends the body to the file at path (opened for appending when an attempt starts).
        bool SetDownloadFile(const String& path);
        bool IsSucc() const { return nErrorCode == ERR_SUCC; }
        void Reset() {
            nErrorCode = 0;
            nSocketErrno = 0;
            nTimeReq = 0;
            objResponse.Reset();
        }

    private:
        void DestroyReader();
        static unsigned s_uReqIdCounter;
    };

    // Download progress of one request id.
    struct DownloadInfo {
        int nRecvSize;   // bytes the target file holds so far
        int nTotalSize;  // size the file is expected to reach
    };

    // Timeouts, worker pacing and the bounds put on what a server may send.
    struct Options {
        unsigned uConnectTimeoutMs = 10000;
        unsigned uSendTimeoutMs = 10000;           // header and body share this budget
        unsigned uRecvTimeoutMs = 40000;           // longest silence while receiving
        unsigned uHeaderTimeoutMs = 60000;         // request sent to final response header in (0: none)
        unsigned uMinBodyBytes = 1024;             // a body slower than this many bytes per window
        unsigned uMinBodyWindowMs = 60000;         //   times out (either 0: no minimum rate)
        int nWorkerIntervalMs = 50;                // pause between a worker's idle rounds
        unsigned uMaxHeaderBytes = 64u << 10;      // response header (and chunk trailer) size
        unsigned uMaxChunkBytes = 256u << 20;      // one chunk of a chunked body
        unsigned uMaxBodyBytes = 256u << 20;       // a body kept in memory (downloads: the int range)
        unsigned uMaxTotalBodyBytes = 512u << 20;  // all in-memory bodies the client holds together
        unsigned uRecvChunkBytes = 64u << 10;      // bytes asked for per recv
        int nRecvBufBytes = 0;                     // SO_RCVBUF of a request's socket (0: left to the system's tuning)
        int nSendBufBytes = 32768;                 // SO_SNDBUF of a request's socket (0: system default)
    };

    virtual bool Init() = 0;
    // Queues a tracked copy of r; the caller keeps its own record.
    virtual bool SendRequest(const Request& r) = 0;
    // Queues the request itself (the client owns it from now on); false for NULL.
    virtual bool PushRequest(Request* pRequest) = 0;
    // One finished request or NULL; the caller owns it (VX_DELETE).
    virtual Request* PopRequest() = 0;
    // A new download sink, no file opened; NULL when out of memory.
    virtual IHttpBufferReader* CreateHttpFile() = 0;
    // Progress of request id, NULL when it never reported; valid for the client's lifetime.
    virtual const DownloadInfo* GetDownloadInfo(unsigned id) = 0;
    // IPv4 address in network byte order, cached; 0 when the host does not resolve.
    virtual unsigned GetHostByName(const String& host) = 0;
    // File size expected at the end and body length of a download response; true always.
    virtual bool ParseDownloadHeader(const Response& response, int& total, int& body) = 0;
    virtual void SetDownloadInfo(unsigned id, int total, int recv) = 0;
    // Settings used by requests pushed from now on.
    virtual void SetOptions(const Options& options) = 0;
    virtual const Options& GetOptions() const = 0;

    static bool CreateInstance();
    static void ReleaseInstance();
    static IVxHttp* GetInstance();
    // A private client beside the process's one, for a caller that pops its own
    // finished requests; the caller destroys it with VX_DELETE. NULL when out of memory.
    static IVxHttp* CreateClient();
};
