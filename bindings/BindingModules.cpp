// Hands the binding modules' openers to the shell's Lua stack.
#include "BindingModules.h"

#include "core/RecordSizes.h"
#include "extends/LuaTypeNames.h"
#include "script/CCLuaStack.h"
#include "script/tolua_fix.h"
#include "script/tolua_references.h"

namespace {

// The last opener: the table-view glue, then, every engine class being registered, the
// collection of a value releases the references its script still held.
int openTableViewScriptGlue(lua_State* L) {
    registerTableViewScriptGlue(L);
    toluafix_watch_collections(L);
    return 0;
}

}  // namespace

void registerBindingModules() {
    // A cast of an engine object is held to the classes its exact type derives from.
    toluafix_set_exact_type_namer(getLuaTypeNameByRtti);
    // A value record only to its own type, its bases and plain records no larger.
    toluafix_set_record_sizer(getLuaRecordSize);
    e2d::CCLuaStack::setModuleOpeners({tolua_EngineBinding_open, tolua_EngineExtends_open, openTableViewScriptGlue});
}
