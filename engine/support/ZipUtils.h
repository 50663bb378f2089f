// Decoders for packed data inside engine resources: zlib and gzip streams in
// memory, whole gzip files, and CCZ files (zlib data behind a 16-byte header,
// optionally enciphered). Buffers handed out are malloc'ed; the caller free()s them.
#pragma once

namespace e2d {

class ZipUtils {
public:
    // Inflates a zlib or gzip stream (recognised by its header) from memory into a
    // new buffer that starts at 256 KB and doubles as needed. Returns the inflated
    // length; on any failure (corrupt or truncated stream, no memory) 0 with *out null.
    static int ccInflateMemory(const unsigned char* in, unsigned int inLength, unsigned char** out);
    // The same with the first buffer size given (0 counts as 1).
    static int ccInflateMemoryWithHint(const unsigned char* in, unsigned int inLength, unsigned char** out,
                                       unsigned int outLengthHint);
    // Reads and inflates a whole gzip file (a file without a gzip header is read as
    // it is). Returns its length, or -1 with *out null when the file cannot be
    // opened, is corrupt or ends early.
    static int ccInflateGZipFile(const char* path, unsigned char** out);
    // Reads a CCZ file through the file utilities and inflates it. Returns the
    // inflated length, or -1 with *out null.
    static int ccInflateCCZFile(const char* path, unsigned char** out);
    // Inflates the bytes of a CCZ file held in memory. Returns the inflated length,
    // or -1 with *out null when the header is wrong or the zlib data is corrupt or
    // inflates to more than the header's length. A header length larger than the
    // content answers the content's real length.
    static int ccInflateCCZData(const unsigned char* data, unsigned long length, unsigned char** out);
    // Replaces the 128-bit key of the protected-texture cipher; the key schedule is
    // derived again on the next use.
    static void ccSetPvrEncryptionKey(unsigned int k0, unsigned int k1, unsigned int k2, unsigned int k3);
};

// Deciphers (and, being its own inverse, enciphers) count 32-bit words in place
// with the protected-texture key schedule.
void ccDecodeEncodedPvr(unsigned int* data, int count);

}  // namespace e2d
