// CReflectSystem: requests from the scripts (and the shell) to the platform. The
// platform registers one handler per reflect id; a fire runs it at once on the
// caller's thread and hands back its integer answer. Main thread only.
#pragma once

#include "TSingleton.h"

class CVxEvtSet;
class VxEvtArgs;
class VxEvtFunc;

// Reflect ids (29 reads and 30 writes keychain items; they have no constant).
enum {
    REFLECT_EVENT_NONE = 0,
    REFLECT_EVENT_LOGIN = 1,
    REFLECT_EVENT_LOGIN_COMPLETE = 2,
    REFLECT_EVENT_LOGOUT = 3,
    REFLECT_EVENT_EXIT = 4,
    REFLECT_EVENT_FOUCSVIEW_CHANGED = 6,
    REFLECT_EVENT_EDIT_CHG_POS = 7,
    REFLECT_EVENT_OPEN_URL = 8,
    REFLECT_EVENT_ENTER_PLATFORM = 9,
    REFLECT_EVENT_UPDATE_MEMORY = 10,
    REFLECT_EVENT_CHECK_UPDATE = 11,
    REFLECT_EVENT_CHECK_NETWORK = 12,
    REFLECT_EVENT_WEIBO_SHARE = 13,
    REFLECT_EVENT_KEEP_SCREEN_ON = 14,
    REFLECT_EVENT_INIT_SDK = 15,
    REFLECT_EVENT_CALLBOARD = 16,
    REFLECT_EVENT_SEND_PLAYER_INFO = 17,
    REFLECT_EVENT_BIND_ACCOUNT = 18,
    REFLECT_EVENT_DEL_ACCOUNT = 19,
    REFLECT_EVENT_QUERY_SERVERLST = 20,
    REFLECT_EVENT_CLOSE_CALLBOARD = 21,
    REFLECT_EVENT_OPEN_URL_IN_RECT = 22,
    REFLECT_EVENT_CLOSE_WEBPAGE = 23,
    REFLECT_EVENT_POP_ADVERT = 24,
    REFLECT_EVENT_CHECK_SDK_FUNC = 25,
    REFLECT_EVENT_FB_SHARE = 26,
    REFLECT_EVENT_CHECK_STORAGESIZE = 27,
    REFLECT_EVENT_WEIXIN_SHARE = 28,
    REFLECT_EVENT_OPEN_CHARTBOOST = 31,
    REFLECT_EVENT_ADD_LOCAL_NOTIFICATION = 32,
    REFLECT_EVENT_DEL_LOCAL_NOTIFICATION = 33,
};

class CReflectSystem : public TSingleton<CReflectSystem> {
public:
    // Asks the utility service to refresh its memory figures through reflect id 10.
    CReflectSystem();
    // Frees the handler set and its handlers.
    virtual ~CReflectSystem();

    // Registers a clone of the handler for the id (replacing an earlier one).
    void RegisterEvent(int nId, const VxEvtFunc& handler);
    // The answer of the handler registered for args' id; 0 without one.
    int FireEvent(VxEvtArgs& args);
    // Kept for other hosts: 1.
    int OnProcEditFoucs(VxEvtArgs& args);
    int OnProcEditChgPos(VxEvtArgs& args);
    // Copies clones of every registration into other; 0 when there are none.
    int CopyTo(CVxEvtSet& other);
    // Takes clones of other's registrations.
    void CopyFrom(CVxEvtSet& other);

private:
    // Creates the handler set when missing; false when it cannot be made.
    bool EnsureSet();
    // The utility service's memory refresh: fires id 10.
    int OnUpdateMemory(VxEvtArgs& args);

    CVxEvtSet* m_pEvtSet;
};
