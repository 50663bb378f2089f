// The two analytics facades the scripts report to, and the seam through which their
// reports reach the platform layer: a recorder that keeps them until the platform
// installs a sink of its own.
#pragma once

#include <vector>

#include "StringT.h"

// One report to an analytics service.
struct AnalyticsReport {
    VxString strService;     // "umeng" or "talkingdata"
    VxString strOperation;   // the facade function, e.g. "OnEventBegin"
    VxString strEventId;     // event id or account
    VxString strAttributes;  // JSON object text of the attributes, empty when none
    VxString strLabel;       // label text, empty when none
    VxString strKey;         // primary key of a keyed timed event
    int nValue = 0;          // duration in milliseconds, or the custom event number
};

// Where reports go. The platform layer installs its own; main thread only.
class IAnalyticsSink {
public:
    virtual ~IAnalyticsSink() {}
    virtual void Report(const AnalyticsReport& report) = 0;
    // Whether the ad-tracking service has the custom event "onCustEvent<n>".
    virtual bool HasCustomEvent(int nNumber) = 0;
};

// The default sink: keeps every report and knows the custom events it was told of.
class CAnalyticsRecorder : public IAnalyticsSink {
public:
    void Report(const AnalyticsReport& report) override { m_vecReports.push_back(report); }
    bool HasCustomEvent(int nNumber) override;
    void AddCustomEvent(int nNumber) { m_vecCustomEvents.push_back(nNumber); }
    const std::vector<AnalyticsReport>& Reports() const { return m_vecReports; }
    void Clear();

private:
    std::vector<AnalyticsReport> m_vecReports;
    std::vector<int> m_vecCustomEvents;
};

// The sink in use (never null): the installed one, else the process's recorder.
IAnalyticsSink& GetAnalyticsSink();
// Installs a sink (not owned); null restores the recorder.
void SetAnalyticsSink(IAnalyticsSink* pSink);
// The process's recorder.
CAnalyticsRecorder& GetAnalyticsRecorder();

class CUMengAgent {
public:
    static void OnEvent(const VxString& strId);
    // A JSON object text goes as the attributes, any other text as the label.
    static void OnEvent(const VxString& strId, const VxString& strText);
    static void OnEventBegin(const VxString& strId);
    static void OnEventEnd(const VxString& strId);
    // Nothing is sent when the attributes are not a JSON object.
    static void OnKVEventBegin(const VxString& strId, const VxString& strAttributes, const VxString& strKey);
    static void OnKVEventEnd(const VxString& strId, const VxString& strKey);
    static void OnEventDuration(const VxString& strId, int nMillis);
    static void OnEventDuration(const VxString& strId, const VxString& strAttributes, int nMillis);
};

class CTalkingDataAgent {
public:
    // The custom event "onCustEvent<n>", when the service has it.
    static void OnEvent(int nNumber);
    static void OnLogin(const VxString& strAccount);
    static void OnRegist(const VxString& strAccount);
};
