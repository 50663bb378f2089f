// Stand-ins for the outside services' client libraries that initMisc starts and the
// scripts report to: the conversion tracker, the two analytics services and the
// advertising network. Each records what it was given; nothing leaves the machine.
#pragma once

#include <string>
#include <vector>

// One call made on an outside service: its operation and arguments, in order.
struct ServiceCall {
    std::string strOperation;
    std::vector<std::string> vecArgs;
    bool operator==(const ServiceCall& o) const { return strOperation == o.strOperation && vecArgs == o.vecArgs; }
};

// A recorder of the calls made on one service.
class CServiceRecorder {
public:
    explicit CServiceRecorder(const char* pszName) : m_strName(pszName) {}
    void Record(const std::string& strOperation, std::vector<std::string> vecArgs = {});
    const std::vector<ServiceCall>& Calls() const { return m_vecCalls; }
    // The calls of one operation.
    std::vector<ServiceCall> CallsOf(const std::string& strOperation) const;
    const std::string& Name() const { return m_strName; }
    void Clear() { m_vecCalls.clear(); }

private:
    std::string m_strName;
    std::vector<ServiceCall> m_vecCalls;
};

// The process's outside services.
struct COutsideServices {
    CServiceRecorder conversionTracker{"conversion tracker"};
    CServiceRecorder umeng{"umeng"};
    CServiceRecorder talkingData{"talkingdata"};
    CServiceRecorder chartboost{"chartboost"};

    static COutsideServices& Get();
    void Clear();
};

// The ad-tracking service's custom events: onCustEvent1 to onCustEvent10.
bool HasTalkingDataCustomEvent(int nNumber);
