// CLocalNotifications: the schedule of local notifications (in memory): what the
// scripts scheduled through AddLocalNotification and cancelled through
// DelLocalNotification; tests take the ones that fell due.
#pragma once

#include <ctime>
#include <string>
#include <vector>

#include "services/JsonPayload.h"

class CLocalNotifications {
public:
    struct Notification {
        time_t tFireDate = 0;
        std::string strMessage;
        long long llBadge = 1;
        bool bSound = true;  // the default notification sound
        Json userInfo;       // an object, or null
    };

    // Schedules from {"time", "msg", "iconNumber", "hasSound", "data"}; false when the
    // text is not a JSON object or "time" or "msg" is missing.
    bool Add(const std::string& strJson);
    // Cancels every notification whose user information holds, under a key of the
    // object, a text equal to that key's value; false when the text is not JSON.
    bool Delete(const std::string& strJson);

    const std::vector<Notification>& Scheduled() const { return m_vecScheduled; }
    // Removes and answers the notifications due at tNow, earliest first.
    std::vector<Notification> TakeDue(time_t tNow);
    // The clock (tests replace it).
    void SetClock(time_t (*pfnNow)(time_t*)) { m_pfnNow = pfnNow; }

private:
    std::vector<Notification> m_vecScheduled;
    time_t (*m_pfnNow)(time_t*) = time;
};
