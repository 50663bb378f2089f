// Memory, CPU and network figures from /proc and the interface list.
#include "services/CDeviceProbe.h"

#include <dirent.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "root/IEnvAdapter.h"

namespace {

// The "Name:   123 kB" entry of a /proc status-like file, in bytes.
bool ReadKbEntry(const std::string& strFile, const char* pszName, long long& llBytes) {
    std::ifstream in(strFile);
    const std::string strName = std::string(pszName) + ":";
    for (std::string line; std::getline(in, line);) {
        // Only lines that start with the name followed by a colon match, and the first match
        // decides.
        if (line.compare(0, strName.size(), strName) != 0) continue;
        // atoll skips the padding: "VmRSS:   2048 kB" gives 2048 kB, or 2097152 bytes. The 2^40 kB
        // bound keeps the multiplication by 1024 inside long long.
        const long long llKb = atoll(line.c_str() + strName.size());
        if (llKb < 0 || llKb > (1LL << 40)) return false;
        llBytes = llKb * 1024;
        return true;
    }
    return false;
}

bool ReadUptime(const std::string& strRoot, double& dSeconds) {
    // Takes the first number of the uptime file, the seconds since boot.
    std::ifstream in(strRoot + "uptime");
    return static_cast<bool>(in >> dSeconds);
}

// utime + stime and the start time (ticks since boot) of a thread's stat line.
bool ReadThreadTicks(const std::string& strFile, unsigned long long& ullTicks, unsigned long long& ullStart) {
    std::ifstream in(strFile);
    std::string line;
    if (!std::getline(in, line)) return false;
    const size_t close = line.rfind(')');  // the name may hold spaces and parentheses
    if (close == std::string::npos) return false;
    // The text after ") " starts at field 3 (the state), so n counts from 3. Fields 14 and 15 are
    // the user and system ticks and field 22 is the start time. A line with fewer fields answers
    // false.
    std::istringstream fields(line.substr(close + 2));
    std::string field;
    unsigned long long ullUser = 0, ullSys = 0;
    for (int n = 3; fields >> field; ++n) {
        if (n == 14) ullUser = strtoull(field.c_str(), nullptr, 10);
        if (n == 15) ullSys = strtoull(field.c_str(), nullptr, 10);
        if (n == 22) {
            ullStart = strtoull(field.c_str(), nullptr, 10);
            ullTicks = ullUser + ullSys;
            return true;
        }
    }
    return false;
}

}  // namespace

CDeviceProbe::CDeviceProbe(const std::string& strProcRoot) : m_strRoot(strProcRoot) {}

bool CDeviceProbe::ReadMemInfo(MemInfo& info) {
    MemInfo out;
    // All three entries must be read. info is written only at the end, so a failure leaves it
    // untouched. A CPU failure does not fail the call; fCpu is then -1.
    if (!ReadKbEntry(m_strRoot + "meminfo", "MemAvailable", out.llFree) ||
        !ReadKbEntry(m_strRoot + "self/status", "VmRSS", out.llResident) ||
        !ReadKbEntry(m_strRoot + "self/status", "VmSize", out.llVirtual))
        return false;
    out.nLevel = m_nLevel;
    out.fCpu = CpuUsage();
    info = out;
    return true;
}

float CDeviceProbe::CpuUsage() {
    double dUptime = 0;
    const long lHz = sysconf(_SC_CLK_TCK);
    DIR* pDir = opendir((m_strRoot + "self/task").c_str());
    if (!pDir || lHz <= 0 || !ReadUptime(m_strRoot, dUptime)) {
        if (pDir) closedir(pDir);
        return -1.0f;
    }
    std::map<long, unsigned long long> mapTicks;
    double dPercent = 0;
    bool bOk = true;
    while (dirent* pEntry = readdir(pDir)) {
        // Skips "." and ".." and every other entry that does not start with a digit.
        if (pEntry->d_name[0] < '0' || pEntry->d_name[0] > '9') continue;
        const long lTid = atol(pEntry->d_name);
        unsigned long long ullTicks = 0, ullStart = 0;
        if (!ReadThreadTicks(m_strRoot + "self/task/" + pEntry->d_name + "/stat", ullTicks, ullStart)) {
            bOk = false;
            break;
        }
        mapTicks[lTid] = ullTicks;
        auto last = m_mapLastTicks.find(lTid);
        // A thread counts as seen only when the last call recorded it and its ticks did not go
        // down; otherwise its whole time since its own start is used.
        const bool bSeen = last != m_mapLastTicks.end() && m_dLastUptime >= 0 && last->second <= ullTicks;
        const double dSince = bSeen ? m_dLastUptime : static_cast<double>(ullStart) / lHz;
        const double dUsed = static_cast<double>(bSeen ? ullTicks - last->second : ullTicks) / lHz;
        // With lHz 100: a thread at 500 ticks when uptime was 1000.0, and at 600 ticks now at
        // 1002.0, used 1.0 s of 2.0 s and adds 50. The sum over all threads can exceed 100.
        const double dWall = dUptime - dSince;
        if (dWall > 0) dPercent += dUsed / dWall * 100.0;
    }
    closedir(pDir);
    // After a failed thread read, the saved ticks and uptime are kept, so the next call still
    // measures from the last good one.
    if (!bOk) return -1.0f;
    // Threads that ended drop out because the map is replaced, not merged.
    m_mapLastTicks.swap(mapTicks);
    m_dLastUptime = dUptime;
    return static_cast<float>(dPercent);
}

int CDeviceProbe::NetworkStatus() const {
    // Any status of 0 or more set through ForceNetworkStatus wins over the interfaces.
    if (m_nForcedNetwork >= 0) return m_nForcedNetwork;
    ifaddrs* pList = nullptr;
    if (getifaddrs(&pList) != 0) return NETWORK_NONE;
    int nStatus = NETWORK_NONE;
    for (ifaddrs* p = pList; p; p = p->ifa_next) {
        if (!p->ifa_addr || (p->ifa_flags & IFF_LOOPBACK)) continue;
        const int nFamily = p->ifa_addr->sa_family;
        // Any non-loopback IPv4 or IPv6 interface that is up and running gives NETWORK_WIFI; the
        // interfaces never yield any other status but NETWORK_NONE.
        if ((nFamily == AF_INET || nFamily == AF_INET6) && (p->ifa_flags & IFF_UP) && (p->ifa_flags & IFF_RUNNING))
            nStatus = NETWORK_WIFI;
    }
    freeifaddrs(pList);
    return nStatus;
}
