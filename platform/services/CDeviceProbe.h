// CDeviceProbe: the device's memory, CPU and network figures read on Linux: free
// memory (MemAvailable) from /proc/meminfo, the process's resident and virtual size
// from /proc/self/status, the CPU use of its threads from /proc/self/task, and the
// network status from the interfaces (1 when one other than loopback is up).
#pragma once

#include <map>
#include <string>

class CDeviceProbe {
public:
    struct MemInfo {
        long long llResident = 0;  // bytes
        long long llVirtual = 0;   // bytes
        long long llFree = 0;      // bytes
        int nLevel = 0;            // memory-pressure level
        float fCpu = -1.0f;        // percent over all threads; -1 unknown
    };

    // strProcRoot: where "meminfo" and "self/..." are read ("/proc/" on a real run).
    explicit CDeviceProbe(const std::string& strProcRoot = "/proc/");

    // Reads the figures; false when the memory statistics cannot be read.
    bool ReadMemInfo(MemInfo& info);
    // The CPU percentage of the process's threads since the last call (since each
    // thread's start the first time); -1 when the threads cannot be read.
    float CpuUsage();
    // NETWORK_WIFI (1) when an interface other than loopback is up and running, else
    // NETWORK_NONE (0); a forced status (tests) when one is set.
    int NetworkStatus() const;
    void ForceNetworkStatus(int nStatus) { m_nForcedNetwork = nStatus; }
    // The memory-pressure level reported with the figures (the last memory warning's).
    void SetPressureLevel(int nLevel) { m_nLevel = nLevel; }

private:
    std::string m_strRoot;
    int m_nForcedNetwork = -1;
    int m_nLevel = 0;
    std::map<long, unsigned long long> m_mapLastTicks;  // thread id -> CPU ticks at the last call
    double m_dLastUptime = -1;
};
