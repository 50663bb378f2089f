// Progress action and progress timer bindings: the engine headers for the generated
// code, and the timer's type held to the kinds a timer has.
#pragma once

#include "BindingChecks.h"
#include "actions/CCActionProgressTimer.h"
#include "misc/CCProgressTimer.h"
#include "sprites/CCSprite.h"

using namespace e2d;
