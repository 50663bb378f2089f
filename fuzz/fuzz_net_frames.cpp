// Fuzz target: the game-server frames. Input bytes arrive in slices of a size the
// first byte chooses; units are cut with the game's size function and checked as the
// connection checks them. A unit that passes must be a frame that re-encodes to the
// same bytes; cut units are never empty and never longer than the bound allows.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "IVxMemery.h"
#include "net/CVxSocket.h"
#include "net/NetFrame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool s_bInit = (IVxMemery::CreateInstance("fuzz"), NetFrame::SetMaxFrameSize(1 << 20), true);
    (void)s_bInit;
    if (size == 0) return 0;
    size_t step = (size_t)(data[0] % 64) + 1;
    const char* bytes = (const char*)data + 1;
    size_t len = size - 1;

    CVxSocket sock;
    if (!sock.Init(1, &NetFrame::PacketSize)) return 0;
    for (size_t off = 0; off < len && !sock.IsClosed(); off += step) {
        size_t n = len - off < step ? len - off : step;
        sock.AppendInput(bytes + off, n);
        for (;;) {
            std::vector<char> unit;
            if (!sock.GetPacket(unit)) break;
            if (unit.empty() ||
                unit.size() > NetFrame::GetMaxFrameSize() + NetFrame::kMarkerSize + NetFrame::kLengthSize)
                __builtin_trap();
            StringT<char> payload;
            if (!NetFrame::Decode(unit, payload)) continue;
            std::vector<char> again;
            NetFrame::Encode(payload.data(), payload.size(), again);
            if (again != unit) __builtin_trap();
        }
    }
    return 0;
}
