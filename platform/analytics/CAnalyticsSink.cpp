// Analytics facades to the outside-service recorders.
#include "analytics/CAnalyticsSink.h"

#include <string>

#include "analytics/COutsideServices.h"

void CAnalyticsSink::Report(const AnalyticsReport& report) {
    COutsideServices& services = COutsideServices::Get();
    CServiceRecorder& recorder = report.strService == "talkingdata" ? services.talkingData : services.umeng;
    // The event (or account), then what the operation carries: attributes or label,
    // the primary key, and a duration or custom event number.
    std::vector<std::string> vecArgs = {report.strEventId};
    if (!report.strAttributes.empty()) vecArgs.push_back("attributes " + report.strAttributes);
    if (!report.strLabel.empty()) vecArgs.push_back("label " + report.strLabel);
    if (!report.strKey.empty()) vecArgs.push_back("key " + report.strKey);
    if (report.strOperation == "OnEventDuration") vecArgs.push_back("ms " + std::to_string(report.nValue));
    recorder.Record(report.strOperation, vecArgs);
}

bool CAnalyticsSink::HasCustomEvent(int nNumber) { return HasTalkingDataCustomEvent(nNumber); }

namespace {

CAnalyticsSink s_sink;

}  // namespace

void CAnalyticsSink::Install() { SetAnalyticsSink(&s_sink); }
void CAnalyticsSink::Uninstall() { SetAnalyticsSink(nullptr); }
