// Test helper: the script files a client bundle of the tests needs, the start-up
// script given, by their paths in the bundle.
#pragma once

#include <map>
#include <string>

namespace rztest {

inline std::map<std::string, std::string> ClientScripts(const std::string& strHostAdapter) {
    return {
        {"script/HostAdapter.lua", strHostAdapter},
        {"script/EnvConfig.lua", ""},
        {"script/GameConfig.lua", ""},
        {"script/base/dependencies/objectlua/init.lua", "objectlua = {} return objectlua\n"},
        {"script/base/dependencies/objectlua/Mixin.lua", "return {}\n"},
    };
}

}  // namespace rztest
