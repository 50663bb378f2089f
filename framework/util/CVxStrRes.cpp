// String resources: the id-to-text table read from "ini/strres.dat" or "ini/strres.ini".
#include "CVxStrRes.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>
#include "CVxUtil.h"
#include "VxPackages.h"

CVxStrRes* CVxStrRes::s_pStrRes = nullptr;

namespace {

// Reads an open handle whole; false when it is empty or the read fails. Closes it.
bool ReadAndClose(CVxFileHandle* pHandle, std::vector<char>& vecBytes) {
    int nSize = VxPackagesSize(pHandle);
    bool bOk = nSize >= 1;
    if (bOk) {
        vecBytes.assign((size_t)nSize, '\0');
        bOk = VxPackagesRead(vecBytes.data(), 1, (unsigned)nSize, pHandle) > 0;
    }
    VxPackagesClose(pHandle);
    return bOk;
}

}  // namespace

// The scrambled file wins whenever it can be opened, even when it then reads empty.
bool CVxStrRes::Load() {
    CVxFileHandle* pHandle = nullptr;
    const bool bScrambled = VxPackagesOpen("ini/strres.dat", &pHandle) == VXR_OK;
    if (!bScrambled && VxPackagesOpen("ini/strres.ini", &pHandle) != VXR_OK) return false;
    std::vector<char> vecBytes;
    if (!ReadAndClose(pHandle, vecBytes)) return false;
    if (bScrambled) {
        const StringT<char> strPlain = VxDecrypt(StringT<char>(vecBytes.data(), vecBytes.size()));
        ParseText(strPlain.data(), strPlain.size());
    } else {
        ParseText(vecBytes.data(), vecBytes.size());
    }
    return true;
}

void CVxStrRes::ParseText(const char* pText, size_t uLen) {
    const char* pEnd = pText + uLen;
    for (const char* pLine = pText; pLine < pEnd;) {
        const char* pNl = static_cast<const char*>(std::memchr(pLine, '\n', (size_t)(pEnd - pLine)));
        const char* pLineEnd = pNl ? pNl : pEnd;
        const char* pNext = pNl ? pNl + 1 : pEnd;
        if (pLineEnd > pLine && pLineEnd[-1] == '\r') --pLineEnd;
        if (pLineEnd > pLine && *pLine != ';') {
            const char* pEq = static_cast<const char*>(std::memchr(pLine, '=', (size_t)(pLineEnd - pLine)));
            if (pEq) {
                // The id: leading white space, an optional sign, then digits up to the '='.
                const std::string strId(pLine, pEq);
                const unsigned uId = (unsigned)std::strtoul(strId.c_str(), nullptr, 10);
                m_mapStrings.insert(std::make_pair(uId, StringT<char>(pEq + 1, (size_t)(pLineEnd - pEq - 1))));
            }
        }
        pLine = pNext;
    }
}

const char* CVxStrRes::Get(unsigned uId) const {
    static char s_szMissing[32];
    auto it = m_mapStrings.find(uId);
    if (it != m_mapStrings.end()) return it->second.c_str();
    std::snprintf(s_szMissing, sizeof s_szMissing, "SE:%u", uId);
    return s_szMissing;
}

const char* VxGetStr(unsigned uId) { return CVxStrRes::s_pStrRes ? CVxStrRes::s_pStrRes->Get(uId) : ""; }
