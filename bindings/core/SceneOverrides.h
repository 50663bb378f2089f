// Scene bindings: nothing hand-written.
#pragma once

#include "nodes/CCScene.h"
