// Inputs shared by the BlockLZ tests: deterministic text-like and random bytes, and one
// block compressed.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "TestBytes.h"
#include "VxBlockLZ.h"

namespace rztest {

// Compresses one block; the vector holds exactly the block.
inline std::vector<uint8_t> CompressOne(const std::string& in) {
    std::vector<uint8_t> out(in.size() + Vx::BlockLZ::BLOCK_OUT_MARGIN);
    static Vx::BlockLZ::COMPRESS_STATE s_state;
    const uint32_t n = Vx::BlockLZ::CompressBlock(in.data(), (uint32_t)in.size(), out.data(), &s_state);
    out.resize(n);
    return out;
}

}  // namespace rztest
