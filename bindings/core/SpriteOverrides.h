// Sprite bindings: nothing hand-written; the engine guards null frames and textures.
#pragma once

#include "sprites/CCSprite.h"
#include "sprites/CCSpriteBatchNode.h"
#include "sprites/CCSpriteFrame.h"
#include "textures/CCTextureAtlas.h"
