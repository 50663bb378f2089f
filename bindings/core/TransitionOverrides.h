// Transition bindings: the oriented kinds take their orientation as any integer
// code (each kind tells its own codes apart).
#pragma once

#include "transitions/CCTransition.h"
#include "transitions/CCTransitionFade.h"
#include "transitions/CCTransitionFlip.h"
#include "transitions/CCTransitionMoveIn.h"
#include "transitions/CCTransitionPageTurn.h"
#include "transitions/CCTransitionProgress.h"
#include "transitions/CCTransitionSlideIn.h"
#include "transitions/CCTransitionTiles.h"
#include "transitions/CCTransitionZoom.h"

using namespace e2d;

namespace rzbind {

// The single body behind the wrappers below: the script's integer goes straight into tOrientation
// without a range check, and whatever the kind's own create returns is returned unchanged.
template <class T>
inline T* createOriented(float t, CCScene* scene, int nOrientation) {
    return T::create(t, scene, static_cast<tOrientation>(nOrientation));
}


// Each wrapper fixes T to one oriented kind, so the binding sees an ordinary function whose
// orientation parameter is a plain int rather than the enum.
inline CCTransitionSceneOriented* rz_CCTransitionSceneOriented_create(float t, CCScene* scene, int nOrientation) {
    return rzbind::createOriented<CCTransitionSceneOriented>(t, scene, nOrientation);
}

inline CCTransitionFlipX* rz_CCTransitionFlipX_create(float t, CCScene* scene, int nOrientation) {
    return rzbind::createOriented<CCTransitionFlipX>(t, scene, nOrientation);
}

inline CCTransitionFlipY* rz_CCTransitionFlipY_create(float t, CCScene* scene, int nOrientation) {
    return rzbind::createOriented<CCTransitionFlipY>(t, scene, nOrientation);
}

inline CCTransitionFlipAngular* rz_CCTransitionFlipAngular_create(float t, CCScene* scene, int nOrientation) {
    return rzbind::createOriented<CCTransitionFlipAngular>(t, scene, nOrientation);
}

inline CCTransitionZoomFlipX* rz_CCTransitionZoomFlipX_create(float t, CCScene* scene, int nOrientation) {
    return rzbind::createOriented<CCTransitionZoomFlipX>(t, scene, nOrientation);
}

inline CCTransitionZoomFlipY* rz_CCTransitionZoomFlipY_create(float t, CCScene* scene, int nOrientation) {
    return rzbind::createOriented<CCTransitionZoomFlipY>(t, scene, nOrientation);
}

inline CCTransitionZoomFlipAngular* rz_CCTransitionZoomFlipAngular_create(float t, CCScene* scene, int nOrientation) {
    return rzbind::createOriented<CCTransitionZoomFlipAngular>(t, scene, nOrientation);
}

}  // namespace rzbind

using namespace rzbind;

// CCTransitionFade.create: the colour may be left out (the fade then goes through a
// black the binding makes), but a colour position holding nil is refused there.
int tolua_EngineBinding_CCTransitionFade_create00(lua_State* tolua_S);  // generated, in another unit of the module
#define TOLUA_DISABLE_tolua_EngineBinding_CCTransitionFade_create01
// This overload claims the call only when argument 1 is the class table, 2 a number and 3 a scene;
// any other shape goes on to create00, so each signature that fails here is judged there.
static int tolua_EngineBinding_CCTransitionFade_create01(lua_State* tolua_S) {
    tolua_Error tolua_err;
    if (!rz_tolua_isusertable<__COUNTER__>(tolua_S, 1, "CCTransitionFade", 0, &tolua_err) ||
        !tolua_isnumber(tolua_S, 2, 0, &tolua_err) ||
        !rz_tolua_isusertype<__COUNTER__>(tolua_S, 3, "CCScene", 0, &tolua_err))
        return tolua_EngineBinding_CCTransitionFade_create00(tolua_S);
    // Whether a colour is present depends only on how many arguments there are, so create(t,
    // scene, nil) counts as giving a colour and is refused below rather than fading through black.
    const bool bColour = lua_gettop(tolua_S) >= 4;
    // Order of refusal for a fourth argument: an explicit nil, then a value that is not a
    // ccColor3B, then any fifth argument; each one raises the same 'create' error.
    if (bColour && (tolua_isvaluenil(tolua_S, 4, &tolua_err) ||
                    !rz_tolua_isusertype<__COUNTER__>(tolua_S, 4, "const ccColor3B", 0, &tolua_err) ||
                    !tolua_isnoobj(tolua_S, 5, &tolua_err))) {
        tolua_error(tolua_S, "#ferror in function 'create'.", &tolua_err);
        return 0;
    }
    // A colour value that died with the object it was part of holds no colour.
    if (bColour && tolua_tousertype(tolua_S, 4, 0) == nullptr)
        luaL_error(tolua_S, "create: the colour value is gone (the object it was part of died)");
    // The duration is read only after every check has passed, so a refused call reads no argument.
    const float duration = rz_tolua_number<float>(tolua_S, 2, 0);
    CCScene* scene = static_cast<CCScene*>(tolua_tousertype(tolua_S, 3, 0));
    // Black is the default used when only three arguments are given, for example create(1.5,
    // scene).
    ccColor3B colour = ccc3(0, 0, 0);
    if (bColour) {
        const ccColor3B* pGiven = static_cast<const ccColor3B*>(tolua_tousertype(tolua_S, 4, 0));
        // The components are read into the local colour before create is called, so create
        // receives this local and not the script's userdata.
        colour = ccc3(pGiven->r, pGiven->g, pGiven->b);
    }
    // Exactly one value is returned: the new fade, pushed under its own class name.
    rz_tolua_push_object(tolua_S, CCTransitionFade::create(duration, scene, colour), "CCTransitionFade");
    return 1;
}
