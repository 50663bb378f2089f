// The host's device and bundle facts.
#include "host/CHostDevice.h"

#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <filesystem>

#include "VxLog.h"
#include "base/CCDictionary.h"
#include "base/CCString.h"
#include "support/CCFileUtils.h"

using namespace e2d;

namespace {

std::string WithSlash(std::string str) {
    if (str.empty() || str.back() != '/') str += '/';
    return str;
}

// The text entries of a property-list dictionary file; empty when it cannot be read.
std::map<std::string, std::string> ReadPlistTexts(const std::string& strPath) {
    std::map<std::string, std::string> mapOut;
    CCDictionary* pDict = CCFileUtils::sharedFileUtils()->createCCDictionaryWithContentsOfFile(strPath);
    if (!pDict) return mapOut;
    CCDictElement* pElement = nullptr;
    CCDICT_FOREACH(pDict, pElement) {
        if (CCString* pText = dynamic_cast<CCString*>(pElement->getObject()))
            mapOut[pElement->getStrKey()] = pText->getCString();
    }
    pDict->release();
    return mapOut;
}

std::string Entry(const std::map<std::string, std::string>& map, const char* pszKey) {
    auto it = map.find(pszKey);
    return it == map.end() ? std::string() : it->second;
}

std::string DataHome() {
    const char* pszXdg = getenv("XDG_DATA_HOME");
    if (pszXdg && pszXdg[0] == '/') return pszXdg;
    const char* pszHome = getenv("HOME");
    return std::string(pszHome && *pszHome ? pszHome : "/tmp") + "/.local/share";
}

// Whether a file can be made in the directory (permission bits alone do not tell:
// the superuser passes them, read-only mounts and pseudo file systems do not); errno
// says why not.
bool CanWriteIn(const std::string& strDir) {
    std::string strProbe = strDir + ".rozodaru-probe-XXXXXX";
    const int fd = mkstemp(&strProbe[0]);
    if (fd < 0) return false;
    close(fd);
    unlink(strProbe.c_str());
    return true;
}

// The saved variables, keychain and log are the user's alone: the directory is made
// owner-only, and one that exists is narrowed when it is the user's own (a shared
// directory such as /tmp, sticky or another's, is left as it is, with a warning).
void MakeOwnerOnly(const std::string& strDir) {
    struct stat st;
    if (stat(strDir.c_str(), &st) != 0 || (st.st_mode & 077) == 0) return;
    if (st.st_uid != geteuid() || (st.st_mode & S_ISVTX) != 0) {
        fprintf(
            stderr,
            "rozodaru: warning: the Documents directory '%s' is open to others (mode %04o) and not yours to narrow\n",
            strDir.c_str(), static_cast<unsigned>(st.st_mode & 07777));
        return;
    }
    if (chmod(strDir.c_str(), st.st_mode & 07700) != 0)
        fprintf(stderr, "rozodaru: warning: the Documents directory '%s' could not be made owner-only: %s\n",
                strDir.c_str(), strerror(errno));
}

}  // namespace

bool CHostDevice::IsSafeBundleId(const std::string& strId) {
    if (strId.empty() || strId.size() > 255 || strId[0] == '.') return false;
    for (char c : strId) {
        const bool bOk = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                         c == '-' || c == '_';
        if (!bOk) return false;
    }
    return true;
}

std::string CHostDevice::FallbackBundleId(const std::string& strResPath) {
    uint64_t uHash = 14695981039346656037ull;  // 64-bit FNV-1a: stable across builds
    for (unsigned char c : strResPath) uHash = (uHash ^ c) * 1099511628211ull;
    char sz[40];
    snprintf(sz, sizeof(sz), "rozodaru.unnamed-%016llx", static_cast<unsigned long long>(uHash));
    return sz;
}

int CHostDevice::VersionNumber() const { return atoi(strShortVersion.c_str()); }

std::string CHostDevice::PlatformCfg(const std::string& strKey) const { return Entry(mapPlatformCfg, strKey.c_str()); }

std::string CHostDevice::ConfiguredInterface() {
    const char* szName = getenv("ROZODARU_NET_INTERFACE");
    return szName ? szName : "";
}

std::string CHostDevice::ReadMacAddress(const std::string& strInterface) {
    ifaddrs* pList = nullptr;
    if (getifaddrs(&pList) != 0) return std::string();
    std::string strMac;
    for (ifaddrs* p = pList; p && strMac.empty(); p = p->ifa_next) {
        if (!p->ifa_addr || p->ifa_addr->sa_family != AF_PACKET) continue;
        // A named interface is taken as it is, loopback included; otherwise the first other one.
        if (strInterface.empty() ? (p->ifa_flags & IFF_LOOPBACK) != 0 : strInterface != p->ifa_name) continue;
        const sockaddr_ll* pLink = reinterpret_cast<const sockaddr_ll*>(p->ifa_addr);
        if (pLink->sll_halen != 6) continue;
        char sz[18];
        const unsigned char* b = pLink->sll_addr;
        snprintf(sz, sizeof(sz), "%02X:%02X:%02X:%02X:%02X:%02X", b[0], b[1], b[2], b[3], b[4], b[5]);
        strMac = sz;
    }
    freeifaddrs(pList);
    return strMac;
}

bool CHostDevice::CheckBundle(const std::string& strBundle, std::string& strError) {
    struct stat st;
    if (stat(strBundle.c_str(), &st) != 0) {
        strError = "no bundle directory '" + strBundle + "': " + strerror(errno);
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        strError = "'" + strBundle + "' is not a directory";
        return false;
    }
    const std::string strList = WithSlash(strBundle) + "ini/data.ini";
    if (stat(strList.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        // A folder of a bundle's sources (the sample's, a copy being edited) is the usual
        // case: the message names the command that builds it into a bundle.
        strError = "not a game bundle: '" + strBundle +
                   "' has no ini/data.ini (the list of its packages). A folder of bundle sources is "
                   "built into a bundle first, from the repository's root (the tools as scripts/run-sample.sh "
                   "builds them): bash samples/build-bundle.sh build/run/tools/rzpack build/run/tools/rztabledb '" +
                   strBundle + "' build/run/my-bundle && build/run/app/rozodaru build/run/my-bundle";
        return false;
    }
    return true;
}

bool CHostDevice::Load(const std::string& strBundle, const std::string& strDocuments, std::string& strError) {
    std::error_code ec;
    if (!std::filesystem::is_directory(strBundle, ec)) {
        strError = "no bundle directory '" + strBundle + "'";
        return false;
    }
    strResPath = WithSlash(std::filesystem::absolute(strBundle, ec).lexically_normal().string());
    const std::map<std::string, std::string> mapInfo = ReadPlistTexts(strResPath + "Info.plist");
    strDisplayName = Entry(mapInfo, "CFBundleDisplayName");
    strShortVersion = Entry(mapInfo, "CFBundleShortVersionString");
    strVersion = Entry(mapInfo, "CFBundleVersion");
    strIdentifier = Entry(mapInfo, "CFBundleIdentifier");
    if (!IsSafeBundleId(strIdentifier)) {
        // The id names a folder under the user's data directory: a bundle must not
        // steer that path elsewhere.
        const std::string strFallback = FallbackBundleId(strResPath);
        const std::string strWhy = strIdentifier.empty()
                                       ? "Info.plist gives no CFBundleIdentifier"
                                       : "bundle id '" + strIdentifier + "' is not a plain folder name";
        WriteLog("Host: %s; '%s' is used", strWhy.c_str(), strFallback.c_str());
        strIdentifier = strFallback;
    }
    mapPlatformCfg = ReadPlistTexts(strResPath + "platformConfig.plist");

    strDocPath = WithSlash(strDocuments.empty() ? DataHome() + "/rozodaru/" + strIdentifier : strDocuments);
    std::filesystem::create_directories(strDocPath, ec);
    if (!std::filesystem::is_directory(strDocPath)) {
        strError = "cannot make the Documents directory '" + strDocPath +
                   "': " + (ec ? ec.message() : std::string("a file of that name is in the way"));
        return false;
    }
    // The log, the saved variables and the patches live here: a run that could keep
    // none of them would only look like it had.
    if (!CanWriteIn(strDocPath)) {
        strError = "the Documents directory '" + strDocPath + "' is not writable: " + strerror(errno);
        return false;
    }
    MakeOwnerOnly(strDocPath);

    utsname name;
    if (uname(&name) == 0) {
        strDeviceName = name.machine;
        strSystemName = name.sysname;
        strSystemVersion = name.release;
    }
    strMacAddr = ReadMacAddress(ConfiguredInterface());
    return true;
}
