// Fuzz target: the xml module's tokenizer over arbitrary bytes, then xml.eval on the
// same bytes in a Lua state, building the element tables.
#include <cstddef>
#include <cstdint>

#include "LuaFuzzState.h"
#include "lua/LuaModules.h"
#include "lua/LuaXmlTokenizer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CLuaXmlTokenizer tok(reinterpret_cast<const char*>(data), size);
    size_t uTokens = 0;
    while (tok.Next() != CLuaXmlTokenizer::TOKEN_END) {
        if (++uTokens > size + 1) __builtin_trap();  // every token consumes input
    }

    const char* args[] = {reinterpret_cast<const char*>(data)};
    LuaFuzzCall(LuaFuzzState(luaopen_xml), "xml", "eval", args, &size, 1);
    return 0;
}
