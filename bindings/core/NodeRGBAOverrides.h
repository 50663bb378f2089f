// Coloured node bindings: delete refuses a node the engine still holds.
#pragma once

#include "BindingChecks.h"
#include "nodes/CCNodeRGBA.h"

#define TOLUA_DISABLE_tolua_EngineBinding_CCNodeRGBA_delete00
// The TOLUA_DISABLE define above makes tolua++'s generated code drop its own body of this name in
// favour of this one.
static int tolua_EngineBinding_CCNodeRGBA_delete00(lua_State* tolua_S) {
    return deleteScriptObject<CCNodeRGBA>(tolua_S, "CCNodeRGBA");
}

#define TOLUA_DISABLE_tolua_EngineBinding_CCNodeRGBA_new00
// Differs from the _local form only in newObject's last argument: false here, true there.
static int tolua_EngineBinding_CCNodeRGBA_new00(lua_State* tolua_S) {
    return newObject<CCNodeRGBA>(tolua_S, "CCNodeRGBA", false);
}
#define TOLUA_DISABLE_tolua_EngineBinding_CCNodeRGBA_new00_local
static int tolua_EngineBinding_CCNodeRGBA_new00_local(lua_State* tolua_S) {
    return newObject<CCNodeRGBA>(tolua_S, "CCNodeRGBA", true);
}
