// The decoded-size ceiling shared by the string decoders.
#include <atomic>
#include "VxCodec.h"

namespace Vx {

namespace {
std::atomic<size_t> s_uMaxDecodedSize(size_t(256) << 20);
}

size_t GetMaxDecodedSize() { return s_uMaxDecodedSize.load(std::memory_order_relaxed); }

void SetMaxDecodedSize(size_t uBytes) { s_uMaxDecodedSize.store(uBytes, std::memory_order_relaxed); }

}  // namespace Vx
