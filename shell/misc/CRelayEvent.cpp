// The platform-to-script event queue and its built-in dispatch to Lua globals.
#include "misc/CRelayEvent.h"

#include "CVxEvtSet.h"
#include "lua/CVxLua.h"

// m_pEvtSet is created on the first RegisterEvent.
CRelayEvent::CRelayEvent() : m_pEvtSet(nullptr), m_uPending(0) {}

CRelayEvent::~CRelayEvent() {
    VX_DELETE(m_pEvtSet);
    m_pEvtSet = nullptr;
}

// The count is stored while the lock is held, so Process's lock-free check sees it after the
// queued event. Always returns 1.
int CRelayEvent::Post(const VxRelayEvtArgs& args) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_queue.push_back(args);
    m_uPending.store(m_queue.size(), std::memory_order_release);
    return 1;
}

int CRelayEvent::Process() {
    // Most ticks find the queue empty: no lock then.
    if (m_uPending.load(std::memory_order_acquire) == 0) return 1;
    // Events posted while this batch is delivered land in the emptied m_queue and raise m_uPending
    // again.
    std::deque<VxRelayEvtArgs> batch;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        batch.swap(m_queue);
        m_uPending.store(0, std::memory_order_release);
    }
    for (VxRelayEvtArgs& args : batch) {
        // A nonzero result from Fire means the registered handler took the event; zero, or no
        // handler set, falls back to the Lua globals.
        if (m_pEvtSet != nullptr && m_pEvtSet->Fire(args) != 0) continue;
        Dispatch(args);
    }
    return 1;
}

// Returns 0 only when the set cannot be allocated; otherwise it returns Register's result.
int CRelayEvent::RegisterEvent(int nType, VxEvtFunc* pHandler) {
    if (m_pEvtSet == nullptr) {
        m_pEvtSet = VX_NEW(CVxEvtSet);
        if (m_pEvtSet == nullptr) return 0;
    }
    return m_pEvtSet->Register(nType, pHandler);
}

// Takes the lock because Post may run on another thread; unlike m_uPending, this count is exact.
size_t CRelayEvent::Pending() {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_queue.size();
}

// pszText points into args.strArg and lives as long as args. With no CVxLua singleton the event is
// dropped; unlisted types, 0 and 5 among them, are ignored.
void CRelayEvent::Dispatch(VxRelayEvtArgs& args) {
    const char* pszText = args.strArg.c_str();
    CVxLua* pLua = CVxLua::GetSingletonPtr();
    if (pLua == nullptr) return;
    CVxLua& lua = *pLua;
    switch (args.GetEvtType()) {
        case RELAY_EVENT_LOGIN: lua.OnLogin(args.nParam1, pszText); break;
        case RELAY_EVENT_LOGOUT: lua.OnLogout(); break;
        case RELAY_EVENT_INPUT: lua.OnKeyboardInput(args.nParam2); break;
        case RELAY_EVENT_AUTOPATCH:
            if (args.nParam1 == 0) {
                lua.StartUp();
            } else {
                lua.OnPackageUpdateFinish();
            }
            break;
        case RELAY_EVENT_DEVICE_TOKEN: lua.OnDeviceToken(args.nParam1, pszText); break;
        case RELAY_EVENT_START_INDICATEVIEW: lua.StartIndicatorView(); break;
        case RELAY_EVENT_STOP_INDICATEVIEW: lua.StopIndicatorView(); break;
        case RELAY_EVENT_SERVERLST: lua.OnServerLst(pszText); break;
        case RELAY_EVENT_ENTER_BACKGROUND: lua.OnEnterBackground(); break;
        case RELAY_EVENT_ENTER_FOREGROUND: lua.OnEnterForeground(); break;
        case RELAY_EVENT_CLOSE_CALLBOARD: lua.CloseCallboard(); break;
        case RELAY_EVENT_TRANSMIT: lua.Transmit(args.nParam1, args.nParam2, pszText); break;
        case RELAY_EVENT_FB_SHARE_RST: lua.SetFBShareRst(pszText); break;
        case RELAY_EVENT_WEIXIN_SHARE_RST: lua.SetWeixinShareRst(pszText); break;
        default: break;
    }
}
