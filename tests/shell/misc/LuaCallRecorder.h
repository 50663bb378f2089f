// Test helper: Lua source that defines globals recording each call, with its
// arguments, as "Name,arg1,arg2" in the global list `calls`.
#pragma once

#include <string>
#include <vector>

namespace rztest {

inline std::string RecordingGlobals(const std::vector<std::string>& names) {
    std::string src = R"(
        calls = {}
        local function rec(name) return function(...)
            local parts = {name}
            for i = 1, select('#', ...) do parts[#parts + 1] = tostring((select(i, ...))) end
            calls[#calls + 1] = table.concat(parts, ',')
        end end
        for _, n in ipairs({)";
    for (const std::string& n : names) src += "'" + n + "',";
    return src + "}) do _G[n] = rec(n) end\n";
}

}  // namespace rztest
