// Deterministic test and benchmark inputs: random-looking bytes and text-like bytes
// from fixed-seed generators, the same on every run and machine.
#pragma once
#include <cstdint>
#include <string>

namespace rztest {

// Bytes from a fixed-seed xorshift generator.
inline std::string RandomBytes(size_t n, uint32_t seed) {
    std::string out(n, '\0');
    uint32_t x = seed ? seed : 1;
    for (size_t i = 0; i < n; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        out[i] = (char)(x >> 24);
    }
    return out;
}

// Text-like bytes: words from a small vocabulary, chosen by a fixed-seed generator.
inline std::string TextBytes(size_t n, uint32_t seed) {
    static const char* const s_words[] = {
        "the ",      "player ", "gold ", "sword ", "castle ", "quest ", "level ", "reward ",      "hero ",
        "dragon ",   "shop ",   "item ", "guild ", "battle ", "map ",   "skill ", "\n",           "{\"id\":",
        "\"name\":", "}, ",     "1",     "2",      "37",      "128",    "\t",     "OnProcess() ",
    };
    const size_t count = sizeof(s_words) / sizeof(s_words[0]);
    std::string out;
    out.reserve(n + 16);
    uint32_t x = seed ? seed : 1;
    while (out.size() < n) {
        x = x * 1103515245u + 12345u;
        out += s_words[(x >> 16) % count];
    }
    out.resize(n);
    return out;
}

}  // namespace rztest
