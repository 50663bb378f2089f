// UTF-8 decoding into 16-bit units: sequence lengths by lead byte, continuation
// bytes checked, never reading past the terminating zero or the byte limit.
#include "labels/ccUTF16.h"

#include <cstdint>
#include <cstring>

namespace e2d {

namespace {

int sequenceLength(unsigned char lead) {
    if (lead < 0xC0) return 1;
    if (lead < 0xE0) return 2;
    if (lead < 0xF0) return 3;
    if (lead < 0xF8) return 4;
    if (lead < 0xFC) return 5;
    if (lead < 0xFE) return 6;
    return 1;
}

// Bits of the lead byte kept for a sequence of n bytes; 0 for a byte that starts
// no sequence (a continuation byte, 0xFE, 0xFF).
unsigned int leadMask(unsigned char lead, int n) {
    if (n == 1) return lead < 0x80 ? 0x7F : 0;
    static const unsigned int kMasks[7] = {0, 0, 0x1F, 0x0F, 0x07, 0x03, 0x01};
    return kMasks[n];
}

}  // namespace

int utf8Length(const char* text, int limit) {
    if (text == nullptr || limit == 0) return 0;
    int count = 0;
    const char* p = text;
    while (*p != 0 && (limit < 0 || p - text < limit)) {
        int n = sequenceLength(static_cast<unsigned char>(*p));
        if (limit >= 0 && (p - text) + n > limit) break;
        ++count;
        // Never past the terminating zero.
        for (int k = 0; k < n && *p != 0; ++k) ++p;
    }
    return count;
}

void utf8ToUtf16Assign(const char* text, int limit, std::vector<unsigned short>& units) {
    units.clear();
    if (text == nullptr || limit == 0) return;
    // The text ends at its zero or its limit. A character takes at least one byte:
    // the room is taken once and trimmed at the end.
    const char* end = text + (limit < 0 ? std::strlen(text) : strnlen(text, static_cast<size_t>(limit)));
    units.resize(static_cast<size_t>(end - text));
    unsigned short* out = units.data();
    const char* p = text;
    while (p < end) {
        // A run of ASCII goes eight bytes at a time.
        if (end - p >= 8) {
            std::uint64_t bytes;
            std::memcpy(&bytes, p, 8);
            if ((bytes & 0x8080808080808080ull) == 0) {
                for (int k = 0; k < 8; ++k) out[k] = static_cast<unsigned char>(p[k]);
                out += 8;
                p += 8;
                continue;
            }
        }
        const unsigned char lead = static_cast<unsigned char>(*p);
        if (lead < 0x80) {
            *out++ = lead;
            ++p;
            continue;
        }
        const int n = sequenceLength(lead);
        unsigned int value = lead & leadMask(lead, n);
        bool bad = leadMask(lead, n) == 0;
        if (end - p < n) {
            // Cut off by the end of the text: one bad character, and the text ends.
            *out++ = 0xFFFF;
            break;
        }
        for (int k = 1; k < n && !bad; ++k) {
            unsigned char c = static_cast<unsigned char>(p[k]);
            if ((c & 0xC0) != 0x80) bad = true;
            value = (value << 6) | (c & 0x3F);
        }
        *out++ = bad ? 0xFFFF : static_cast<unsigned short>(value & 0xFFFF);
        p += n;
    }
    units.resize(static_cast<size_t>(out - units.data()));
}

std::vector<unsigned short> utf8ToUtf16Vector(const char* text, int limit) {
    std::vector<unsigned short> units;
    utf8ToUtf16Assign(text, limit, units);
    return units;
}

unsigned short* utf8ToUtf16(const char* text, int limit, int* count) {
    std::vector<unsigned short> units = utf8ToUtf16Vector(text, limit);
    unsigned short* out = new unsigned short[units.size() + 1];
    if (!units.empty()) std::memcpy(out, units.data(), units.size() * sizeof(unsigned short));
    out[units.size()] = 0;
    if (count != nullptr) *count = static_cast<int>(units.size());
    return out;
}

int utf16Length(const unsigned short* text) {
    int n = 0;
    if (text != nullptr)
        while (text[n] != 0) ++n;
    return n;
}

unsigned short* utf16Copy(const unsigned short* text) {
    int n = utf16Length(text);
    unsigned short* out = new unsigned short[n + 1];
    if (n > 0) std::memcpy(out, text, n * sizeof(unsigned short));
    out[n] = 0;
    return out;
}

std::vector<unsigned short> utf16ToVector(const unsigned short* text) {
    if (text == nullptr) return {};
    return std::vector<unsigned short>(text, text + utf16Length(text));
}

bool isWideUnicodeSpace(unsigned short u) {
    return u == 0x85 || u == 0xA0 || u == 0x1680 || (u >= 0x2000 && u <= 0x200A) || u == 0x2028 || u == 0x2029 ||
           u == 0x202F || u == 0x205F || u == 0x3000;
}

void trimTrailingSpaces(std::vector<unsigned short>& units) {
    while (!units.empty() && isUnicodeSpace(units.back())) units.pop_back();
}

int findLastNotChar(const std::vector<unsigned short>& units, unsigned short value) {
    for (int i = static_cast<int>(units.size()) - 1; i >= 0; --i) {
        if (units[i] != value) return i;
    }
    return -1;
}

}  // namespace e2d
