// zlib string streams: round trips, truncated and damaged input, the size ceiling.
#include <gtest/gtest.h>

#include "BlockLZTestData.h"
#include "LogCapture.h"
#include "VxCodec.h"

using S = StringT<char>;

TEST(Zlib, RoundTrips) {
    rztest::EnsureFramework();
    // Lengths 4095 to 4097 straddle a 4096-byte boundary; the zero run is highly repetitive.
    const std::vector<std::string> inputs = {"",
                                             "a",
                                             rztest::TextBytes(4095, 1),
                                             rztest::TextBytes(4096, 2),
                                             rztest::TextBytes(4097, 3),
                                             rztest::TextBytes(100000, 4),
                                             rztest::RandomBytes(10000, 5),
                                             std::string(50000, '\0')};
    for (const std::string& in : inputs) {
        const S packed = Vx::Zlib::Deflate(in);
        // Empty input packs to an empty string, not to a stream with a header.
        if (in.empty()) {
            EXPECT_TRUE(packed.empty());
            continue;
        }
        ASSERT_GE(packed.size(), 2u);
        EXPECT_EQ((uint8_t)packed[0], 0x78);  // RFC 1950 header, default level
        EXPECT_EQ((uint8_t)packed[1], 0x9C);
        bool ok = false;
        EXPECT_EQ(Vx::Zlib::Inflate(packed, &ok), in) << in.size();
        EXPECT_TRUE(ok);
        // Bytes after the end of the stream are ignored and ok stays true.
        EXPECT_EQ(Vx::Zlib::Inflate(packed + "trailing bytes", &ok), in) << "bytes after the end";
        EXPECT_TRUE(ok);
    }
}

TEST(Zlib, TruncatedStreamGivesAPrefix) {
    rztest::LogCapture log;
    const std::string in = rztest::TextBytes(200000, 6);
    const S packed = Vx::Zlib::Deflate(in);
    // Cuts from one byte up to all but the last; each must fail yet return a prefix of the input.
    for (size_t cut : {size_t(1), packed.size() / 4, packed.size() / 2, packed.size() - 1}) {
        bool ok = true;
        const S out = Vx::Zlib::Inflate(packed.substr(0, cut), &ok);
        EXPECT_FALSE(ok) << cut;
        EXPECT_LE(out.size(), in.size()) << cut;  // all of it when only the checksum is cut
        EXPECT_EQ(out, in.substr(0, out.size())) << cut;
        // From half the stream on, more than a quarter of the text comes back, so data decoded
        // before the cut is kept.
        if (cut >= packed.size() / 2) {
            EXPECT_GT(out.size(), in.size() / 4) << cut;
        }
    }
}

TEST(Zlib, DamagedStreamIsRefusedWithALogLine) {
    rztest::LogCapture log;
    S packed = Vx::Zlib::Deflate(rztest::TextBytes(10000, 7));
    packed[0] = 0x12;  // not a zlib header
    bool ok = true;
    // A bad header gives nothing back, not even a prefix.
    EXPECT_TRUE(Vx::Zlib::Inflate(packed, &ok).empty());
    EXPECT_FALSE(ok);
    ASSERT_FALSE(log.Messages().empty());
    EXPECT_NE(log.Messages().back().find("Zlib: inflate failed"), std::string::npos);
    // Garbage of every length never crashes.
    for (size_t n = 1; n < 64; ++n) Vx::Zlib::Inflate(rztest::RandomBytes(n, (uint32_t)n));
}

TEST(Zlib, DecodedSizeCeiling) {
    rztest::LogCapture log;
    const S packed = Vx::Zlib::Deflate(std::string(1 << 20, 'z'));  // about 1 KB of stream
    Vx::SetMaxDecodedSize(100000);
    bool ok = true;
    // The 1 MiB of 'z' goes past the 100000-byte ceiling, so only the first 100000 bytes come
    // back.
    const S out = Vx::Zlib::Inflate(packed, &ok);
    // Restored before the checks, so later tests run at 256 MB whatever happens here.
    Vx::SetMaxDecodedSize(size_t(256) << 20);
    EXPECT_EQ(out, std::string(100000, 'z'));
    EXPECT_FALSE(ok);
}
