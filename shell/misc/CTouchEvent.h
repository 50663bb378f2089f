// Raw touch samples a host may push to the shell, and the queue the logic tick
// drains. Main thread only: the host pushes where the tick runs.
#pragma once

#include <deque>

// Actions of a touch sample.
enum {
    MOTION_ACTION_DOWN = 0,
    MOTION_ACTION_UP = 1,
    MOTION_ACTION_MOVE = 2,
};

// One touch sample, as the host fills it.
struct MOTION_EVENT {
    int action;  // MOTION_ACTION_*
    float x;     // host view coordinates
    float y;
    double time;                // milliseconds
    unsigned char reserved[8];  // the host's; not read by the shell
};

// Receiver of the host's touch samples. Only OnTouch is used by the shell; the
// others stay for hosts that call them.
class ITouchEventListener {
public:
    virtual int OnTouch(const MOTION_EVENT& sample) = 0;
    virtual int OnTouchCancel(const MOTION_EVENT& sample) = 0;
    virtual int OnMultiTouch(const MOTION_EVENT* pSamples, int nCount) = 0;
    virtual void OnTouchReset() = 0;
    virtual int OnGesture(int nKind, float fValue) = 0;
    virtual void OnTouchIdle() = 0;

protected:
    ~ITouchEventListener() {}
};

class CTouchEvent : public ITouchEventListener {
public:
    // Appends a copy; 1.
    int OnTouch(const MOTION_EVENT& sample) override;
    int OnTouchCancel(const MOTION_EVENT&) override { return 1; }
    int OnMultiTouch(const MOTION_EVENT*, int) override { return 1; }
    void OnTouchReset() override {}
    int OnGesture(int, float) override { return 1; }
    void OnTouchIdle() override {}
    virtual ~CTouchEvent() {}

    // Moves the oldest sample into *pEvent; false when the queue is empty or pEvent is
    // null (logged).
    bool Pop(MOTION_EVENT* pEvent);
    bool Empty() const { return m_queue.empty(); }

private:
    std::deque<MOTION_EVENT> m_queue;
};
