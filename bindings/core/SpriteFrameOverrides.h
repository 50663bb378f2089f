// Sprite frame and frame cache bindings: nothing hand-written.
#pragma once

#include "sprites/CCSpriteFrame.h"
#include "sprites/CCSpriteFrameCache.h"
#include "textures/CCTexture2D.h"
