// Everything the generated script API unit declares against: the bound framework and
// shell classes, the border support, the singleton getters and the guarded field
// setter. Included by the generated unit only.
#pragma once

#include "CMd5.h"
#include "CVxDirUtils.h"
#include "CVxUtil.h"
#include "IVxHttp.h"
#include "VxCodec.h"
#include "VxEvent.h"
#include "VxPackages.h"
#include "api/CAnalyticsAgents.h"
#include "api/LuaExportSupport.h"
#include "api/VxGeometry.h"
#include "engine/CEngineDelegate.h"
#include "misc/CRelayEvent.h"
#include "net/CNetMgr.h"
#include "root/CEnvRoot.h"
#include "system/CReflectSystem.h"
#include "system/CVariableSystem.h"

// Holds the script-side MakeCallback's class table.
class VxHostHelperAction {};

// ===== singleton getters =====

inline CVxUtil* LuaExportUtil() { return LuaExportSingleton<CVxUtil>(); }
inline CNetMgr* LuaExportNetMgr() { return LuaExportSingleton<CNetMgr>(); }
inline CVariableSystem* LuaExportVariables() { return LuaExportSingleton<CVariableSystem>(); }
inline CReflectSystem* LuaExportReflect() { return LuaExportSingleton<CReflectSystem>(); }
inline CRelayEvent* LuaExportRelay() { return LuaExportSingleton<CRelayEvent>(); }
inline CEnvRoot* LuaExportRoot() { return LuaExportSingleton<CEnvRoot>(); }
inline CEngineDelegate* LuaExportEngineDelegate() { return LuaExportSingleton<CEngineDelegate>(); }

// ===== codecs as the scripts call them =====

inline VxString LuaExportFromAnsi(VxString& s) { return Vx::Utf8::FromAnsi(s); }
inline VxString LuaExportToAnsi(VxString& s) { return Vx::Utf8::ToAnsi(s); }
inline VxString LuaExportZlibDeflate(VxString& s) { return Vx::Zlib::Deflate(s); }
inline VxString LuaExportZlibInflate(VxString& s) { return Vx::Zlib::Inflate(s); }
inline VxString LuaExportBlockLZDeflate(VxString& s) { return Vx::BlockLZ::Deflate(s); }
inline VxString LuaExportBlockLZInflate(VxString& s) { return Vx::BlockLZ::Inflate(s); }

// The HTTP client, made when there is none: the one the connection made is kept (a
// second one would replace it and leave its workers running).
inline bool LuaExportHttpCreate() { return IVxHttp::GetInstance() != nullptr || IVxHttp::CreateInstance(); }

// A relay handler is taken over by the queue unless the collector owns it.
bool RegisterEvent(CRelayEvent* self, lua_State* L, int nType, VxEvtFunc* pHandler);

#define TOLUA_DISABLE_tolua_set_IVxHttp__Request_pBufferReader_ptr
static int tolua_set_IVxHttp__Request_pBufferReader_ptr(lua_State* tolua_S) {
    IVxHttp::Request* self = (IVxHttp::Request*)tolua_tousertype(tolua_S, 1, 0);
    tolua_Error tolua_err;
    if (!self) tolua_error(tolua_S, "invalid 'self' in accessing variable 'pBufferReader'", NULL);
    if (!tolua_isusertype(tolua_S, 2, "IHttpBufferReader", 0, &tolua_err))
        tolua_error(tolua_S, "#vinvalid type in variable assignment.", &tolua_err);
    LuaExportStoreSink(tolua_S, self, (IHttpBufferReader*)tolua_tousertype(tolua_S, 2, 0));
    return 0;
}

// The result code and the request time are kept as int and read as unsigned numbers.
#define RZ_LUAEXPORT_UNSIGNED_GETTER(FIELD)                                                         \
    static int tolua_get_IVxHttp__Request_unsigned_##FIELD(lua_State* tolua_S) {                    \
        IVxHttp::Request* self = (IVxHttp::Request*)tolua_tousertype(tolua_S, 1, 0);                \
        if (!self) tolua_error(tolua_S, "invalid 'self' in accessing variable '" #FIELD "'", NULL); \
        tolua_pushnumber(tolua_S, (lua_Number)(unsigned)self->FIELD);                               \
        return 1;                                                                                   \
    }
#define TOLUA_DISABLE_tolua_get_IVxHttp__Request_unsigned_nErrorCode
#define TOLUA_DISABLE_tolua_get_IVxHttp__Request_unsigned_nTimeReq
RZ_LUAEXPORT_UNSIGNED_GETTER(nErrorCode)
RZ_LUAEXPORT_UNSIGNED_GETTER(nTimeReq)
