// CRelayEvent: the queue of events from the platform to the scripts. Any thread
// posts; the logic tick drains it, handing each event to the handler the scripts
// registered for its type or, when there is none or it declines, to a Lua global.
#pragma once

#include <atomic>
#include <deque>
#include <mutex>

#include "TSingleton.h"
#include "VxEvtArgs.h"

class CVxEvtSet;
class VxEvtFunc;

// Relay event types.
enum {
    RELAY_EVENT_NONE = 0,
    RELAY_EVENT_LOGIN = 1,               // OnLogin(nParam1, text)
    RELAY_EVENT_LOGOUT = 2,              // OnLogout()
    RELAY_EVENT_INPUT = 3,               // OnKeyboardInput(nParam2)
    RELAY_EVENT_AUTOPATCH = 4,           // nParam1 0: start-up; else OnPackageUpdateFinish()
    RELAY_EVENT_DEVICE_TOKEN = 6,        // OnDeviceToken(nParam1, text)
    RELAY_EVENT_START_INDICATEVIEW = 7,  // StartIndicatorView()
    RELAY_EVENT_STOP_INDICATEVIEW = 8,   // StopIndicatorView()
    RELAY_EVENT_SERVERLST = 9,           // OnServerLst(text)
    RELAY_EVENT_ENTER_BACKGROUND = 10,   // OnEnterBackground()
    RELAY_EVENT_ENTER_FOREGROUND = 11,   // OnEnterForeground()
    RELAY_EVENT_CLOSE_CALLBOARD = 12,    // CloseCallboard()
    RELAY_EVENT_TRANSMIT = 13,           // Transmit(nParam1, nParam2, text)
    RELAY_EVENT_FB_SHARE_RST = 14,       // SetFBShareRst(text)
    RELAY_EVENT_WEIXIN_SHARE_RST = 15,   // SetWeixinShareRst(text)
};

// Sub-kinds of RELAY_EVENT_DEVICE_TOKEN (its nParam1).
enum {
    DEVICE_TOKEN_FAIL = 0,
    DEVICE_TOKEN_REGISTER = 1,
    DEVICE_TOKEN_LAUNCH = 2,
    DEVICE_TOKEN_RECEIVE = 3,
};

// What the platform posts relay events into.
class IRelayEventListener {
public:
    // Queues a copy; 1. Any thread, also from inside a drain.
    virtual int Post(const VxRelayEvtArgs& args) = 0;
    // Delivers the queued events; 1. Main thread.
    virtual int Process() = 0;

protected:
    ~IRelayEventListener() {}
};

class CRelayEvent : public IRelayEventListener, public TSingleton<CRelayEvent> {
public:
    CRelayEvent();
    // Frees the handlers; queued events are dropped.
    virtual ~CRelayEvent();

    int Post(const VxRelayEvtArgs& args) override;
    // Takes the events queued so far out under the lock and delivers them without it,
    // so a handler may post (those events wait for the next drain).
    int Process() override;
    // Takes ownership of pHandler and makes it the type's handler (null removes it);
    // 0 when the handler set cannot be made.
    int RegisterEvent(int nType, VxEvtFunc* pHandler);
    // Events waiting for the next drain.
    size_t Pending();

private:
    void Dispatch(VxRelayEvtArgs& args);

    CVxEvtSet* m_pEvtSet;
    std::deque<VxRelayEvtArgs> m_queue;
    std::mutex m_lock;
    std::atomic<size_t> m_uPending;  // the queue's length as last set under the lock
};
