// Fuzz target: the socket's packet cutting. Input bytes arrive in slices; after each
// slice packets are cut with a length-prefixed size function; every byte must come
// out exactly once, in order, unless an illegal size closed the socket.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "IVxMemery.h"
#include "net/CVxSocket.h"

namespace {

// Two-byte little-endian total length; 0xFFFF is illegal, lengths below 2 are illegal too.
int SizeOfFrame(const std::vector<char>& buf) {
    if (buf.size() < 2) return 0;
    unsigned len = (unsigned char)buf[0] | ((unsigned)(unsigned char)buf[1] << 8);
    if (len == 0xFFFF || len < 2) return -1;
    return (int)len;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool s_bInit = (IVxMemery::CreateInstance("fuzz"), true);
    (void)s_bInit;
    if (size == 0) return 0;
    size_t step = (size_t)(data[0] % 32) + 1;
    const char* bytes = (const char*)data + 1;
    size_t len = size - 1;

    CVxSocket sock;
    if (!sock.Init(1, &SizeOfFrame)) return 0;
    std::string out;
    size_t fed = 0;
    for (size_t off = 0; off < len && !sock.IsClosed(); off += step) {
        size_t n = len - off < step ? len - off : step;
        sock.AppendInput(bytes + off, n);
        fed += n;
        for (;;) {
            std::vector<char> packet;
            if (!sock.GetPacket(packet)) break;
            if (packet.size() < 2) __builtin_trap();
            out.append(packet.begin(), packet.end());
        }
    }
    if (!sock.IsClosed()) {
        // Everything fed is either cut or still waiting in the input.
        if (out.size() + sock.GetInputSize() != fed) __builtin_trap();
        if (out.compare(0, out.size(), bytes, out.size()) != 0) __builtin_trap();
    } else if (sock.GetInputSize() != 0) {
        __builtin_trap();
    }
    return 0;
}
