// Fuzz target: the HTTP response reader (status line, interim responses, header fields,
// chunked and length framing), fed in slices whose sizes come from the input's first
// byte, and the check that a partial download continues its file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "IVxMemery.h"
#include "http/CVxHttpBodies.h"
#include "http/CVxHttpResponseParser.h"

namespace {

class CountingBody : public CVxHttpResponseParser::IHandler {
public:
    int OnHeader(IVxHttp::Response&) override { return CVxHttpResponseParser::PARSE_MORE; }
    int OnBody(const char* data, size_t len) override {
        for (size_t i = 0; i < len; ++i) m_uSum += (unsigned char)data[i];
        m_uBytes += len;
        return IVxHttp::ERR_SUCC;
    }
    size_t m_uBytes = 0;
    unsigned m_uSum = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool s_bInit = (IVxMemery::CreateInstance("fuzz"), true);
    (void)s_bInit;
    if (size == 0) return 0;
    size_t step = (size_t)(data[0] % 16) + 1;
    const char* text = (const char*)data + 1;
    size_t len = size - 1;

    IVxHttp::Options opt;
    opt.uMaxHeaderBytes = 4096;
    opt.uMaxChunkBytes = 1 << 16;
    opt.uMaxBodyBytes = 1 << 20;
    IVxHttp::Response response;
    CountingBody body;
    CVxHttpResponseParser parser;
    parser.Begin(&response, &body, opt, (data[0] & 0x80) != 0, opt.uMaxBodyBytes);
    int r = CVxHttpResponseParser::PARSE_MORE;
    for (size_t off = 0; off < len && r == CVxHttpResponseParser::PARSE_MORE; off += step) {
        size_t n = len - off < step ? len - off : step;
        r = parser.Feed(text + off, n);
    }
    r = parser.OnClosed();
    if (response.nStatus == 206) (void)CVxHttpDownloadBody::ContinuesFile(response, (long long)len);
    if (response.nStatus == 416) (void)CVxHttpDownloadBody::FileIsComplete(response, (long long)len);
    if (body.m_uBytes > opt.uMaxBodyBytes || body.m_uBytes > len) __builtin_trap();
    if (r < IVxHttp::ERR_SUCC || r > IVxHttp::ERR_FILE_WRITE) __builtin_trap();
    return 0;
}
