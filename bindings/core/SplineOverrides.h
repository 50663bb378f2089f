// Point array and spline action bindings: indices are checked against the array
// (a Lua error instead of an access past it).
#pragma once

#include <vector>

#include "BindingChecks.h"
#include "actions/CCActionCatmullRom.h"

using namespace e2d;

namespace rzbind {

// Insertion goes before an existing point or at the end.
inline void insertControlPointChecked(CCPointArray* self, lua_State* L, CCPoint& point, unsigned int uIndex) {
    requireRange(L, uIndex, 0, self->count(), "insertControlPoint");
    self->insertControlPoint(point, uIndex);
}

inline void replaceControlPointChecked(CCPointArray* self, lua_State* L, CCPoint& point, unsigned int uIndex) {
    requireRange(L, uIndex, 1, self->count(), "replaceControlPoint");
    self->replaceControlPoint(point, uIndex);
}

// An index past the last gives the last point; an empty array has none.
inline CCPoint getControlPointChecked(CCPointArray* self, lua_State* L, unsigned int uIndex) {
    require(L, self->count() > 0, "getControlPointAtIndex", "the array holds no point");
    return self->getControlPointAtIndex(uIndex);
}

inline void removeControlPointChecked(CCPointArray* self, lua_State* L, unsigned int uIndex) {
    requireRange(L, uIndex, 1, self->count(), "removeControlPointAtIndex");
    self->removeControlPointAtIndex(uIndex);
}

}  // namespace rzbind

using namespace rzbind;

// getControlPoints: the array's own vector, which goes with the array; the script's
// value dies with it.
#define TOLUA_DISABLE_tolua_EngineBinding_CCPointArray_getControlPoints00
static int tolua_EngineBinding_CCPointArray_getControlPoints00(lua_State* tolua_S) {
    return rz_tolua_inner_result<CCPointArray>(
        tolua_S, "CCPointArray", "getControlPoints", [](CCPointArray* self) { return self->getControlPoints(); },
        "const std::vector<CCPoint*>");
}
