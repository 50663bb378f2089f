// Action manager bindings: nothing hand-written; a null action or set is refused by
// the manager itself.
#pragma once

#include "actions/CCAction.h"
#include "actions/CCActionManager.h"
#include "base/CCSet.h"
#include "nodes/CCNode.h"
