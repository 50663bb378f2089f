// The touch-sample queue.
#include "misc/CTouchEvent.h"

#include <stddef.h>

#include "VxLog.h"

int CTouchEvent::OnTouch(const MOTION_EVENT& sample) {
    m_queue.push_back(sample);
    return 1;
}

// Removes samples in arrival order. On failure *pEvent is left unchanged, and a null pointer is
// checked even after the ASSERT.
bool CTouchEvent::Pop(MOTION_EVENT* pEvent) {
    ASSERT(NULL != pEvent);
    if (pEvent == nullptr || m_queue.empty()) return false;
    *pEvent = m_queue.front();
    m_queue.pop_front();
    return true;
}
