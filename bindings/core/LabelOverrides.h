// Label bindings: alignments arrive as numbers; delete refuses a label the engine
// still holds.
#pragma once

#include "BindingChecks.h"
#include "labels/CCLabelAtlas.h"
#include "labels/CCLabelBMFont.h"
#include "labels/CCLabelTTF.h"

using namespace e2d;

namespace rzbind {

// The script's number is cast straight to the text alignment, with no requireEnum bound such as
// setTouchMode or setProjection keep.
inline void rz_CCLabelBMFont_setAlignment(CCLabelBMFont* self, int nAlignment) {
    self->setAlignment(static_cast<CCTextAlignment>(nAlignment));
}

// The alignment comes in as an int so a script passes a plain number; imageOffset defaults to
// CCPointZero, so a script may leave it out.
inline CCLabelBMFont* rz_CCLabelBMFont_create(const char* str, const char* fntFile, float width, int nAlignment,
                                              CCPoint imageOffset = CCPointZero) {
    return CCLabelBMFont::create(str, fntFile, width, static_cast<CCTextAlignment>(nAlignment), imageOffset);
}

inline void rz_CCLabelTTF_setHorizontalAlignment(CCLabelTTF* self, int nAlignment) {
    self->setHorizontalAlignment(static_cast<CCTextAlignment>(nAlignment));
}

inline void rz_CCLabelTTF_setVerticalAlignment(CCLabelTTF* self, int nAlignment) {
    self->setVerticalAlignment(static_cast<CCVerticalTextAlignment>(nAlignment));
}

// Both alignments arrive as ints and are cast as given; a vAlignment left out means
// kCCVerticalTextAlignmentTop.
inline CCLabelTTF* rz_CCLabelTTF_create(const char* str, const char* fontName, float fontSize, const CCSize& dimensions,
                                        int hAlignment, int vAlignment = kCCVerticalTextAlignmentTop) {
    return CCLabelTTF::create(str, fontName, fontSize, dimensions, static_cast<CCTextAlignment>(hAlignment),
                              static_cast<CCVerticalTextAlignment>(vAlignment));
}

}  // namespace rzbind

using namespace rzbind;

#define TOLUA_DISABLE_tolua_EngineBinding_CCLabelBMFont_delete00
// The TOLUA_DISABLE define just above makes the generated unit drop its own delete of this name,
// so scripts reach this one.
static int tolua_EngineBinding_CCLabelBMFont_delete00(lua_State* tolua_S) {
    return deleteObject<CCLabelBMFont>(tolua_S, "CCLabelBMFont");
}

#define TOLUA_DISABLE_tolua_EngineBinding_CCLabelTTF_delete00
// As for CCLabelBMFont, both the refusal and the freeing rest wholly on deleteObject.
static int tolua_EngineBinding_CCLabelTTF_delete00(lua_State* tolua_S) {
    return deleteObject<CCLabelTTF>(tolua_S, "CCLabelTTF");
}
