// Registry tables that turn numbers crossing into Lua back into things: an engine
// object's id into its pointer and first type name, a handler id into a function.
#pragma once

#include <stddef.h>
#include <tolua++.h>

namespace e2d {
class CCObject;
}

// Creates the three mapping tables in the registry.
void toluafix_open_mappings(lua_State* L);
// Pushes the object as a bound value of the type; records id, pointer and type on the
// first push (*pLuaID == 0). -1 with nil pushed for a null object or field.
int toluafix_push_ccobject(lua_State* L, int uid, int* pLuaID, void* ptr, const char* type);
// Pushes part (a base part of the engine object ptr at another address, such as its
// second base) plainly under type, recording the object as the push above does; when
// the object is destroyed, that value is cleared with the object's own.
int toluafix_push_ccobject_part(lua_State* L, int uid, int* pLuaID, void* ptr, void* part, const char* type);
// With a bound type's metatable on top, pushes that type's table of live values (the
// metatable's own "tolua_ubox", else the registry's shared one; nil when neither is).
void toluafix_push_live_values(lua_State* L);
// Makes Lua forget an object being destroyed: 0, or -1/-2/-3 when something is missing.
int toluafix_remove_ccobject(lua_State* L, int uid);
// Clears the values of the object's parts (what lay in storage the object has moved or
// freed); the object's own value stays alive.
void toluafix_remove_ccobject_parts(lua_State* L, int uid);
// Stores the function at lo under a new handler id; 0 when lo holds no function.
int toluafix_store_function(lua_State* L, int lo, int def);
// Each stored function is also kept in the registry itself under this integer key (the
// id negated, clear of luaL_ref's keys), so that a call reaches it in one look-up. An id
// that was never issued gives 0, a key that never holds a function.
inline int toluafix_function_key(int refid) { return refid > 0 ? -refid : 0; }
// Pushes the value stored under the handler id (nil when none).
void toluafix_push_function(lua_State* L, int refid);
// Forgets the function stored under the handler id.
void toluafix_remove_function(lua_State* L, int refid);
// True when lo is within the stack and holds a function; else fills err.
int toluafix_check_function(lua_State* L, int lo, const char* type, int def, tolua_Error* err);

// Replaces tolua.cast with one that refuses a type name no module registered as a class
// (a Lua error instead of the run time reading through what the name lacks).
void toluafix_guard_cast(lua_State* L);
// Installs the function naming the Lua class of an engine object's exact type (null for
// none); with it, a cast of an engine object to a class it does not derive from is a Lua
// error too.
void toluafix_set_exact_type_namer(const char* (*pfnExactTypeName)(e2d::CCObject*));
// Installs the size in bytes of each plain value record type (0 for a type that is no
// plain record): a record may be cast to another plain record no larger than itself.
void toluafix_set_record_sizer(size_t (*pfnRecordSize)(const char* type));

// The last handler id given out (ids are never reused within the process).
int toluafix_last_function_id();
