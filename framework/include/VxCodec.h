// Byte-string services the scripts reach through the Vx table: GBK <-> UTF-8
// conversion, zlib streams and chained BlockLZ blocks.
#pragma once
#include <iconv.h>
#include <cstddef>
#include "StringT.h"

namespace Vx {

// Decoders refuse to produce more than this many bytes from one input (a zlib stream
// or a BlockLZ block stream), so a tiny hostile input cannot claim all memory.
size_t GetMaxDecodedSize();
void SetMaxDecodedSize(size_t uBytes);  // default 256 MiB

namespace Utf8 {

// One open character-set converter (iconv), closed by the destructor.
class CConv {
public:
    enum Result {
        CONV_DONE,       // the whole input was converted
        CONV_BAD_INPUT,  // an invalid or incomplete sequence ended the conversion
        CONV_OUT_FULL,   // the output buffer ended the conversion
        CONV_NOT_OPEN    // no converter, or a NULL pointer
    };

    CConv(const char* szTo, const char* szFrom);
    virtual ~CConv();
    CConv(const CConv&) = delete;
    CConv& operator=(const CConv&) = delete;

    bool IsOpen() const { return m_cd != (iconv_t)-1; }
    // Zero-fills the output, converts what the converter accepts (an error ends the
    // conversion there, silently); false only for NULL pointers or a closed converter.
    bool Translate(const char* lpIn, size_t uInLen, char* lpOut, size_t uOutLen);
    // As Translate, telling why the conversion ended and how much of each side was used;
    // without bZeroFill the output past the converted bytes is left as it was.
    Result Convert(const char* lpIn, size_t uInLen, char* lpOut, size_t uOutLen, size_t* puInUsed, size_t* puOutUsed,
                   bool bZeroFill = true);

private:
    iconv_t m_cd;
};

// GBK to UTF-8 and UTF-8 to GBK (characters GBK lacks are transliterated). Both return
// one shared buffer, overwritten by the next call of either: the text followed by zero
// bytes up to the buffer's size (take it up to the first zero byte). Invalid input
// (for UTF-8: anything not well-formed, including code points above U+10FFFF) ends the
// text at the bad sequence, with a log line. A large buffer is let go by the next call
// that needs far less. Main thread only.
const StringT<char>& FromAnsi(const StringT<char>& strText);
const StringT<char>& ToAnsi(const StringT<char>& strText);

}  // namespace Utf8

namespace Zlib {

// A zlib stream (RFC 1950, default level); empty for empty input.
StringT<char> Deflate(const StringT<char>& strData);
// The stream's content; a truncated or damaged stream gives what it yielded before the
// fault (pbOk, when given, tells whether the stream ended properly).
StringT<char> Inflate(const StringT<char>& strData, bool* pbOk = nullptr);

}  // namespace Zlib

namespace BlockLZ {

// BlockLZ level-1 blocks of 262,144 input bytes each, concatenated; empty for empty input.
StringT<char> Deflate(const StringT<char>& strData);
// The blocks' content; a truncated or malformed block ends the result after the blocks
// before it (pbOk, when given, tells whether every block decoded). Trailing input of
// nine bytes or fewer is ignored.
StringT<char> Inflate(const StringT<char>& strData, bool* pbOk = nullptr);

}  // namespace BlockLZ

}  // namespace Vx
