// Timer and scheduler bindings.
#pragma once

#include "director/CCScheduler.h"

using namespace e2d;
