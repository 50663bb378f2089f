// A small writer of ".ccbi" scene files for tests, fuzz seeds and benchmarks. It
// knows the container's encodings (bit-packed integers, coded floats, strings, the
// string cache) and nothing of the reader, so the two share no mistake.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace rztest {

// The bit-level stream: integers are Elias-gamma coded, least significant bit of each
// byte first, and every integer ends on a byte boundary.
class CCBBitWriter {
public:
    void writeUInt(uint32_t value) { writeCode(uint64_t(value) + 1); }
    void writeSInt(int32_t value) {
        const int64_t v = value;
        writeCode(v > 0 ? uint64_t(v) * 2 + 1 : (v == 0 ? 1 : uint64_t(-v) * 2));
    }
    // Writes the raw code v >= 1 (2^n + b); tests use it for codes no number gives.
    void writeCode(uint64_t v) {
        int n = 0;
        while ((v >> (n + 1)) != 0) ++n;
        for (int i = 0; i < n; ++i) writeBit(false);
        writeBit(true);
        for (int i = n - 1; i >= 0; --i) writeBit(((v >> i) & 1) != 0);
        alignToByte();
    }
    void writeByte(uint8_t b) { m_bytes.push_back(b); }
    void writeBool(bool b) { writeByte(b ? 1 : 0); }
    // The shortest form: 0, 1, -1 and 0.5 take the type byte alone, other whole
    // numbers type 4 and a signed integer, the rest type 5 and four little-endian bytes.
    void writeFloat(float f) {
        if (f == 0.0f && !std::signbit(f)) return writeByte(0);
        if (f == 1.0f) return writeByte(1);
        if (f == -1.0f) return writeByte(2);
        if (f == 0.5f) return writeByte(3);
        if (f == float(int32_t(f)) && f > -1e9f && f < 1e9f) {
            writeByte(4);
            return writeSInt(int32_t(f));
        }
        writeRawFloat(f);
    }
    void writeRawFloat(float f, uint8_t type = 5) {
        writeByte(type);
        uint32_t bits;
        std::memcpy(&bits, &f, 4);
        for (int i = 0; i < 4; ++i) writeByte(uint8_t(bits >> (8 * i)));
    }
    // A 16-bit big-endian length, then the bytes as given (zero bytes included).
    void writeString(const std::string& s) {
        writeByte(uint8_t(s.size() >> 8));
        writeByte(uint8_t(s.size()));
        for (char c : s) writeByte(uint8_t(c));
    }
    void writeFloats(std::initializer_list<float> values) {
        for (float f : values) writeFloat(f);
    }
    void append(const std::vector<uint8_t>& bytes) {
        alignToByte();
        m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
    }
    const std::vector<uint8_t>& bytes() const { return m_bytes; }

private:
    void writeBit(bool bit) {
        if (m_nBit == 0) m_bytes.push_back(0);
        if (bit) m_bytes.back() = uint8_t(m_bytes.back() | (1u << m_nBit));
        m_nBit = (m_nBit + 1) % 8;
    }
    void alignToByte() { m_nBit = 0; }

    std::vector<uint8_t> m_bytes;
    int m_nBit = 0;
};

// A whole document: the body is written after the header and string cache, which
// finish() puts in front. Texts go through str(), which gives their cache index.
class CCBFileWriter : public CCBBitWriter {
public:
    explicit CCBFileWriter(bool scriptControlled = false, uint32_t version = 5)
        : m_bScriptControlled(scriptControlled), m_uVersion(version) {}

    uint32_t str(const std::string& s) {
        auto it = m_index.find(s);
        if (it != m_index.end()) return it->second;
        const uint32_t index = uint32_t(m_strings.size());
        m_strings.push_back(s);
        m_index.emplace(s, index);
        return index;
    }
    void writeCachedString(const std::string& s) { writeUInt(str(s)); }

    // Timeline helpers, in the document's field order.
    struct Callback {
        float time;
        std::string name;
        uint32_t target;
    };
    struct Sound {
        float time;
        std::string file;
        float pitch, pan, gain;
    };
    void writeTimeline(float duration, const std::string& name, uint32_t id, int32_t chainedId,
                       const std::vector<Callback>& callbacks = {}, const std::vector<Sound>& sounds = {}) {
        writeFloat(duration);
        writeCachedString(name);
        writeUInt(id);
        writeSInt(chainedId);
        writeUInt(uint32_t(callbacks.size()));
        for (const Callback& c : callbacks) {
            writeFloat(c.time);
            writeCachedString(c.name);
            writeUInt(c.target);
        }
        writeUInt(uint32_t(sounds.size()));
        for (const Sound& s : sounds) {
            writeFloat(s.time);
            writeCachedString(s.file);
            writeFloat(s.pitch);
            writeFloat(s.pan);
            writeFloat(s.gain);
        }
    }
    // A keyframe's head: time, easing and (types 2 to 7) its option. The value follows.
    void writeKeyframeHead(float time, uint32_t easing, float option = 0) {
        writeFloat(time);
        writeUInt(easing);
        if (easing >= 2 && easing <= 7) writeFloat(option);
    }
    // A node record's head: class, controller name (script-controlled documents),
    // member assignment.
    void writeNodeHead(const std::string& className, uint32_t memberTarget = 0, const std::string& memberName = "",
                       const std::string& controller = "") {
        writeCachedString(className);
        if (m_bScriptControlled) writeCachedString(controller);
        writeUInt(memberTarget);
        if (memberTarget != 0) writeCachedString(memberName);
    }
    // The head of a plain node record (no member assignment, no timelines) up to its
    // property counts. The properties follow.
    void writePlainNodeHead(const std::string& className, uint32_t regular, uint32_t extra = 0) {
        writeNodeHead(className);
        writeUInt(0);
        writePropertyCounts(regular, extra);
    }
    // A property record's head: type, name, platform byte. The value follows.
    void writePropertyHead(uint32_t type, const std::string& name, uint8_t platform = 0) {
        writeUInt(type);
        writeCachedString(name);
        writeByte(platform);
    }

    // A property list's head: the regular count, then the extra count.
    void writePropertyCounts(uint32_t regular, uint32_t extra = 0) { writeUInt(regular), writeUInt(extra); }

    // Property values by type, in the order the format gives their fields.
    void writePosition(float x, float y, uint32_t positionType) { writeFloats({x, y}), writeUInt(positionType); }
    void writeSize(float w, float h, uint32_t sizeType) { writeFloats({w, h}), writeUInt(sizeType); }
    void writePoint(float x, float y) { writeFloats({x, y}); }  // also PointLock, FloatXY
    void writeScaleLock(float x, float y, uint32_t scaleType) { writeFloats({x, y}), writeUInt(scaleType); }
    void writeFloatVar(float value, float variance) { writeFloats({value, variance}); }
    void writeColor3(uint8_t r, uint8_t g, uint8_t b) { writeByte(r), writeByte(g), writeByte(b); }
    void writeColor4FVar(const float (&colour)[4], const float (&variance)[4]) {
        for (float f : colour) writeFloat(f);
        for (float f : variance) writeFloat(f);
    }
    void writeFlip(bool x, bool y) { writeBool(x), writeBool(y); }
    void writeBlendFunc(uint32_t src, uint32_t dst) { writeUInt(src), writeUInt(dst); }
    void writeFloatScale(float f, uint32_t scaleType) { writeFloat(f), writeUInt(scaleType); }
    // SpriteFrame (sheet, frame) and Animation (file, name): two cached strings.
    void writeTwoStrings(const std::string& a, const std::string& b) { writeCachedString(a), writeCachedString(b); }
    void writeSpriteFrame(const std::string& sheet, const std::string& frame) { writeTwoStrings(sheet, frame); }
    void writeAnimation(const std::string& file, const std::string& name) { writeTwoStrings(file, name); }
    void writeBlock(const std::string& selector, uint32_t target) { writeCachedString(selector), writeUInt(target); }
    void writeBlockCCControl(const std::string& selector, uint32_t target, uint32_t events) {
        writeBlock(selector, target);
        writeUInt(events);
    }
    // Integer and IntegerLabeled: a signed integer; Degrees and Float: one float; Bool
    // and Byte: one byte; Texture, FntFile, Text, FontTTF, CCBFile and String: one
    // cached string.
    void writeInteger(int32_t value) { writeSInt(value); }

    // Header, string cache, then the body written so far.
    std::vector<uint8_t> finish() const {
        CCBBitWriter out;
        for (char c : std::string("ibcc")) out.writeByte(uint8_t(c));
        out.writeUInt(m_uVersion);
        out.writeBool(m_bScriptControlled);
        out.writeUInt(uint32_t(m_strings.size()));
        for (const std::string& s : m_strings) out.writeString(s);
        out.append(bytes());
        return out.bytes();
    }
    bool isScriptControlled() const { return m_bScriptControlled; }

private:
    bool m_bScriptControlled;
    uint32_t m_uVersion;
    std::vector<std::string> m_strings;
    std::map<std::string, uint32_t> m_index;
};

}  // namespace rztest
