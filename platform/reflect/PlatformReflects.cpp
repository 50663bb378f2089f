// The reflect handler table: one plain function per reflect id the platform serves,
// registered in a fixed order. Each converts the record, reaches the device services
// (and through them the platform delegate) and answers the script.
#include "reflect/PlatformReflects.h"

#include <string>

#include "TEvent.h"
#include "VxLog.h"
#include "relay/CEnvRelay.h"
#include "services/CPlatformServices.h"
#include "services/CWebViews.h"
#include "system/CReflectSystem.h"

namespace {

// ===== helpers =====

// The record as a reflect record; null (logged) for a record of another kind.
VxReflectEvtArgs* Real(VxEvtArgs& args) {
    // dynamic_cast gives null for any record that is not a VxReflectEvtArgs. Every handler passes
    // through here, so each mismatched record is logged before its handler answers 0.
    VxReflectEvtArgs* pReal = dynamic_cast<VxReflectEvtArgs*>(&args);
    if (!pReal) WriteLog("*ASSERT(NULL != real) in %d line of %s*", 53, "include/TEvent");
    return pReal;
}

// Looked up on every call, so a handler sees the services as they are at that moment.
CPlatformServices* Services() { return CPlatformServices::GetInstance(); }

PlatformProtocol* Delegate() {
    // Null both when the services are absent and when they hold no delegate; every caller tests
    // the result before use.
    CPlatformServices* pServices = Services();
    return pServices ? pServices->GetPlatformDelegate() : nullptr;
}

// Runs op with the record's text when the record is a reflect record; answers 1
// (messages to an absent delegate do nothing), 0 for a record of another kind.
template <class Op>
int WithText(VxEvtArgs& args, Op op) {
    // The record is checked before op runs, so op never sees a record of another kind.
    VxReflectEvtArgs* pReal = Real(args);
    if (!pReal) return 0;
    // Copied by length, so the text keeps every byte of strArg, embedded zero bytes included.
    op(std::string(pReal->strArg.c_str(), pReal->strArg.size()));
    return 1;
}

// Answers the service operation's result for the record's text; 0 without services.
template <class Op>
int ServiceResult(VxEvtArgs& args, Op op) {
    // Real runs before the services are looked up, so a foreign record is logged even when there
    // are no services; either lack answers 0.
    VxReflectEvtArgs* pReal = Real(args);
    CPlatformServices* pServices = Services();
    if (!pReal || !pServices) return 0;
    // op's boolean becomes the script's answer: a service call returning false answers 0, true
    // answers 1.
    return op(*pServices, std::string(pReal->strArg.c_str(), pReal->strArg.size())) ? 1 : 0;
}

// ===== the platform delegate =====

int OnInitSdk(VxEvtArgs& args) {
    // initSdk goes to the services themselves, not to the delegate like the other handlers in this
    // group.
    return WithText(args, [](const std::string& s) { if (Services()) Services()->initSdk(s); });
}
int OnLogin(VxEvtArgs& args) {
    return WithText(args, [](const std::string& s) { if (Delegate()) Delegate()->doLogin(s); });
}
int OnLoginComplete(VxEvtArgs& args) {
    return WithText(args, [](const std::string& s) { if (Delegate()) Delegate()->doLoginComplete(s); });
}
int OnLogout(VxEvtArgs& args) {
    // Logout and exit ignore the text, but the record must still be a reflect record to answer 1.
    return WithText(args, [](const std::string&) { if (Delegate()) Delegate()->doLogout(); });
}
int OnExit(VxEvtArgs& args) {
    return WithText(args, [](const std::string&) { if (Delegate()) Delegate()->doExit(); });
}
int OnEnterPlatform(VxEvtArgs& args) {
    return WithText(args, [](const std::string& s) { if (Delegate()) Delegate()->doEnter(s); });
}
int OnCheckUpdate(VxEvtArgs& args) {
    return WithText(args, [](const std::string& s) { if (Delegate()) Delegate()->doUpdate(s); });
}

// ===== accepted and ignored: focus changes and edit-box moves (6, 7), the
// advertising and Facebook selectors no delegate answers (24, 26) =====

int AcceptAndIgnore(VxEvtArgs& args) { return Real(args) ? 1 : 0; }

// ===== device services =====

int OnUpdateMemory(VxEvtArgs& args) {
    // OnProcUpdateMemroy takes no text; its result alone decides between 1 and 0.
    return ServiceResult(args, [](CPlatformServices& s, const std::string&) { return s.OnProcUpdateMemroy(); });
}
int OnCheckNetwork(VxEvtArgs& args) {
    return WithText(args, [](const std::string&) { if (Services()) Services()->OnProcCheckNetwork(); });
}
int OnKeepScreenOn(VxEvtArgs& args) {
    VxReflectEvtArgs* pReal = Real(args);
    if (!pReal) return 0;
    // Any nonzero nParam1 counts as on, so 2 or -1 turn it on just as 1 does.
    if (Services()) Services()->OnProcKeepScreenOn(pReal->nParam1 != 0);
    return 1;
}
int OnOpenChartboost(VxEvtArgs& args) {
    VxReflectEvtArgs* pReal = Real(args);
    if (!pReal) return 0;
    // Same reading of nParam1 as the keep-screen-on handler: zero is false, anything else true.
    if (Services()) Services()->OnProcOpenChartboost(pReal->nParam1 != 0);
    return 1;
}
int OnGetKeychain(VxEvtArgs& args) {
    VxReflectEvtArgs* pReal = Real(args);
    CEnvRelay* pRelay = GetEnvRelay();
    // Needs both a reflect record and the facade, because the answer goes back through the facade.
    if (!pReal || !pRelay) return 0;
    std::string strValue;
    if (Services()) Services()->GetKeychainItem(std::string(pReal->strArg.c_str(), pReal->strArg.size()), strValue);
    // The return string is set even without services (then to the empty text), so the script's
    // query always gets an answer.
    pRelay->SetReturnString(strValue.c_str());
    return 1;
}
int OnSetKeychain(VxEvtArgs& args) {
    return ServiceResult(args, [](CPlatformServices& s, const std::string& t) { return s.OnProcKeychainItem(t); });
}
int OnAddNotification(VxEvtArgs& args) {
    return ServiceResult(args, [](CPlatformServices& s, const std::string& t) { return s.AddLocalNotification(t); });
}
int OnDelNotification(VxEvtArgs& args) {
    return ServiceResult(args, [](CPlatformServices& s, const std::string& t) { return s.DelLocalNotification(t); });
}

// ===== web pages and sharing =====

int OnOpenUrl(VxEvtArgs& args) {
    // The web handlers reach the pages through the services' WebViews; without services nothing
    // opens, yet the script still gets 1.
    return WithText(args, [](const std::string& s) { if (Services()) Services()->WebViews().OnProcOpenURL(s); });
}
int OnCallboard(VxEvtArgs& args) {
    return WithText(args, [](const std::string& s) { if (Services()) Services()->WebViews().OnProcOpenCallBoard(s); });
}
int OnOpenUrlInRect(VxEvtArgs& args) {
    return WithText(args, [](const std::string& s) { if (Services()) Services()->WebViews().OnProcOpenUrlInRect(s); });
}
int OnCloseWebPage(VxEvtArgs& args) {
    // Both the callboard-close id and the web-page-close id are mapped to this one handler.
    return WithText(args, [](const std::string&) { if (Services()) Services()->WebViews().OnProcCloseWebPage(); });
}
int OnWeiboShare(VxEvtArgs& args) {
    return ServiceResult(args, [](CPlatformServices& s, const std::string& t) { return s.OnProcWeiboShare(t); });
}
int OnWeixinShare(VxEvtArgs& args) {
    return WithText(args, [](const std::string& s) { if (Services()) Services()->OnProcShareWeixin(s); });
}

// Pairs a reflect id with a plain function; the constant table below is walked in order by all
// three public functions.
struct ReflectRow {
    int nId;
    VxEvtGlobalFuncObj::PFN_EVT pfnHandler;
};

// In registration order.
const ReflectRow kReflects[] = {
    {REFLECT_EVENT_INIT_SDK, OnInitSdk},
    {REFLECT_EVENT_LOGIN, OnLogin},
    {REFLECT_EVENT_LOGIN_COMPLETE, OnLoginComplete},
    {REFLECT_EVENT_LOGOUT, OnLogout},
    {REFLECT_EVENT_EXIT, OnExit},
    {REFLECT_EVENT_FOUCSVIEW_CHANGED, AcceptAndIgnore},
    {REFLECT_EVENT_EDIT_CHG_POS, AcceptAndIgnore},
    {REFLECT_EVENT_OPEN_URL, OnOpenUrl},
    {REFLECT_EVENT_ENTER_PLATFORM, OnEnterPlatform},
    {REFLECT_EVENT_UPDATE_MEMORY, OnUpdateMemory},
    {REFLECT_EVENT_CHECK_UPDATE, OnCheckUpdate},
    {REFLECT_EVENT_KEEP_SCREEN_ON, OnKeepScreenOn},
    {REFLECT_EVENT_WEIBO_SHARE, OnWeiboShare},
    {REFLECT_EVENT_CALLBOARD, OnCallboard},
    {REFLECT_EVENT_CLOSE_CALLBOARD, OnCloseWebPage},
    {REFLECT_EVENT_OPEN_URL_IN_RECT, OnOpenUrlInRect},
    {REFLECT_EVENT_CLOSE_WEBPAGE, OnCloseWebPage},
    {REFLECT_EVENT_CHECK_NETWORK, OnCheckNetwork},
    {REFLECT_EVENT_POP_ADVERT, AcceptAndIgnore},
    {REFLECT_EVENT_FB_SHARE, AcceptAndIgnore},
    {REFLECT_EVENT_WEIXIN_SHARE, OnWeixinShare},
    {29, OnGetKeychain},
    {30, OnSetKeychain},
    {REFLECT_EVENT_OPEN_CHARTBOOST, OnOpenChartboost},
    {REFLECT_EVENT_ADD_LOCAL_NOTIFICATION, OnAddNotification},
    {REFLECT_EVENT_DEL_LOCAL_NOTIFICATION, OnDelNotification},
};

}  // namespace

// Each row's function is wrapped in a VxEvtGlobalFuncObj and handed to the facade. A facade
// without a shell drops every registration but 1 is still returned, so this belongs after Init has
// made the shell.
int RegisterPlatformReflects() {
    CEnvRelay* pRelay = GetEnvRelay();
    if (!pRelay) return 0;
    for (const ReflectRow& row : kReflects) pRelay->RegisterReflect(row.nId, VxEvtGlobalFuncObj(row.pfnHandler));
    return 1;
}

// Ids come out in table order, which is the order RegisterPlatformReflects registers them.
std::vector<int> PlatformReflectIds() {
    std::vector<int> vecIds;
    for (const ReflectRow& row : kReflects) vecIds.push_back(row.nId);
    return vecIds;
}

// A linear scan where the first row with the id wins. An id missing from the table gives null.
VxEvtGlobalFuncObj::PFN_EVT PlatformReflectHandler(int nId) {
    for (const ReflectRow& row : kReflects)
        if (row.nId == nId) return row.pfnHandler;
    return nullptr;
}
