// Base64 decoder.
#include "support/base64.h"

#include <climits>
#include <cstdlib>

namespace e2d {

namespace {

// Value of an alphabet character, -1 for anything else.
int sextet(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

int base64Decode(const unsigned char* in, unsigned int inLength, unsigned char** out) {
    *out = nullptr;
    if (!in && inLength > 0) return 0;
    // Room for every full group plus one byte: never less than the decoded size.
    size_t capacity = static_cast<size_t>(inLength) * 3 / 4 + 1;
    unsigned char* buffer = static_cast<unsigned char*>(std::malloc(capacity));
    if (!buffer) return 0;

    size_t written = 0;
    unsigned int bits = 0;
    int pending = 0;
    bool failed = false;
    for (unsigned int i = 0; i < inLength; ++i) {
        if (in[i] == '=') {
            // Two pending characters carry one byte, three carry two; one is malformed.
            if (pending == 1) failed = true;
            else if (pending == 2) buffer[written++] = static_cast<unsigned char>(bits >> 4);
            else if (pending == 3) {
                buffer[written++] = static_cast<unsigned char>(bits >> 10);
                buffer[written++] = static_cast<unsigned char>(bits >> 2);
            }
            break;
        }
        int value = sextet(in[i]);
        if (value < 0) continue;
        bits = (bits << 6) | static_cast<unsigned int>(value);
        if (++pending == 4) {
            buffer[written++] = static_cast<unsigned char>(bits >> 16);
            buffer[written++] = static_cast<unsigned char>(bits >> 8);
            buffer[written++] = static_cast<unsigned char>(bits);
            bits = 0;
            pending = 0;
        }
    }
    if (failed || written > static_cast<size_t>(INT_MAX)) {
        std::free(buffer);
        return 0;
    }
    *out = buffer;
    return static_cast<int>(written);
}

}  // namespace e2d
