// GBK <-> UTF-8 conversion over iconv, with one process-wide converter per direction
// and one shared result buffer.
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
                             size_t* puInUsed, size_t* puOutUsed) {
    if (puInUsed) *puInUsed = 0;
    if (puOutUsed) *puOutUsed = 0;
    if (!lpIn || !lpOut || !IsOpen()) return CONV_NOT_OPEN;
    memset(lpOut, 0, uOutLen);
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

StringT<char> s_strResult;

// Converts into the shared buffer, first sized as the caller's rule says; a buffer the
// output outgrows (transliterations can be longer than their source) is doubled and
// the conversion run again, so no text is lost at its end.
const StringT<char>& ConvertShared(CConv& conv, const StringT<char>& strText, size_t uNeed,
                                   size_t uSize, const char* szWhat) {
    if (strText.empty()) {
        s_strResult.clear();
        return s_strResult;
    }
    if (&strText == &s_strResult) {  // converting the previous result again
        const StringT<char> strCopy(strText.c_str());
        return ConvertShared(conv, strCopy, uNeed, uSize, szWhat);
    }
    if (uNeed >= s_strResult.size()) s_strResult.resize(uSize);
    for (;;) {
        size_t uInUsed = 0;
        const CConv::Result result = conv.Convert(strText.data(), strText.size(), &s_strResult[0],
                                                  s_strResult.size(), &uInUsed, nullptr);
        bool succ = result != CConv::CONV_NOT_OPEN;
        ASSERT(succ);
        if (!succ) {
            s_strResult.clear();  // never hand back the previous call's text
            return s_strResult;
        }
        if (result == CConv::CONV_OUT_FULL) {
            s_strResult.resize(s_strResult.size() * 2);
            continue;
        }
        if (result == CConv::CONV_BAD_INPUT) {
            WriteLog("Utf8: %s stopped at byte %u of %u, invalid or incomplete sequence", szWhat,
                     (unsigned)uInUsed, (unsigned)strText.size());
        }
        return s_strResult;
    }
}

}  // namespace

const StringT<char>& FromAnsi(const StringT<char>& strText) {
    static CConv s_conv("utf-8", "GBK");
    return ConvertShared(s_conv, strText, strText.size() * 2, strText.capacity() * 2, "GBK to UTF-8");
}

const StringT<char>& ToAnsi(const StringT<char>& strText) {
    static CConv s_conv("GBK//TRANSLIT", "utf-8");
    return ConvertShared(s_conv, strText, strText.size(), strText.capacity(), "UTF-8 to GBK");
}

}  // namespace Utf8
}  // namespace Vx
