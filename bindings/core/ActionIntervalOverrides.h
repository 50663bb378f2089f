// Interval action bindings: nothing hand-written; the engine classes their functions
// take and return.
#pragma once

#include "actions/CCActionAppearance.h"
#include "actions/CCActionInterval.h"
#include "actions/CCActionMove.h"
#include "actions/CCActionTransform.h"
#include "actions/CCAnimate.h"
#include "base/CCGeometry.h"
#include "nodes/CCNode.h"
#include "sprites/CCAnimation.h"
