// Camera action bindings: sphericalRadius takes three numbers and gives back the
// radius, zenith and azimuth of the camera of the action's target (a Lua error
// without a target).
#pragma once

#include "BindingChecks.h"
#include "actions/CCActionCamera.h"
#include "nodes/CCNode.h"

using namespace e2d;

#define TOLUA_DISABLE_tolua_EngineBinding_CCOrbitCamera_sphericalRadius00
static int tolua_EngineBinding_CCOrbitCamera_sphericalRadius00(lua_State* tolua_S) {
    tolua_Error tolua_err;
    if (!tolua_isusertype(tolua_S, 1, "CCOrbitCamera", 0, &tolua_err) || !tolua_isnumber(tolua_S, 2, 0, &tolua_err) ||
        !tolua_isnumber(tolua_S, 3, 0, &tolua_err) || !tolua_isnumber(tolua_S, 4, 0, &tolua_err) ||
        !tolua_isnoobj(tolua_S, 5, &tolua_err)) {
        tolua_error(tolua_S, "#ferror in function 'sphericalRadius'.", &tolua_err);
        return 0;
    }
    CCOrbitCamera* self = static_cast<CCOrbitCamera*>(tolua_tousertype(tolua_S, 1, 0));
    if (!self) tolua_error(tolua_S, "invalid 'self' in function 'sphericalRadius'", NULL);
    rzbind::require(tolua_S, self->getTarget() != nullptr, "sphericalRadius", "the action has no target");
    float fRadius = static_cast<float>(tolua_tonumber(tolua_S, 2, 0));
    float fZenith = static_cast<float>(tolua_tonumber(tolua_S, 3, 0));
    float fAzimuth = static_cast<float>(tolua_tonumber(tolua_S, 4, 0));
    self->sphericalRadius(&fRadius, &fZenith, &fAzimuth);
    tolua_pushnumber(tolua_S, fRadius);
    tolua_pushnumber(tolua_S, fZenith);
    tolua_pushnumber(tolua_S, fAzimuth);
    return 3;
}
