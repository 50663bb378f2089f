// Sprite batch node bindings: nothing hand-written; the engine refuses children that
// are no sprites and indices past its children with a log line.
#pragma once

#include "base/CCArray.h"
#include "sprites/CCSprite.h"
#include "sprites/CCSpriteBatchNode.h"
#include "textures/CCTextureAtlas.h"
