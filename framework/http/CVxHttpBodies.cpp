// Body handlers of the HTTP worker: in-memory bodies and download files.
#include "http/CVxHttpBodies.h"

#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

typedef CVxHttpResponseParser Parser;

// A server may announce a body near the int range on top of a large file: clamp, never overflow.
int ClampedSum(int a, int b) {
    long long s = (long long)a + (long long)b;
    return s > INT_MAX ? INT_MAX : (s < INT_MIN ? INT_MIN : (int)s);
}

// Reads the digits at p into out; false when there are none or they run past 2^62.
bool ReadNumber(const char*& p, long long& out) {
    const char* start = p;
    out = 0;
    while (*p >= '0' && *p <= '9') {
        if (out > (1LL << 62) / 10) return false;
        out = out * 10 + (*p++ - '0');
    }
    return p != start;
}

}  // namespace

// ---- In memory ------------------------------------------------------------

int CVxHttpMemoryBody::OnBody(const char* data, size_t len) {
    IVxHttp::ByteVec& body = m_response.vecBody;
    const size_t need = body.size() + len;
    if (need > body.capacity()) {
        // Grow as the vector would, but charge the growth before it is allocated.
        const size_t cap = body.capacity();
        size_t grown = cap * 2 > need ? cap * 2 : need;
        if (!m_pListener->ChargeBody(grown - cap)) {
            grown = need;
            if (!m_pListener->ChargeBody(grown - cap)) {
                WriteLog("VxHttp: Response bodies of all requests over their cap!");
                return IVxHttp::ERR_DECODE;
            }
        }
        body.reserve(grown);
    }
    body.insert(body.end(), data, data + len);
    return IVxHttp::ERR_SUCC;
}

// ---- Download file --------------------------------------------------------

// The text after "bytes" and its spaces in the content-range header, or NULL.
const char* CVxHttpDownloadBody::RangeText(const IVxHttp::Response& response) {
    IVxHttp::StringMap::const_iterator cr = response.mapHeader.find("content-range");
    if (cr == response.mapHeader.end()) return nullptr;
    const char* p = cr->second.c_str();
    if (strncmp(p, "bytes", 5) != 0) return nullptr;
    p += 5;
    while (*p == ' ') ++p;
    return p;
}

namespace {

// Reads "first-last/" of a content-range; false when it is not that form or last < first.
bool ReadRange(const char* p, long long& first, long long& last) {
    if (!p || !ReadNumber(p, first) || *p++ != '-' || !ReadNumber(p, last) || *p != '/') return false;
    return last >= first;
}

}  // namespace

long long CVxHttpDownloadBody::RangeLength(const IVxHttp::Response& response) {
    long long first = 0, last = 0;
    return ReadRange(RangeText(response), first, last) ? last - first + 1 : -1;
}

bool CVxHttpDownloadBody::ContinuesFile(const IVxHttp::Response& response, long long fileSize) {
    long long first = 0, last = 0;
    if (!ReadRange(RangeText(response), first, last) || first != fileSize) return false;
    IVxHttp::StringMap::const_iterator cl = response.mapHeader.find("content-length");
    if (cl == response.mapHeader.end()) return true;
    return last - first + 1 == atoll(cl->second.c_str());
}

bool CVxHttpDownloadBody::FileIsComplete(const IVxHttp::Response& response, long long fileSize) {
    const char* p = RangeText(response);
    long long full = 0;
    if (!p || *p++ != '*' || *p++ != '/') return true;  // nothing to compare with
    return ReadNumber(p, full) && full == fileSize;
}

int CVxHttpDownloadBody::OnHeader(IVxHttp::Response& response) {
    int total = 0, body = 0;
    m_pListener->ParseDownloadHeader(response, total, body);
    const int status = response.nStatus;
    if (status != 200 && status != 206 && status != 416) return IVxHttp::ERR_HEADER_FORMAT;
    const int init = m_pSink->GetInitFileSize();
    if ((status == 206 && !ContinuesFile(response, init)) || (status == 416 && !FileIsComplete(response, init))) {
        IVxHttp::StringMap::const_iterator cr = response.mapHeader.find("content-range");
        WriteLog("VxHttp: Download refused: status %d, content-range \"%s\", file of %d bytes.", status,
                 cr == response.mapHeader.end() ? "" : cr->second.c_str(), init);
        return IVxHttp::ERR_HEADER_FORMAT;
    }
    // A 200 is the whole resource: appended to what the file holds it would corrupt it.
    if (status == 200 && init > 0 && !m_pSink->TruncateFile()) return IVxHttp::ERR_FILE_WRITE;
    m_llRangeLeft = status == 206 ? RangeLength(response) : -1;
    // Partial content without a length is as long as its range: the progress total is
    // then the file's size once the range is in, not what the file held before.
    if (status == 206 && response.mapHeader.find("content-length") == response.mapHeader.end())
        body = m_llRangeLeft > INT_MAX ? INT_MAX : (int)m_llRangeLeft;
    m_pSink->SetFileSize(total, body);
    return status == 416 ? (int)IVxHttp::ERR_SUCC : (int)Parser::PARSE_MORE;
}

int CVxHttpDownloadBody::OnBody(const char* data, size_t len) {
    if (m_llRangeLeft >= 0) {
        // A body without a length (chunked) may run past its range: it would not fit the file.
        if ((long long)len > m_llRangeLeft) {
            WriteLog("VxHttp: Download body runs past its content-range.");
            return IVxHttp::ERR_DECODE;
        }
        m_llRangeLeft -= (long long)len;
    }
    if (!m_pSink->ReadBuffer(data, (int)len)) return IVxHttp::ERR_FILE_WRITE;
    m_nReceived += (int)len;
    m_pSink->SetHasRecvSize(m_nReceived);
    int init = m_pSink->GetInitFileSize();
    m_pListener->SetDownloadInfo(m_uReqId, ClampedSum(m_pSink->GetFileSize(), init),
                                 ClampedSum(init, m_pSink->GetHasRecvSize()));
    return IVxHttp::ERR_SUCC;
}

int CVxHttpDownloadBody::OnEnd() const {
    if (m_llRangeLeft <= 0) return IVxHttp::ERR_SUCC;
    WriteLog("VxHttp: Download closed %lld bytes short of its content-range.", m_llRangeLeft);
    return IVxHttp::ERR_CONN_RESET;
}
