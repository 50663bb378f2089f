// The platform's end of the scripts' analytics facades: their reports go to the two
// analytics services' recorders, and the ad-tracking service answers which custom
// events it offers (1 to 10).
#pragma once

#include "api/CAnalyticsAgents.h"

class CAnalyticsSink : public IAnalyticsSink {
public:
    void Report(const AnalyticsReport& report) override;
    bool HasCustomEvent(int nNumber) override;

    // Installs the process's sink into the facades; Uninstall restores their recorder.
    static void Install();
    static void Uninstall();
};
