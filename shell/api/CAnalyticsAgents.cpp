// The analytics facades: reports built from the scripts' arguments and handed to the
// installed sink.
#include "api/CAnalyticsAgents.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace {

// Null until SetAnalyticsSink is called; GetAnalyticsSink then falls back to the recorder.
IAnalyticsSink* s_pSink = nullptr;

// Whether the text parses as a JSON object.
bool IsJsonObject(const VxString& strText) {
    // The parse is called with exceptions turned off, so invalid text gives a discarded value
    // instead of throwing. Valid JSON that is not an object, such as "[1]", still counts as false.
    nlohmann::json j = nlohmann::json::parse(strText, nullptr, false);
    return !j.is_discarded() && j.is_object();
}

// Fields that are not passed stay empty or 0. The sink is looked up at each call, so a sink
// installed later gets all later reports.
void Send(const char* pszService, const char* pszOperation, const VxString& strId,
          const VxString& strAttributes = VxString(), const VxString& strLabel = VxString(),
          const VxString& strKey = VxString(), int nValue = 0) {
    AnalyticsReport report;
    report.strService = pszService;
    report.strOperation = pszOperation;
    report.strEventId = strId;
    report.strAttributes = strAttributes;
    report.strLabel = strLabel;
    report.strKey = strKey;
    report.nValue = nValue;
    GetAnalyticsSink().Report(report);
}

const char kUMeng[] = "umeng";
const char kTalkingData[] = "talkingdata";

}  // namespace

bool CAnalyticsRecorder::HasCustomEvent(int nNumber) {
    // A linear search, so a number added twice by AddCustomEvent is still just found.
    return std::find(m_vecCustomEvents.begin(), m_vecCustomEvents.end(), nNumber) != m_vecCustomEvents.end();
}

void CAnalyticsRecorder::Clear() {
    // Both the reports and the known custom events are dropped.
    m_vecReports.clear();
    m_vecCustomEvents.clear();
}

CAnalyticsRecorder& GetAnalyticsRecorder() {
    static CAnalyticsRecorder s_recorder;
    return s_recorder;
}

IAnalyticsSink& GetAnalyticsSink() { return s_pSink ? *s_pSink : GetAnalyticsRecorder(); }
void SetAnalyticsSink(IAnalyticsSink* pSink) { s_pSink = pSink; }

// ===== CUMengAgent =====

void CUMengAgent::OnEvent(const VxString& strId) { Send(kUMeng, "OnEvent", strId); }

void CUMengAgent::OnEvent(const VxString& strId, const VxString& strText) {
    // For example, "{\"a\":1}" goes as the attributes and "level1" goes as the label.
    if (IsJsonObject(strText)) Send(kUMeng, "OnEvent", strId, strText);
    else Send(kUMeng, "OnEvent", strId, VxString(), strText);
}

void CUMengAgent::OnEventBegin(const VxString& strId) { Send(kUMeng, "OnEventBegin", strId); }
void CUMengAgent::OnEventEnd(const VxString& strId) { Send(kUMeng, "OnEventEnd", strId); }

void CUMengAgent::OnKVEventBegin(const VxString& strId, const VxString& strAttributes, const VxString& strKey) {
    if (IsJsonObject(strAttributes)) Send(kUMeng, "OnKVEventBegin", strId, strAttributes, VxString(), strKey);
}

void CUMengAgent::OnKVEventEnd(const VxString& strId, const VxString& strKey) {
    Send(kUMeng, "OnKVEventEnd", strId, VxString(), VxString(), strKey);
}

void CUMengAgent::OnEventDuration(const VxString& strId, int nMillis) {
    Send(kUMeng, "OnEventDuration", strId, VxString(), VxString(), VxString(), nMillis);
}

void CUMengAgent::OnEventDuration(const VxString& strId, const VxString& strAttributes, int nMillis) {
    // Unlike the overload without attributes, nothing is sent when the attributes are not a JSON
    // object.
    if (IsJsonObject(strAttributes)) {
        Send(kUMeng, "OnEventDuration", strId, strAttributes, VxString(), VxString(), nMillis);
    }
}

// ===== CTalkingDataAgent =====

void CTalkingDataAgent::OnEvent(int nNumber) {
    // The recorder knows only the numbers given to AddCustomEvent, and an unknown number sends
    // nothing.
    if (!GetAnalyticsSink().HasCustomEvent(nNumber)) return;
    VxString strSelector;
    // For example, 7 gives the event id "onCustEvent7", and nValue also carries 7.
    strSelector.Format("onCustEvent%d", nNumber);
    Send(kTalkingData, "OnEvent", strSelector, VxString(), VxString(), VxString(), nNumber);
}

void CTalkingDataAgent::OnLogin(const VxString& strAccount) { Send(kTalkingData, "OnLogin", strAccount); }
void CTalkingDataAgent::OnRegist(const VxString& strAccount) { Send(kTalkingData, "OnRegist", strAccount); }
