// Touch release speed over the last samples of a gesture.
#include "misc/CCalcuSpeed.h"

#include "VxEvtArgs.h"

// Move keeps the last two samples and then adds one, so at most three are held. Example: oldest
// (100,50) at 1000 ms and release at (160,50) at 1020 ms give vx = 60/20 = 3 and vy = 0.
void CCalcuSpeed::Process(VxOpteEvtArgs& args, unsigned uTime) {
    const TackData now = {args.x, args.y, uTime};
    switch (args.GetEvtType()) {
        case OPTE_EVENT_PRESS: m_vecData.clear(); break;
        case OPTE_EVENT_MOVE:
            if (m_vecData.size() >= 2) m_vecData.erase(m_vecData.begin(), m_vecData.end() - 2);
            m_vecData.push_back(now);
            break;
        case OPTE_EVENT_RELEASE: {
            if (m_vecData.empty()) break;
            const TackData first = m_vecData.front();
            bool bMoved = now.x != first.x || now.y != first.y;
            if (bMoved && now.time != first.time) {
                // The unsigned difference wraps, so a span across a timer overflow stays positive.
                float fSpan = (float)(unsigned)(now.time - first.time);
                // Widening before subtracting keeps extreme coordinates from overflowing int.
                args.vx = (float)((long long)now.x - first.x) / fSpan;
                args.vy = (float)((long long)now.y - first.y) / fSpan;
            }
            m_vecData.clear();
            break;
        }
        default: break;
    }
}
