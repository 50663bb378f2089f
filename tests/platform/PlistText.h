// Test helper: an XML property list of text entries, as a bundle's Info.plist or
// platformConfig.plist holds them.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace rztest {

inline std::string PlistText(const std::vector<std::pair<std::string, std::string>>& entries) {
    std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
    for (const auto& e : entries) s += "<key>" + e.first + "</key><string>" + e.second + "</string>\n";
    return s + "</dict>\n</plist>\n";
}

}  // namespace rztest
