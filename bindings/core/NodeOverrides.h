// Node bindings: nothing hand-written; the engine classes the node functions take and
// return, complete for the push rule.
#pragma once

#include "actions/CCAction.h"
#include "actions/CCActionManager.h"
#include "actions/CCGridBase.h"
#include "base/CCArray.h"
#include "director/CCScheduler.h"
#include "gl/CCGLProgram.h"
#include "input/CCTouch.h"
#include "nodes/CCCamera.h"
#include "nodes/CCComponent.h"
#include "nodes/CCNode.h"
