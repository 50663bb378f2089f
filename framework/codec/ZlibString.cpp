// zlib string streams (RFC 1950): compressed and expanded in 4,096-byte chunks.
#include <algorithm>
#include <zlib.h>
#include "VxCodec.h"
#include "VxLog.h"

namespace Vx {
namespace Zlib {

namespace {
// The size of both each input slice handed to zlib and the stack output buffer.
const size_t CHUNK = 4096;

void Append(StringT<char>& out, const unsigned char* buf, size_t uHave) {
    out.append(reinterpret_cast<const char*>(buf), uHave);
}
}  // namespace

StringT<char> Deflate(const StringT<char>& strData) {
    StringT<char> result;
    // Empty input returns an empty string, without even a zlib header.
    if (strData.empty()) return result;
    z_stream strm = z_stream();
    if (deflateInit(&strm, Z_DEFAULT_COMPRESSION) != Z_OK) {
        WriteLog("Zlib: deflateInit failed");
        return result;
    }
    unsigned char buf[CHUNK];
    const unsigned char* in = reinterpret_cast<const unsigned char*>(strData.data());
    size_t left = strData.size();
    int ret = Z_OK;
    while (left > 0) {
        const size_t take = std::min(left, CHUNK);
        // Only the last slice asks for Z_FINISH, so the stream's trailer follows the final input,
        // while earlier slices may hold output back.
        const int flush = take == left ? Z_FINISH : Z_NO_FLUSH;
        strm.next_in = const_cast<unsigned char*>(in);
        strm.avail_in = (uInt)take;
        // Drains output 4,096 bytes at a time. A buffer that came back completely full may mean
        // more output is waiting, so deflate runs again.
        do {
            strm.next_out = buf;
            strm.avail_out = CHUNK;
            ret = deflate(&strm, flush);
            ASSERT(ret != Z_STREAM_ERROR);
            Append(result, buf, CHUNK - strm.avail_out);
        } while (strm.avail_out == 0);
        ASSERT(strm.avail_in == 0);
        in += take;
        left -= take;
    }
    ASSERT(ret == Z_STREAM_END);
    deflateEnd(&strm);
    return result;
}

StringT<char> Inflate(const StringT<char>& strData, bool* pbOk) {
    StringT<char> result;
    bool ok = true;
    // Set to true at once so that empty input reports success.
    if (pbOk) *pbOk = true;
    if (strData.empty()) return result;
    z_stream strm = z_stream();
    if (inflateInit(&strm) != Z_OK) {
        WriteLog("Zlib: inflateInit failed");
        if (pbOk) *pbOk = false;
        return result;
    }
    unsigned char buf[CHUNK];
    const unsigned char* in = reinterpret_cast<const unsigned char*>(strData.data());
    size_t left = strData.size();
    int ret = Z_OK;
    // Stops at Z_STREAM_END, so any bytes after the end of the zlib stream are never read.
    while (left > 0 && ret != Z_STREAM_END && ok) {
        const size_t take = std::min(left, CHUNK);
        strm.next_in = const_cast<unsigned char*>(in);
        strm.avail_in = (uInt)take;
        do {
            strm.next_out = buf;
            strm.avail_out = CHUNK;
            ret = inflate(&strm, Z_NO_FLUSH);
            ASSERT(ret != Z_STREAM_ERROR);
            // Z_BUF_ERROR is not among these codes, because zlib returns it when it only lacks
            // input or output room.
            if (ret == Z_NEED_DICT || ret == Z_DATA_ERROR || ret == Z_MEM_ERROR || ret == Z_STREAM_ERROR) {
                WriteLog("Zlib: inflate failed (%d, %s) after %u bytes", ret,
                         strm.msg ? strm.msg : "no message", (unsigned)result.size());
                ok = false;
                break;
            }
            Append(result, buf, CHUNK - strm.avail_out);
            // Checked after each appended chunk. The result is cut to exactly the ceiling and
            // reported as a failure, so at most one chunk beyond the ceiling is held.
            if (result.size() > GetMaxDecodedSize()) {
                WriteLog("Zlib: inflated data exceeds %u bytes, refused", (unsigned)GetMaxDecodedSize());
                result.resize(GetMaxDecodedSize());
                ok = false;
                break;
            }
        } while (strm.avail_out == 0 && ret != Z_STREAM_END);
        in += take;
        left -= take;
    }
    // All input was used without reaching Z_STREAM_END, so the stream ended early.
    if (ok && ret != Z_STREAM_END) {
        WriteLog("Zlib: stream truncated after %u input bytes", (unsigned)strData.size());
        ok = false;
    }
    inflateEnd(&strm);
    if (pbOk) *pbOk = ok;
    return result;
}

}  // namespace Zlib
}  // namespace Vx
