// CStrUtil::Split: cutting a text at a set of delimiter characters.
#include "StringT.h"

bool CStrUtil::Split(const VxString& src, std::vector<VxString>& vecOut, const VxString& delims, bool bKeepEmpty,
                     unsigned uMax) {
    if (src.empty()) return true;
    vecOut.clear();
    const size_t npos = VxString::npos;
    const bool bLimit = uMax >= 2;
    // Signed on purpose: empty pieces at a delimiter run may take it below zero,
    // after which the limit no longer applies.
    long long nLeft = bLimit ? (long long)uMax - 1 : 0;
    size_t start = 0;
    size_t found;
    do {
        found = start == npos ? npos : src.find_first_of(delims, start);
        if (found == start) {
            // A delimiter right at the start (or nothing left at all).
            if (start == npos) break;
            ++start;
            if (bKeepEmpty) vecOut.push_back(VxString());
            else start = src.find_first_not_of(delims, start);
        } else if (found == npos || (bLimit && nLeft == 0)) {
            vecOut.push_back(VxString(src.substr(start)));
            break;
        } else {
            vecOut.push_back(VxString(src.substr(start, found - start)));
            start = found + 1;
            if (!bKeepEmpty) start = src.find_first_not_of(delims, start);
        }
        --nLeft;
    } while (found != npos);
    return true;
}
