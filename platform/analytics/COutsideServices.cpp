// Recorders of the outside services.
#include "analytics/COutsideServices.h"

#include "host/RecentCalls.h"

// The argument list is taken by value and moved into the recorded call.
void CServiceRecorder::Record(const std::string& strOperation, std::vector<std::string> vecArgs) {
    PushRecentCall(m_vecCalls, ServiceCall{strOperation, std::move(vecArgs)});
}

// Copies every recorded call whose operation matches exactly, in recorded order; no match gives an
// empty list.
std::vector<ServiceCall> CServiceRecorder::CallsOf(const std::string& strOperation) const {
    std::vector<ServiceCall> vec;
    for (const ServiceCall& c : m_vecCalls)
        if (c.strOperation == strOperation) vec.push_back(c);
    return vec;
}

COutsideServices& COutsideServices::Get() {
    static COutsideServices s_services;
    return s_services;
}

void COutsideServices::Clear() {
    // Empties all four recorders; their names stay.
    for (CServiceRecorder* p : {&conversionTracker, &umeng, &talkingData, &chartboost}) p->Clear();
}

// The range is inclusive: 1 and 10 are offered, 0 and 11 are not.
bool HasTalkingDataCustomEvent(int nNumber) { return nNumber >= 1 && nNumber <= 10; }
