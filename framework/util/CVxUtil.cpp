// The utility service: font settings, GBK lead-byte test, memory figures, salted keys,
// host-name cache and the string-resource table's lifetime.
#include "CVxUtil.h"
#include <iconv.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <cstdlib>
#include <new>
#include <vector>
#include "CMd5.h"
#include "CVxEvtSet.h"
#include "CVxStrRes.h"
#include "CVxXmlDoc.h"
#include "IVxMemery.h"
#include "VxEvtArgs.h"
#include "VxLog.h"
#include "VxPackages.h"

// NULL selects SystemResolve.
CVxUtil::ResolveFunc CVxUtil::s_pfnResolve = nullptr;

namespace {

// Used when the font file is missing, its size is absent or zero, or no font line is found.
const int kDefaultFontSize = 20;
const char* const kFontFile = "ini/font.ini";

// The built-in salt pieces (settings; obfuscation only).
StringT<char>& SaltPieceAccount() {
    // The piece is a function-local static, so SetSaltPieces can replace it at any time, even
    // before its first use.
    static StringT<char> s_str("Rz!Acc0unt#Pepper");
    return s_str;
}
StringT<char>& SaltPieceOther() {
    static StringT<char> s_str("Rz!Gener1c#Pepper");
    return s_str;
}

unsigned long SystemResolve(const char* szHost) {
    addrinfo hints = {};
    hints.ai_family = AF_INET;
    addrinfo* pResult = nullptr;
    // Only an IPv4 answer is sought; any failure gives kUnresolved.
    if (getaddrinfo(szHost, nullptr, &hints, &pResult) != 0 || !pResult) return CVxUtil::kUnresolved;
    unsigned long ulAddr = CVxUtil::kUnresolved;
    for (addrinfo* p = pResult; p; p = p->ai_next) {
        if (p->ai_family == AF_INET && p->ai_addr) {
            // The first IPv4 result is taken, in network byte order as sockaddr_in holds it.
            ulAddr = reinterpret_cast<sockaddr_in*>(p->ai_addr)->sin_addr.s_addr;
            break;
        }
    }
    freeaddrinfo(pResult);
    return ulAddr;
}

// The salt attribute named strType of the scrambled XML file; empty when unavailable.
StringT<char> ReadSalt(const StringT<char>& strFile, const StringT<char>& strType) {
    // An unreadable or empty file gives an empty salt, and MakeSaltKey then falls back to the
    // built-in piece.
    const StringT<char> strScrambled = CVxFilePack::Open(strFile);
    if (strScrambled.empty()) return StringT<char>();
    const StringT<char> strPlain = VxDecrypt(strScrambled);
    std::vector<char> vecText(strPlain.begin(), strPlain.end());
    // The parser takes a NUL-terminated text, so a terminated copy of the decrypted bytes is made.
    vecText.push_back('\0');
    CVxXmlDoc doc;
    doc.SetLogErrorText(false);
    CVxXmlNode* pRoot = doc.Parse(vecText.data());
    return pRoot ? pRoot->GetAttribute(strType) : StringT<char>();
}

}  // namespace

CVxUtil::CVxUtil() : m_nFontSize(kDefaultFontSize), m_pConv(nullptr), m_pEvtSet(nullptr), m_memInfo() {
    // The table pointer is published even when Load fails; VxGetStr then answers "SE:<id>" for
    // every id. Both loads read through the package API, so the package manager must be
    // initialised first, or they quietly find nothing.
    CVxStrRes* pStrRes = new (std::nothrow) CVxStrRes;
    CVxStrRes::s_pStrRes = pStrRes;
    if (pStrRes) pStrRes->Load();
    LoadFontSettings();
}

CVxUtil::~CVxUtil() {
    // The pointer is reset, so VxGetStr returns "" once this object is gone.
    delete CVxStrRes::s_pStrRes;
    CVxStrRes::s_pStrRes = nullptr;
    // Init may have left the converter NULL when iconv_open failed.
    if (m_pConv) iconv_close((iconv_t)m_pConv);
    m_pConv = nullptr;
    VX_DELETE(m_pEvtSet);
    m_pEvtSet = nullptr;
    m_mapHosts.clear();
}

int CVxUtil::Init() {
    // Calling Init again replaces the converter rather than leaking it.
    if (m_pConv) iconv_close((iconv_t)m_pConv);
    iconv_t cd = iconv_open("UTF-16", "CP936");
    m_pConv = (cd == (iconv_t)-1) ? nullptr : (void*)cd;
    ConvertsAlone('a');  // the first conversion also writes the byte-order mark
    return 1;
}

// Reads "ios=<name>|<size>" from the font settings file.
void CVxUtil::LoadFontSettings() {
    unsigned char* pBuffer = nullptr;
    unsigned uSize = 0;
    // A missing file keeps the default name and size without a log line.
    if (VxPackagesReadFile(kFontFile, &pBuffer, &uSize) != VXR_OK) return;
    const std::string strText((const char*)pBuffer, uSize);
    VxPackagesFreeBuffer(pBuffer);

    size_t uPos = strText.find("ios=");
    if (uPos == std::string::npos) {
        WriteLog("Wrong Font.ini settings!");
        return;
    }
    std::string strLine = strText.substr(uPos + 4);
    size_t uEnd = strLine.find("\r\n");
    if (uEnd == std::string::npos) uEnd = strLine.find('\n');
    if (uEnd != std::string::npos) strLine.resize(uEnd);
    // The last bar splits the line, so the name may itself hold '|'. For example,
    // "ios=Sans|24\r\n" gives name "Sans" and size 24.
    size_t uBar = strLine.rfind('|');
    if (uBar == std::string::npos) {
        WriteLog("Wrong Font.ini settings!");
        return;
    }
    m_strFontName = strLine.substr(0, uBar);
    const std::string strSize = strLine.substr(uBar + 1);
    m_nFontSize = std::atoi(strSize.c_str());
    // atoi gives 0 for text that is not a number, so "ios=Sans|x" also falls back to 20.
    if (strSize.empty() || m_nFontSize == 0) {
        m_nFontSize = kDefaultFontSize;
        WriteLog("Wrong Font.ini settings!");
    }
}

// Whether the byte converts from GBK on its own (false without a converter).
bool CVxUtil::ConvertsAlone(unsigned char byte) {
    if (!m_pConv) return false;
    iconv_t cd = (iconv_t)m_pConv;
    char szIn[1] = {(char)byte};
    char szOut[8];
    char* pIn = szIn;
    char* pOut = szOut;
    size_t uInLeft = 1, uOutLeft = sizeof szOut;
    size_t r = iconv(cd, &pIn, &uInLeft, &pOut, &uOutLeft);
    // Resets the converter's shift state so that each test starts fresh.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    // A byte counts as standalone only when it converted and was fully consumed; a GBK lead byte
    // alone fails here.
    return r != (size_t)-1 && uInLeft == 0;
}

bool CVxUtil::IsDBCSLeadByte(const StringT<char>& strText, int nPos) {
    if (nPos < 0 || strText.empty() || (size_t)nPos >= strText.size()) return false;
    if (ConvertsAlone((unsigned char)strText[nPos])) return false;
    int nLastLead = -1;
    // Bytes that do not convert alone are taken as lead bytes and skip their trail byte. A lead at
    // nPos-1 therefore makes nPos its trail. With "a", lead, trail and nPos 2, nLastLead is 1 and
    // the result is false.
    for (int nOff = 0; nOff < nPos;) {
        if (!ConvertsAlone((unsigned char)strText[nOff])) {
            nLastLead = nOff;
            nOff += 2;
        } else {
            nOff += 1;
        }
    }
    return nPos == 0 || nLastLead < nPos - 1;
}

int CVxUtil::FireMemRefresh() {
    // Callers check m_pEvtSet before calling this.
    VxEvtArgs args(0);
    return m_pEvtSet->Fire(args);
}

void CVxUtil::PrintCurrentMem() {
    // The figures are logged only when firing returns 1.
    if (!m_pEvtSet || FireMemRefresh() != 1) return;
    const double dMb = 1048576.0;
    WriteLog("Memory in use (in m-bytes): %f m, virtula memory: %f m, avaliable memory: %f m", m_memInfo.uMemUsed / dMb,
             m_memInfo.uMemVirtual / dMb, m_memInfo.uMemAvailble / dMb);
}

const CVxUtil::MEM_INFO& CVxUtil::GetCurrentMem() {
    // With no event set the figures keep their last values.
    if (m_pEvtSet) FireMemRefresh();
    return m_memInfo;
}

bool CVxUtil::RegisterEvent(int nEvtId, VxEvtFunc* pFunc) {
    // The event set is created on the first registration.
    if (!m_pEvtSet) m_pEvtSet = VX_NEW(CVxEvtSet);
    if (!m_pEvtSet) return false;
    return m_pEvtSet->Register(nEvtId, pFunc) != 0;
}

bool CVxUtil::RegisterEvent(int nEvtId, const VxEvtFunc& func) {
    VxEvtFunc* pClone = func.Clone();
    if (RegisterEvent(nEvtId, pClone)) return true;
    // The clone is deleted here only when registration fails.
    VX_DELETE(pClone);
    return false;
}

CVxUtil::SALT_KEY_INFO CVxUtil::MakeSaltKey(const StringT<char>& strText, const StringT<char>& strType,
                                            const StringT<char>& strFile) {
    SALT_KEY_INFO info;
    info.dwTime = TimeGetTime();
    StringT<char> strClock;
    strClock.FromUINT(info.dwTime);
    StringT<char> strSalt = ReadSalt(strFile, strType);
    // ACCOUNT keys join text, salt and clock in that order; every other type joins text, clock and
    // salt.
    const bool bAccount = (strType == "ACCOUNT");
    if (strSalt.empty()) strSalt = bAccount ? SaltPieceAccount() : SaltPieceOther();
    const StringT<char> strJoined = bAccount ? strText + strSalt + strClock : strText + strClock + strSalt;
    // The key is the MD5 result of the joined text; dwTime is returned so the same clock can be
    // reproduced.
    info.strKey = CMd5(strJoined).GetResult();
    return info;
}

StringT<char> CVxUtil::Encrypt(const StringT<char>& strText) { return VxEncrypt(strText); }
StringT<char> CVxUtil::Decrypt(const StringT<char>& strText) { return VxDecrypt(strText); }

unsigned long CVxUtil::GetHostByName(const StringT<char>& strHost) {
    auto it = m_mapHosts.find(strHost);
    if (it != m_mapHosts.end()) return it->second;
    unsigned long ulAddr = s_pfnResolve ? s_pfnResolve(strHost.c_str()) : SystemResolve(strHost.c_str());
    // Only successes are cached, so an unresolved host is looked up again on each call.
    if (ulAddr == kUnresolved) return kUnresolved;
    m_mapHosts[strHost] = ulAddr;
    return ulAddr;
}

void CVxUtil::SetSaltPieces(const char* szAccount, const char* szOther) {
    // A NULL argument leaves that piece as it was.
    if (szAccount) SaltPieceAccount() = szAccount;
    if (szOther) SaltPieceOther() = szOther;
}

// Hosts cached before the switch keep their earlier answers.
void CVxUtil::SetResolver(ResolveFunc pfnResolve) { s_pfnResolve = pfnResolve; }
