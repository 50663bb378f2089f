// Fuzzes the string routines the HTTP response parser runs over received bytes:
// CStrUtil::Split in the parser's three ways, Trim, toLower and ReplaceStr.
#include <stddef.h>
#include <stdint.h>

#include <vector>

#include "StringT.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    VxString text((const char*)data, size);
    std::vector<VxString> lines, parts;
    CStrUtil::Split(text, lines, "\r\n", false, 0);
    for (size_t i = 0; i < lines.size(); ++i) {
        CStrUtil::Split(lines[i], parts, i == 0 ? " " : ":", i == 0, i == 0 ? 3 : 2);
        for (VxString& part : parts) {
            part.Trim(true, true);
            part.toLower();
        }
    }
    if (size >= 2) {
        VxString from(text.substr(0, 1)), to(text.substr(1, 1));
        VxString edited(text);
        edited.ReplaceStr(from, to);
        edited.ReplaceStr(to + to, from);
    }
    return 0;
}
