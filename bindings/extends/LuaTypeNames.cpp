// The exact-type table behind getLuaTypeName (see LuaTypeNames.h).
#include "extends/LuaTypeNames.h"

#include <typeindex>
#include <typeinfo>
#include <unordered_map>

#include "actions/CCActionCatmullRom.h"
#include "ccb/CCBFile.h"
#include "extends/CCBLayerProxy.h"
#include "gui/CCControlButton.h"
#include "gui/CCControlColourPicker.h"
#include "gui/CCControlHuePicker.h"
#include "gui/CCControlPotentiometer.h"
#include "gui/CCControlSlider.h"
#include "gui/CCControlStepper.h"
#include "gui/CCControlSwitch.h"
#include "gui/CCScale9Sprite.h"
#include "gui/CCScrollView.h"
#include "gui/CCTableView.h"
#include "gui/CCTableViewCell.h"
#include "labels/CCLabelAtlas.h"
#include "labels/CCLabelBMFont.h"
#include "labels/CCTextFieldTTF.h"
#include "layers/CCLayerColor.h"
#include "menus/CCMenu.h"
#include "menus/CCMenuItem.h"
#include "misc/CCMotionStreak.h"
#include "misc/CCParallaxNode.h"
#include "misc/CCProgressTimer.h"
#include "misc/CCRenderTexture.h"
#include "particles/CCParticleBatchNode.h"
#include "particles/CCParticleExamples.h"
#include "particles/CCParticleSystemQuad.h"
#include "sprites/CCSpriteBatchNode.h"
#include "tilemaps/CCTMXLayer.h"
#include "tilemaps/CCTileMapAtlas.h"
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
using namespace e2d::extension;

namespace {

// The macro pairs a class's run-time type record with its name spelled exactly as in the code, so
// the key and the returned text cannot drift apart. It is undefined right after the table, so it
// reaches no other code in this file.
#define RZ_LUA_TYPE(T) {std::type_index(typeid(T)), #T}

// Every class the scripts know by its own name; the classes are distinct, so a lookup
// by exact type answers as a walk in this order would.
const std::unordered_map<std::type_index, const char*>& Names() {
    // The function-local static is built once, on the first call, and C++11 makes that
    // construction thread-safe; every later call returns the same map. Keys are std::type_index
    // values, which compare type records by identity, so only the exact dynamic type matches: a
    // class derived from CCSprite that is not listed itself misses, even though CCSprite is
    // present.
    static const std::unordered_map<std::type_index, const char*> s_names = {
        RZ_LUA_TYPE(CCAtlasNode), RZ_LUA_TYPE(CCBFile), RZ_LUA_TYPE(CCBLayerProxy), RZ_LUA_TYPE(CCControl),
        RZ_LUA_TYPE(CCControlButton), RZ_LUA_TYPE(CCControlColourPicker), RZ_LUA_TYPE(CCControlHuePicker),
        RZ_LUA_TYPE(CCControlPotentiometer), RZ_LUA_TYPE(CCControlSlider), RZ_LUA_TYPE(CCControlStepper),
        RZ_LUA_TYPE(CCControlSwitch), RZ_LUA_TYPE(CCLabelAtlas), RZ_LUA_TYPE(CCLabelBMFont),
        RZ_LUA_TYPE(CCLabelTTF), RZ_LUA_TYPE(CCLayer), RZ_LUA_TYPE(CCLayerColor), RZ_LUA_TYPE(CCMenu),
        RZ_LUA_TYPE(CCMenuItem), RZ_LUA_TYPE(CCMenuItemImage), RZ_LUA_TYPE(CCMenuItemLabel),
        RZ_LUA_TYPE(CCMenuItemSprite), RZ_LUA_TYPE(CCMenuItemToggle), RZ_LUA_TYPE(CCMotionStreak),
        RZ_LUA_TYPE(CCNode), RZ_LUA_TYPE(CCParallaxNode), RZ_LUA_TYPE(CCParticleBatchNode),
        RZ_LUA_TYPE(CCParticleExplosion), RZ_LUA_TYPE(CCParticleFire), RZ_LUA_TYPE(CCParticleFireworks),
        RZ_LUA_TYPE(CCParticleFlower), RZ_LUA_TYPE(CCParticleGalaxy), RZ_LUA_TYPE(CCParticleMeteor),
        RZ_LUA_TYPE(CCParticleRain), RZ_LUA_TYPE(CCParticleSmoke), RZ_LUA_TYPE(CCParticleSnow),
        RZ_LUA_TYPE(CCParticleSpiral), RZ_LUA_TYPE(CCParticleSun), RZ_LUA_TYPE(CCParticleSystem),
        RZ_LUA_TYPE(CCParticleSystemQuad), RZ_LUA_TYPE(CCPointArray), RZ_LUA_TYPE(CCProgressTimer),
        RZ_LUA_TYPE(CCRenderTexture), RZ_LUA_TYPE(CCScale9Sprite), RZ_LUA_TYPE(CCScene),
        RZ_LUA_TYPE(CCScrollView), RZ_LUA_TYPE(CCSprite), RZ_LUA_TYPE(CCSpriteBatchNode),
        RZ_LUA_TYPE(CCTableView), RZ_LUA_TYPE(CCTableViewCell), RZ_LUA_TYPE(CCTextFieldTTF),
        RZ_LUA_TYPE(CCTileMapAtlas), RZ_LUA_TYPE(CCTMXLayer), RZ_LUA_TYPE(CCTransitionCrossFade),
        RZ_LUA_TYPE(CCTransitionFade), RZ_LUA_TYPE(CCTransitionFadeBL), RZ_LUA_TYPE(CCTransitionFadeDown),
        RZ_LUA_TYPE(CCTransitionFadeTR), RZ_LUA_TYPE(CCTransitionFadeUp), RZ_LUA_TYPE(CCTransitionFlipAngular),
        RZ_LUA_TYPE(CCTransitionFlipX), RZ_LUA_TYPE(CCTransitionFlipY), RZ_LUA_TYPE(CCTransitionJumpZoom),
        RZ_LUA_TYPE(CCTransitionMoveInB), RZ_LUA_TYPE(CCTransitionMoveInL), RZ_LUA_TYPE(CCTransitionMoveInR),
        RZ_LUA_TYPE(CCTransitionMoveInT), RZ_LUA_TYPE(CCTransitionPageTurn), RZ_LUA_TYPE(CCTransitionProgress),
        RZ_LUA_TYPE(CCTransitionProgressHorizontal), RZ_LUA_TYPE(CCTransitionProgressInOut),
        RZ_LUA_TYPE(CCTransitionProgressOutIn), RZ_LUA_TYPE(CCTransitionProgressRadialCCW),
        RZ_LUA_TYPE(CCTransitionProgressRadialCW), RZ_LUA_TYPE(CCTransitionProgressVertical),
        RZ_LUA_TYPE(CCTransitionRotoZoom), RZ_LUA_TYPE(CCTransitionScene), RZ_LUA_TYPE(CCTransitionSceneOriented),
        RZ_LUA_TYPE(CCTransitionShrinkGrow), RZ_LUA_TYPE(CCTransitionSlideInB), RZ_LUA_TYPE(CCTransitionSlideInL),
        RZ_LUA_TYPE(CCTransitionSlideInR), RZ_LUA_TYPE(CCTransitionSlideInT), RZ_LUA_TYPE(CCTransitionSplitCols),
        RZ_LUA_TYPE(CCTransitionSplitRows), RZ_LUA_TYPE(CCTransitionTurnOffTiles),
        RZ_LUA_TYPE(CCTransitionZoomFlipAngular), RZ_LUA_TYPE(CCTransitionZoomFlipX),
        RZ_LUA_TYPE(CCTransitionZoomFlipY),
    };
    // Returned by reference; each value is a string literal produced by the macro, so the names
    // stay valid for the whole program.
    return s_names;
}

#undef RZ_LUA_TYPE

}  // namespace

// typeid on the dereferenced polymorphic pointer yields the most-derived class. For example, a
// CCLayerColor passed in as a CCObject* finds "CCLayerColor", not "CCLayer" or "CCNode".
const char* getLuaTypeNameByRtti(CCObject* pObject) {
    // The null check runs before typeid, which throws std::bad_typeid when it is applied through a
    // null polymorphic pointer.
    if (!pObject) return nullptr;
    const auto& names = Names();
    auto it = names.find(std::type_index(typeid(*pObject)));
    // Any type missing from the table, including CCObject itself and every unlisted subclass, gets
    // "CCObject". A non-null object therefore always gets a non-null name.
    return it != names.end() ? it->second : "CCObject";
}

// Forwards unchanged, so the header's "NULL for a null object" comes from the early return in
// getLuaTypeNameByRtti.
const char* getLuaTypeName(CCObject* pObject) { return getLuaTypeNameByRtti(pObject); }
