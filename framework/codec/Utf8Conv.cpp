// GBK <-> UTF-8 conversion over iconv, with one process-wide converter per direction
// and one shared result buffer.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include "VxCodec.h"
#include "VxLog.h"

namespace Vx {
namespace Utf8 {

CConv::CConv(const char* szTo, const char* szFrom) : m_cd(iconv_open(szTo, szFrom)) {
    if (!IsOpen()) WriteLog("Utf8: no converter from %s to %s", szFrom, szTo);
}

CConv::~CConv() {
    if (IsOpen()) iconv_close(m_cd);
}

CConv::Result CConv::Convert(const char* lpIn, size_t uInLen, char* lpOut, size_t uOutLen,
                             size_t* puInUsed, size_t* puOutUsed, bool bZeroFill) {
    if (puInUsed) *puInUsed = 0;
    if (puOutUsed) *puOutUsed = 0;
    if (!lpIn || !lpOut || !IsOpen()) return CONV_NOT_OPEN;
    if (bZeroFill) memset(lpOut, 0, uOutLen);
    iconv(m_cd, nullptr, nullptr, nullptr, nullptr);  // back to the initial shift state
    char* in = const_cast<char*>(lpIn);
    char* out = lpOut;
    size_t inLeft = uInLen;
    size_t outLeft = uOutLen;
    Result result = CONV_DONE;
    if (iconv(m_cd, &in, &inLeft, &out, &outLeft) == (size_t)-1) {
        result = errno == E2BIG ? CONV_OUT_FULL : CONV_BAD_INPUT;
    }
    if (puInUsed) *puInUsed = uInLen - inLeft;
    if (puOutUsed) *puOutUsed = uOutLen - outLeft;
    return result;
}

bool CConv::Translate(const char* lpIn, size_t uInLen, char* lpOut, size_t uOutLen) {
    return Convert(lpIn, uInLen, lpOut, uOutLen, nullptr, nullptr) != CONV_NOT_OPEN;
}

namespace {

// The shared result, and how many of its bytes may hold text: the rest is zero.
StringT<char> s_strResult;
size_t s_uResultUsed = 0;
// A shared buffer above this size is let go by the next call that needs far less.
const size_t kKeepBytes = 64 * 1024;

// Length of the longest well-formed UTF-8 prefix (no overlong forms, no surrogates,
// nothing above U+10FFFF, no sequence cut short).
size_t Utf8ValidPrefix(const char* p, size_t uLen) {
    size_t i = 0;
    while (i < uLen) {
        const unsigned char c = (unsigned char)p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t uSeq;
        unsigned char lo = 0x80, hi = 0xBF;  // range of the second byte
        if (c >= 0xC2 && c <= 0xDF) uSeq = 2;
        else if (c >= 0xE0 && c <= 0xEF) uSeq = 3, lo = (c == 0xE0) ? 0xA0 : 0x80, hi = (c == 0xED) ? 0x9F : 0xBF;
        else if (c >= 0xF0 && c <= 0xF4) uSeq = 4, lo = (c == 0xF0) ? 0x90 : 0x80, hi = (c == 0xF4) ? 0x8F : 0xBF;
        else return i;
        if (uLen - i < uSeq) return i;
        const unsigned char c1 = (unsigned char)p[i + 1];
        if (c1 < lo || c1 > hi) return i;
        for (size_t k = 2; k < uSeq; ++k)
            if (((unsigned char)p[i + k] & 0xC0) != 0x80) return i;
        i += uSeq;
    }
    return uLen;
}

// Sizes the shared buffer as the caller's rule says (uSize when uNeed reaches its size);
// a large buffer left by an earlier call is replaced when this call needs far less.
void SizeShared(size_t uNeed, size_t uSize) {
    if (s_strResult.size() > kKeepBytes && s_strResult.size() / 2 > uSize) {
        StringT<char>(std::string(uSize, '\0')).swap(s_strResult);
        s_uResultUsed = 0;
    } else if (uNeed >= s_strResult.size()) {
        s_strResult.resize(uSize);
    }
}

// Converts the first uInLen bytes of strText into the shared buffer. Only the bytes an
// earlier text used are cleared after the new one; a buffer the output outgrows
// (transliterations can be longer than their source) is doubled and the conversion run
// again, so no text is lost at its end.
const StringT<char>& ConvertShared(CConv& conv, const StringT<char>& strText, size_t uInLen, size_t uNeed,
                                   size_t uSize, const char* szWhat) {
    if (strText.empty()) {
        s_strResult.clear();
        s_uResultUsed = 0;
        return s_strResult;
    }
    SizeShared(uNeed, uSize);
    for (;;) {
        size_t uInUsed = 0, uOutUsed = 0;
        const CConv::Result result = conv.Convert(strText.data(), uInLen, &s_strResult[0], s_strResult.size(),
                                                  &uInUsed, &uOutUsed, false);
        bool succ = result != CConv::CONV_NOT_OPEN;
        ASSERT(succ);
        if (!succ) {
            s_strResult.clear();  // never hand back the previous call's text
            s_uResultUsed = 0;
            return s_strResult;
        }
        const size_t uStale = std::min(s_uResultUsed, s_strResult.size());
        if (uStale > uOutUsed) memset(&s_strResult[uOutUsed], 0, uStale - uOutUsed);
        s_uResultUsed = uOutUsed;
        if (result == CConv::CONV_OUT_FULL) {
            s_strResult.resize(s_strResult.size() * 2);
            continue;
        }
        if (result == CConv::CONV_BAD_INPUT || uInLen < strText.size()) {
            WriteLog("Utf8: %s stopped at byte %u of %u, invalid or incomplete sequence", szWhat,
                     (unsigned)uInUsed, (unsigned)strText.size());
        }
        return s_strResult;
    }
}

}  // namespace

const StringT<char>& FromAnsi(const StringT<char>& strText) {
    if (&strText == &s_strResult) {  // converting the previous result again
        const StringT<char> strCopy(strText.c_str());
        return FromAnsi(strCopy);
    }
    static CConv s_conv("utf-8", "GBK");
    return ConvertShared(s_conv, strText, strText.size(), strText.size() * 2, strText.capacity() * 2,
                         "GBK to UTF-8");
}

const StringT<char>& ToAnsi(const StringT<char>& strText) {
    if (&strText == &s_strResult) {
        const StringT<char> strCopy(strText.c_str());
        return ToAnsi(strCopy);
    }
    static CConv s_conv("GBK//TRANSLIT", "utf-8");
    // The converter would turn a sequence above U+10FFFF into "?" and go on: stop there.
    return ConvertShared(s_conv, strText, Utf8ValidPrefix(strText.data(), strText.size()), strText.size(),
                         strText.capacity(), "UTF-8 to GBK");
}

}  // namespace Utf8
}  // namespace Vx
