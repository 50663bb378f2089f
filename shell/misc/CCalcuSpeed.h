// Release speed of a touch gesture: keeps the last three samples and, on release,
// measures from the oldest of them to the release point.
#pragma once

#include <vector>

class VxOpteEvtArgs;

// Touch record types of the logic tick.
enum {
    OPTE_EVENT_MOVE = 11,
    OPTE_EVENT_PRESS = 12,
    OPTE_EVENT_RELEASE = 13,
};

class CCalcuSpeed {
public:
    struct TackData {
        int x;
        int y;
        unsigned time;  // milliseconds
    };

    // Updates the samples by the record's type; a release writes vx and vy (units per
    // millisecond) when the point moved and the times differ.
    void Process(VxOpteEvtArgs& args, unsigned uTime);
    const std::vector<TackData>& Samples() const { return m_vecData; }

private:
    std::vector<TackData> m_vecData;
};
