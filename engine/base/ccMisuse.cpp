// The report lines of the misuse checks.
#include "base/ccMisuse.h"

#include "platform/CCCommon.h"

namespace e2d {

void ccReportNullObject(const char* pszWhere) { CCLog("%s: null object ignored", pszWhere); }

void ccReportBadIndex(const char* pszWhere, unsigned int uIndex, unsigned int uCount) {
    CCLog("%s: index %u out of range (count %u)", pszWhere, uIndex, uCount);
}

}  // namespace e2d
