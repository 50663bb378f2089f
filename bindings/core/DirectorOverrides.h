// The director's bindings: the projection arrives as a number.
#pragma once

#include "director/CCDirector.h"
#include "input/CCTouchDispatcher.h"
#include "nodes/CCScene.h"
#include "platform/CCApplication.h"
#include "platform/CCEGLView.h"

using namespace e2d;

namespace rzbind {

inline void setProjection(CCDirector* self, int nProjection) {
    self->setProjection(static_cast<ccDirectorProjection>(nProjection));
}

}  // namespace rzbind

using namespace rzbind;
