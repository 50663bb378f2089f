// Instant and call-back action bindings: nothing hand-written. A call-back action
// owns the handler id its create stores and gives it back when destroyed.
#pragma once

#include "actions/CCActionCallFunc.h"
#include "actions/CCActionInstant.h"
#include "base/CCGeometry.h"
