// The Lua class name under which an engine object handed to a script is pushed: the
// name of its exact run-time type when the scripts know that class, else "CCObject".
// A class derived from a listed one that is not itself listed gets "CCObject", not its
// base's name.
#pragma once

namespace e2d {
class CCObject;
}

// The name of the object's exact type (static text); "CCObject" for a type not listed.
const char* getLuaTypeNameByRtti(e2d::CCObject* pObject);
// The same; NULL for a null object.
const char* getLuaTypeName(e2d::CCObject* pObject);
