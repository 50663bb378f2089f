// Fuzz target: struct.unpack with a hostile format and data. The first byte gives
// the format's length; the format is cut at its first zero byte, the rest is data.
#include <cstddef>
#include <cstdint>

#include "LuaFuzzState.h"
#include "lua/LuaModules.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    size_t uFmt = data[0];
    if (uFmt > size - 1) uFmt = size - 1;
    const char* pFmt = reinterpret_cast<const char*>(data + 1);
    const char* pData = pFmt + uFmt;
    size_t uData = size - 1 - uFmt;

    lua_State* L = LuaFuzzState(luaopen_struct);
    const char* args[] = {pFmt, pData};
    const size_t sizes[] = {uFmt, uData};
    LuaFuzzCall(L, "struct", "unpack", args, sizes, 2);
    LuaFuzzCall(L, "struct", "size", args, sizes, 1);
    return 0;
}
