// Inflating zlib and gzip streams from memory and gzip and CCZ files, including
// truncated, corrupt and lying inputs.
#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "TempDir.h"
#include "support/ZipUtils.h"

using e2d::ZipUtils;

namespace {

// Compressible but not trivial content of the given size.
std::string sampleContent(size_t size) {
    // The string starts zero-filled and every byte is then overwritten, so the result depends only
    // on size and the fixed seed.
    std::string s(size, '\0');
    uint32_t x = 12345;
    for (size_t i = 0; i < size; ++i) {
        // A linear congruential step; the higher bits are taken for the letter, and mod 7 limits
        // the bytes to 'a' through 'g', so the text compresses well without collapsing to a
        // repeat.
        x = x * 1103515245u + 12345u;
        s[i] = static_cast<char>('a' + (x >> 16) % 7);
    }
    return s;
}

// windowBits 15: zlib wrapper; 31: gzip wrapper.
std::string deflateWith(const std::string& in, int windowBits) {
    z_stream z;
    // Zeroing leaves zalloc, zfree and opaque null, so zlib uses its own allocator.
    std::memset(&z, 0, sizeof z);
    deflateInit2(&z, 6, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    // deflateBound is the largest output this stream can need, so the single Z_FINISH call below
    // always completes the stream.
    std::string out(deflateBound(&z, in.size()), '\0');
    z.next_in = (Bytef*)in.data();
    z.avail_in = (uInt)in.size();
    z.next_out = (Bytef*)&out[0];
    z.avail_out = (uInt)out.size();
    deflate(&z, Z_FINISH);
    // total_out trims the buffer to the bytes actually written.
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// Pairs the returned length with the output pointer; text() gives an empty string when the pointer
// is null.
struct Inflated {
    int length;
    unsigned char* data;
    std::string text() const { return data ? std::string((char*)data, length) : std::string(); }
};

Inflated inflateMemory(const std::string& in, unsigned int hint = 256 * 1024) {
    // The pointer starts as the non-null value 1 so a test can tell that the call itself set it to
    // null on failure.
    Inflated r = {0, (unsigned char*)1};
    r.length =
        ZipUtils::ccInflateMemoryWithHint((const unsigned char*)in.data(), (unsigned int)in.size(), &r.data, hint);
    return r;
}

void put16(std::string& s, size_t at, uint32_t v) {
    // Big-endian: the high byte goes first.
    s[at] = char(v >> 8);
    s[at + 1] = char(v);
}
void put32(std::string& s, size_t at, uint32_t v) {
    // Big-endian over four bytes; 0x01020304 is written as 01 02 03 04.
    for (int i = 0; i < 4; ++i) s[at + i] = char(v >> (24 - 8 * i));
}

// A CCZ file: signature, compression type, version, reserved, length, zlib data.
std::string makeCCZ(const std::string& content, const char* sig = "CCZ!", uint32_t type = 0, uint32_t version = 2,
                    int64_t storedLength = -1) {
    // Bytes 8 to 11 stay zero; a negative storedLength writes the real content size, so only the
    // header lies when a test passes one.
    std::string file(16, '\0');
    std::memcpy(&file[0], sig, 4);
    put16(file, 4, type);
    put16(file, 6, version);
    put32(file, 12, storedLength < 0 ? (uint32_t)content.size() : (uint32_t)storedLength);
    return file + deflateWith(content, 15);
}

// Enciphers everything from byte 12 in whole 32-bit words (the cipher is its own inverse).
std::string encipher(std::string file) {
    // The count rounds down, so a tail of one to three bytes past the last whole word stays as it
    // was; the words are copied into a vector so the cipher gets aligned unsigned ints. The key in
    // force at the time is used.
    std::vector<unsigned int> words((file.size() - 12) / 4);
    std::memcpy(words.data(), &file[12], words.size() * 4);
    e2d::ccDecodeEncodedPvr(words.data(), (int)words.size());
    std::memcpy(&file[12], words.data(), words.size() * 4);
    return file;
}

Inflated inflateCCZ(const std::string& file) {
    // Same sentinel as inflateMemory.
    Inflated r = {0, (unsigned char*)1};
    r.length = ZipUtils::ccInflateCCZData((const unsigned char*)file.data(), file.size(), &r.data);
    return r;
}

}  // namespace

TEST(ZipUtilsMemory, ZlibAndGzipStreamsInflateWholePastTheFirstBuffer) {
    std::string content = sampleContent(300 * 1024);  // > 256 KB: the buffer doubles
    for (int windowBits : {15, 31}) {
        // Hints of 1 and 0 make the output buffer start tiny or empty, and the result must still
        // match the default hint exactly.
        for (unsigned int hint : {256u * 1024, 1u, 0u}) {
            Inflated r = inflateMemory(deflateWith(content, windowBits), hint);
            EXPECT_EQ((int)content.size(), r.length);
            EXPECT_TRUE(r.text() == content) << "window bits " << windowBits << " hint " << hint;
            std::free(r.data);
        }
    }
    unsigned char* out = nullptr;
    std::string z = deflateWith("hello", 15);
    EXPECT_EQ(5, ZipUtils::ccInflateMemory((const unsigned char*)z.data(), z.size(), &out));
    EXPECT_EQ(0, std::memcmp(out, "hello", 5));
    std::free(out);
}

TEST(ZipUtilsMemory, BrokenStreamsFailWithNullOutput) {
    std::string good = deflateWith(sampleContent(300 * 1024), 15);
    std::string gzip = deflateWith(sampleContent(1000), 31);
    std::string badHeader = good;
    // Changing the first byte of the zlib header breaks its header check.
    badHeader[0] = 0x79;
    std::string badCrc = gzip;
    // A gzip file ends with a four-byte CRC-32 and then a four-byte length, so size minus 6 lies
    // inside the CRC.
    badCrc[badCrc.size() - 6] ^= 0x55;
    // A stream made with a preset dictionary asks for it: treated as a data error.
    z_stream z;
    std::memset(&z, 0, sizeof z);
    deflateInit(&z, 6);
    deflateSetDictionary(&z, (const Bytef*)"dict", 4);
    // 64 bytes is ample for eight input bytes.
    std::string withDict(64, '\0');
    z.next_in = (Bytef*)"dictdict";
    z.avail_in = 8;
    z.next_out = (Bytef*)&withDict[0];
    z.avail_out = 64;
    deflate(&z, Z_FINISH);
    withDict.resize(z.total_out);
    deflateEnd(&z);

    const std::string cases[] = {
        good.substr(0, good.size() / 2),  // truncated past the first buffer size
        good.substr(0, good.size() - 1),  // last byte of the checksum missing
        gzip.substr(0, 10),               // gzip header only
        badHeader,
        badCrc,
        withDict,
        "",
        "plain text, not a stream",
    };
    for (const std::string& in : cases) {
        // With a 16-byte hint the buffer has to grow before the truncated streams fail, so
        // failures are checked after growth too.
        for (unsigned int hint : {256u * 1024, 16u}) {
            Inflated r = inflateMemory(in, hint);
            EXPECT_EQ(0, r.length) << "input size " << in.size();
            EXPECT_EQ(nullptr, r.data);
        }
    }
}

TEST(ZipUtilsGzipFile, ReadsWholeFilesAndRejectsBrokenOnes) {
    rztest::TempDir dir;
    std::string content = sampleContent(1600 * 1024);  // crosses 512 KB and 1.5 MB
    std::string gz = deflateWith(content, 31);
    std::string badCrc = gz;
    badCrc[badCrc.size() - 6] ^= 0x55;
    struct Case {
        std::string bytes;
        int expected;  // -1 failure, else the length
    } cases[] = {
        {gz, (int)content.size()},
        {deflateWith("", 31), 0},
        {gz.substr(0, gz.size() / 2), -1},
        {gz.substr(0, gz.size() - 3), -1},
        {badCrc, -1},
    };
    // Each case is written over the same file name in turn.
    for (const Case& c : cases) {
        std::string path = dir.write("f.gz", c.bytes);
        unsigned char* out = (unsigned char*)1;
        int n = ZipUtils::ccInflateGZipFile(path.c_str(), &out);
        EXPECT_EQ(c.expected, n) << "file size " << c.bytes.size();
        if (c.expected < 0) {
            EXPECT_EQ(nullptr, out);
        } else {
            // Even an empty gzip file must give a non-null buffer with length 0.
            ASSERT_NE(nullptr, out);
            EXPECT_TRUE(std::string((char*)out, n) == content.substr(0, n));
        }
        // Failure cases leave out null, and freeing null does nothing.
        std::free(out);
    }
    unsigned char* out = (unsigned char*)1;
    // A file that does not exist fails the same way as a broken one.
    EXPECT_EQ(-1, ZipUtils::ccInflateGZipFile((dir / "missing.gz").c_str(), &out));
    EXPECT_EQ(nullptr, out);
}

TEST(ZipUtilsCCZ, HeaderChecks) {
    std::string content = sampleContent(5000);
    std::string plain = makeCCZ(content);
    struct Case {
        std::string file;
        int expected;
    } cases[] = {
        {makeCCZ(content, "CCZ!", 0, 0), 5000},
        {plain, 5000},
        {makeCCZ(content, "CCZ!", 0, 3), -1},  // version out of range
        {makeCCZ(content, "CCZ!", 1, 0), -1},  // not zlib
        {makeCCZ(content, "CCZx", 0, 0), -1},  // unknown signature
        {encipher(makeCCZ(content, "CCZp", 0, 0)), 5000},
        {encipher(makeCCZ(content, "CCZp", 0, 1)), -1},  // enciphered files must be version 0
        {makeCCZ(content, "CCZp", 0, 0), -1},            // not actually enciphered
        {plain.substr(0, 15), -1},                       // shorter than the header
        {plain.substr(0, 16), -1},                       // header only
        {plain.substr(0, plain.size() - 4), -1},         // truncated zlib data
    };
    // Accepted versions are 0 to 2 with type 0; "CCZp" also needs version 0 and enciphered data.
    for (const Case& c : cases) {
        Inflated r = inflateCCZ(c.file);
        EXPECT_EQ(c.expected, r.length) << "file size " << c.file.size();
        if (c.expected < 0) {
            EXPECT_EQ(nullptr, r.data);
        } else {
            EXPECT_TRUE(r.text() == content);
        }
        std::free(r.data);
    }
}

TEST(ZipUtilsCCZ, StoredLengthThatLiesNeverHandsOutUninitialisedBytes) {
    std::string content = sampleContent(3000);
    struct Case {
        int64_t stored;
        int expected;
    } cases[] = {
        {3001, 3000},          // larger than the content: the real length
        {0xFFFFFFFFll, 3000},  // absurdly large: no huge buffer, the real length
        {2999, -1},            // smaller than the content: corrupt
        {0, -1},
    };
    for (const Case& c : cases) {
        // All of these are version 1 files carrying 3000 real bytes.
        Inflated r = inflateCCZ(makeCCZ(content, "CCZ!", 0, 1, c.stored));
        EXPECT_EQ(c.expected, r.length) << "stored " << c.stored;
        if (c.expected > 0) {
            EXPECT_TRUE(r.text() == content);
        }
        std::free(r.data);
    }
    // An empty content has stored length 0 that is true, so it succeeds with length 0 and a
    // non-null buffer, unlike the case with stored 0 and 3000 real bytes.
    Inflated empty = inflateCCZ(makeCCZ(""));
    EXPECT_EQ(0, empty.length);
    EXPECT_NE(nullptr, empty.data);
    std::free(empty.data);
}

TEST(ZipUtilsCCZ, EncipheredFilesNeedTheProgramsKey) {
    std::string content = sampleContent(800);
    // Enciphered under the key set before this test, which the next line replaces.
    std::string file = encipher(makeCCZ(content, "CCZp", 0, 0));
    ZipUtils::ccSetPvrEncryptionKey(1, 2, 3, 4);
    // Deciphering with the new key gives bytes that do not inflate, so the file is rejected.
    Inflated wrong = inflateCCZ(file);
    EXPECT_EQ(-1, wrong.length);
    std::string own = encipher(makeCCZ(content, "CCZp", 0, 0));
    Inflated right = inflateCCZ(own);
    EXPECT_EQ(800, right.length);
    std::free(right.data);
    // Words past the key schedule's length are deciphered too.
    std::vector<unsigned int> words(3000, 0x01020304u), copy = words;
    e2d::ccDecodeEncodedPvr(words.data(), (int)words.size());
    EXPECT_NE(copy[2500], words[2500]);
    // The cipher is its own inverse, so a second pass restores every word.
    e2d::ccDecodeEncodedPvr(words.data(), (int)words.size());
    EXPECT_EQ(copy, words);
    // The key persists across calls, so it is replaced with another fixed key before the test ends
    // rather than left as 1, 2, 3, 4.
    ZipUtils::ccSetPvrEncryptionKey(0x5A1E0D3Bu, 0x91C7F264u, 0x2E8B4F07u, 0xC36D19A8u);
}

TEST(ZipUtilsCCZ, FilesAreReadThroughTheFileUtilities) {
    rztest::TempDir dir;
    std::string content = sampleContent(2000);
    std::string good = dir.write("good.ccz", makeCCZ(content));
    // Twelve bytes is shorter than the 16-byte header.
    std::string small = dir.write("small.ccz", makeCCZ(content).substr(0, 12));
    std::string empty = dir.write("empty.ccz", "");
    unsigned char* out = nullptr;
    EXPECT_EQ(2000, ZipUtils::ccInflateCCZFile(good.c_str(), &out));
    ASSERT_NE(nullptr, out);
    EXPECT_EQ(0, std::memcmp(out, content.data(), 2000));
    std::free(out);
    for (const std::string& path : {small, empty, dir / "missing.ccz"}) {
        // The sentinel is reset before each call so that each failure is seen to set it to null.
        out = (unsigned char*)1;
        EXPECT_EQ(-1, ZipUtils::ccInflateCCZFile(path.c_str(), &out)) << path;
        EXPECT_EQ(nullptr, out);
    }
}
