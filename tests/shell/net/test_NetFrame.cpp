// The game-server frame: the packet hash, the example frame, the stream cutter on
// partial, text, short and oversized units, and the checks of an arriving unit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LogCapture.h"
#include "net/NetFrame.h"

namespace {

// Copies the string's bytes, embedded zero bytes included, into the buffer type that PacketSize
// and Decode take.
std::vector<char> Bytes(const std::string& s) { return std::vector<char>(s.begin(), s.end()); }

// Runs the real encoder, so the tests below check frames as NetFrame::Encode lays them out.
std::string Frame(const std::string& payload) {
    std::vector<char> out;
    NetFrame::Encode(payload.data(), payload.size(), out);
    return std::string(out.begin(), out.end());
}

// Marker, a raw length field, then the rest.
std::string RawFrame(uint32_t uLength, const std::string& rest) {
    // The length argument keeps all four marker bytes in the string.
    std::string s("\xFF\xFF\xFF\xFF", 4);
    // The length goes in big-endian, high byte first, so RawFrame(7, ...) writes the bytes 00 00
    // 00 07.
    s += (char)(uLength >> 24);
    s += (char)(uLength >> 16);
    s += (char)(uLength >> 8);
    s += (char)uLength;
    return s + rest;
}

TEST(NetFrameTest, BPHashWorkedValues) {
    const struct {
        std::string bytes;
        uint32_t hash;
    } cases[] = {
        {"", 0u},
        {"abc", 0x00187163u},
        {"\xFF", 0xFFFFFFFFu},
        {"a\x80", 0xFFFFCF00u},
        {std::string("\0\0", 2), 0u},
    };
    // Worked case "abc": h starts at 0x61, then (0x61<<7)^0x62 = 0x30E2, then (0x30E2<<7)^0x63 =
    // 0x187163.
    for (const auto& c : cases) EXPECT_EQ(c.hash, NetFrame::BPHash(c.bytes)) << c.bytes;
    // Against the byte-by-byte definition, over every length up to 40 of mixed bytes.
    std::string data;
    for (int n = 0; n <= 40; ++n) {
        uint32_t h = 0;
        // Each byte is sign-extended before the XOR, so "\xFF" counts as -1 and hashes to
        // 0xFFFFFFFF.
        for (char c : data) h = (h << 7) ^ (uint32_t)(int32_t)(signed char)c;
        EXPECT_EQ(h, NetFrame::BPHash(data)) << n;
        // The char cast wraps, which mixes bytes above and below 0x80.
        data += (char)(n * 97 + 200);
    }
}

TEST(NetFrameTest, EncodesTheExampleFrameByteForByte) {
    // The length field is 7: three payload bytes plus the four hash bytes, which are BPHash("abc")
    // written big-endian.
    EXPECT_EQ(std::string("\xFF\xFF\xFF\xFF\x00\x00\x00\x07" "abc" "\x00\x18\x71\x63", 15), Frame("abc"));
    // Built with an explicit length so that the zero bytes stay in the payload and the frame is
    // still 8 + 3 + 4 bytes.
    std::string zeros("\0x\0", 3);
    std::string f = Frame(zeros);
    ASSERT_EQ(15u, f.size());
    EXPECT_EQ(zeros, f.substr(8, 3));
}

TEST(NetFrameTest, PacketSizeCutsFramesAndTextUnits) {
    const std::string frame = Frame("abc");
    const struct {
        const char* name;
        std::string buffer;
        int size;
    } cases[] = {
        {"empty", "", 0},
        {"three marker bytes", frame.substr(0, 3), 0},
        {"marker alone", frame.substr(0, 4), 0},
        {"marker and 3 length bytes", frame.substr(0, 7), 0},
        {"header complete", frame.substr(0, 8), 15},
        {"whole frame and more", frame + frame, 15},
        {"text unit", std::string("OK\0rest", 7), 3},
        {"text without its zero yet", "OK", 0},
        {"text without zero, 4 bytes", "OKOK", 0},
        {"largest allowed length", RawFrame(NetFrame::GetMaxFrameSize(), ""), (int)NetFrame::GetMaxFrameSize() + 8},
    };
    // 0 means more bytes are needed. A positive value is the unit's whole size, known once the 8
    // header bytes have arrived. A text unit ends at and includes its first zero byte.
    for (const auto& c : cases) EXPECT_EQ(c.size, NetFrame::PacketSize(Bytes(c.buffer))) << c.name;
}

TEST(NetFrameTest, IllegalLengthsCloseWithALogLine) {
    const struct {
        const char* name;
        std::string buffer;
    } cases[] = {
        {"length 0", RawFrame(0, "")},
        {"length 3", RawFrame(3, "abc")},
        {"above the maximum", RawFrame(NetFrame::GetMaxFrameSize() + 1, "")},
        {"wraps when 8 is added", RawFrame(0xFFFFFFF9u, "")},
        {"negative as int", RawFrame(0x7FFFFFF8u, "")},
    };
    for (const auto& c : cases) {
        rztest::LogCapture log;
        // Each illegal length, including ones that overflow once the 8 header bytes are added,
        // gives a negative size and exactly one log line.
        EXPECT_LT(NetFrame::PacketSize(Bytes(c.buffer)), 0) << c.name;
        EXPECT_EQ(1u, log.Messages().size()) << c.name;
    }
    // A text unit that never ends is bounded too.
    NetFrame::SetMaxFrameSize(16);
    // Sixteen bytes with no zero still fit under the limit of 16, so the cutter waits for more;
    // one byte more is rejected.
    EXPECT_EQ(0, NetFrame::PacketSize(Bytes(std::string(16, 'x'))));
    EXPECT_LT(NetFrame::PacketSize(Bytes(std::string(17, 'x'))), 0);
    EXPECT_LT(NetFrame::PacketSize(Bytes(RawFrame(17, ""))), 0);
    // Zero puts back the default limit, as the next line checks.
    NetFrame::SetMaxFrameSize(0);
    EXPECT_EQ(NetFrame::kDefaultMaxFrameSize, NetFrame::GetMaxFrameSize());
}

TEST(NetFrameTest, DecodeChecksEachUnit) {
    std::string badHash = Frame("abc");
    // Flips one bit in the last byte of the hash.
    badHash[14] ^= 1;
    const struct {
        const char* name;
        std::string unit;
        const char* logged;  // the failed check; null when nothing is logged
    } cases[] = {
        {"three bytes", "\xFF\xFF\xFF", "*IF_NOT(sizeof(PACKET_ID) <= rBuffer.size())* in RozOdaru/GameNet/NetMgr, 150"},
        {"short text unit", std::string("OK\0", 3), nullptr},
        {"text unit", std::string("Hello\0", 6), nullptr},
        {"marker and half a length", std::string("\xFF\xFF\xFF\xFF\x00\x00", 6),
         "*IF_NOT(sizeof(PACKET_ID) + sizeof(HEAD_SIZE_TYPE) <= rBuffer.size())* in RozOdaru/GameNet/NetMgr, 161"},
        {"length disagrees with the unit", RawFrame(9, "abc\x00\x18\x71\x63"),
         "*IF_NOT(size + sizeof(PACKET_ID) + sizeof(HASH_RET_TYPE) == rBuffer.size())* in RozOdaru/GameNet/NetMgr, 169"},
        {"no room for the hash", RawFrame(2, "ab"), "*IF_NOT(size >= sizeof(HASH_RET_TYPE))* in RozOdaru/GameNet/NetMgr, 169"},
        {"empty payload", RawFrame(4, std::string(4, '\0')), "*IF_NOT(!data.empty())* in RozOdaru/GameNet/NetMgr, 176"},
        {"bad hash", badHash, "*IF_NOT(hash == BPHash(data))* in RozOdaru/GameNet/NetMgr, 182"},
    };
    for (const auto& c : cases) {
        rztest::LogCapture log;
        // A failed Decode must leave the output string as it was.
        VxString payload = "untouched";
        EXPECT_FALSE(NetFrame::Decode(Bytes(c.unit), payload)) << c.name;
        EXPECT_EQ("untouched", payload);
        auto lines = log.Messages();
        if (c.logged == nullptr) {
            // Text units are refused without logging anything.
            EXPECT_TRUE(lines.empty()) << c.name;
        } else {
            ASSERT_EQ(1u, lines.size()) << c.name;
            EXPECT_EQ(c.logged, lines[0]) << c.name;
        }
    }
    VxString payload;
    std::string withZeros("\0a\0b\0", 5);
    // Zero bytes inside the payload come through Decode intact.
    ASSERT_TRUE(NetFrame::Decode(Bytes(Frame(withZeros)), payload));
    EXPECT_EQ(withZeros, payload);
}

}  // namespace
