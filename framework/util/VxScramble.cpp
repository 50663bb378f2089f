// The framework's one-byte scrambler (obfuscation of shipped data, not security).
#include <atomic>
#include "CVxUtil.h"

namespace {

// Atomic so the key can be changed from any thread. Relaxed ordering orders nothing else around
// it.
std::atomic<unsigned char> s_ucKey(kVxScrambleKeyDefault);

StringT<char> XorAll(const StringT<char>& strText) {
    StringT<char> strOut(strText);
    // Read once per call, so a concurrent key change never mixes two keys within one string.
    const char cKey = (char)s_ucKey.load(std::memory_order_relaxed);
    for (size_t i = 0; i < strOut.size(); ++i) strOut[i] = (char)(strOut[i] ^ cKey);
    return strOut;
}

}  // namespace

// XOR with the same byte undoes itself, so both directions share one routine. For example, 'A'
// XORed with the key twice is 'A' again.
StringT<char> VxEncrypt(const StringT<char>& strText) { return XorAll(strText); }
StringT<char> VxDecrypt(const StringT<char>& strText) { return XorAll(strText); }

void VxSetScrambleKey(unsigned char ucKey) { s_ucKey.store(ucKey, std::memory_order_relaxed); }
unsigned char VxGetScrambleKey() { return s_ucKey.load(std::memory_order_relaxed); }
