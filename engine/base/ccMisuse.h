// Checks for misuse that scripts can cause (a null object, an index out of
// range): each failed check writes one CCLog line naming the call, and the
// caller then ignores the request.
#pragma once

namespace e2d {

// Writes "<where>: null object ignored".
__attribute__((cold)) void ccReportNullObject(const char* pszWhere);
// Writes "<where>: index <index> out of range (count <count>)".
__attribute__((cold)) void ccReportBadIndex(const char* pszWhere, unsigned int uIndex, unsigned int uCount);

// True (reported) when pObject is null.
inline bool ccMisuseNull(const char* pszWhere, const void* pObject) {
    if (__builtin_expect(pObject != nullptr, 1)) {
        return false;
    }
    ccReportNullObject(pszWhere);
    return true;
}

// True (reported) unless uIndex < uLimit; uCount is the element count shown.
inline bool ccMisuseIndex(const char* pszWhere, unsigned int uIndex, unsigned int uLimit, unsigned int uCount) {
    if (__builtin_expect(uIndex < uLimit, 1)) {
        return false;
    }
    ccReportBadIndex(pszWhere, uIndex, uCount);
    return true;
}

// True (reported) unless uIndex < uCount.
inline bool ccMisuseIndex(const char* pszWhere, unsigned int uIndex, unsigned int uCount) {
    return ccMisuseIndex(pszWhere, uIndex, uCount, uCount);
}

}  // namespace e2d
