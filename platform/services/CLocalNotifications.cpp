// The local-notification schedule.
#include "services/CLocalNotifications.h"

#include <algorithm>
#include <climits>

namespace {

// Seconds from now are bounded to a century either way: far enough for any game.
const long long kMaxOffset = 100LL * 366 * 24 * 3600;

}  // namespace

bool CLocalNotifications::Add(const std::string& strJson) {
    Json j;
    long long llSeconds = 0;
    Notification note;
    if (!ParseJsonObject(strJson, j) || !JsonInt(j, "time", llSeconds) || !JsonText(j, "msg", note.strMessage))
        return false;
    // Clamped to 100 × 366 days either way, 3162240000 seconds. "time": 60 fires one minute after
    // the clock's present time.
    llSeconds = std::max(-kMaxOffset, std::min(kMaxOffset, llSeconds));
    note.tFireDate = m_pfnNow(nullptr) + static_cast<time_t>(llSeconds);
    // A missing iconNumber gives a badge of 1.
    if (!JsonInt(j, "iconNumber", note.llBadge)) note.llBadge = 1;
    std::string strSound;
    // A missing hasSound means sound. Any text other than the exact "YES", such as "yes" or "NO",
    // turns sound off.
    note.bSound = !JsonText(j, "hasSound", strSound) || strSound == "YES";
    std::string strData;
    Json data;
    // data must be text holding a JSON object; otherwise userInfo stays null, and Delete never
    // matches that notification.
    if (JsonText(j, "data", strData) && ParseJsonObject(strData, data)) note.userInfo = std::move(data);
    m_vecScheduled.push_back(std::move(note));
    return true;
}

bool CLocalNotifications::Delete(const std::string& strJson) {
    Json j;
    if (!ParseJsonObject(strJson, j)) return false;
    for (auto entry = j.begin(); entry != j.end(); ++entry) {
        // Each key is matched on its own: {"id":"daily"} removes every notification whose data
        // held "id" with the text "daily". Entries JsonText cannot read as text are skipped, and
        // finding no match still answers true.
        if (entry->is_null()) continue;
        std::string strValue;
        if (!JsonText(j, entry.key().c_str(), strValue)) continue;
        const std::string& strKey = entry.key();
        m_vecScheduled.erase(std::remove_if(m_vecScheduled.begin(), m_vecScheduled.end(),
                                            [&](const Notification& n) {
                                                auto it =
                                                    n.userInfo.is_object() ? n.userInfo.find(strKey) : n.userInfo.end();
                                                return it != n.userInfo.end() && it->is_string() &&
                                                       it->get_ref<const std::string&>() == strValue;
                                            }),
                             m_vecScheduled.end());
    }
    return true;
}

std::vector<CLocalNotifications::Notification> CLocalNotifications::TakeDue(time_t tNow) {
    std::vector<Notification> vecDue;
    // stable_partition keeps the future notifications in front, in scheduling order. Those due at
    // or before tNow go to the back and are moved out.
    auto due = std::stable_partition(m_vecScheduled.begin(), m_vecScheduled.end(),
                                     [&](const Notification& n) { return n.tFireDate > tNow; });
    vecDue.assign(std::make_move_iterator(due), std::make_move_iterator(m_vecScheduled.end()));
    m_vecScheduled.erase(due, m_vecScheduled.end());
    // Sorted by fire date; equal dates keep their scheduling order.
    std::stable_sort(vecDue.begin(), vecDue.end(),
                     [](const Notification& a, const Notification& b) { return a.tFireDate < b.tFireDate; });
    return vecDue;
}
