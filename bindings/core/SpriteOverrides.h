// Sprite bindings: the batch node and the atlas a sprite keeps are the batch node's
// bookkeeping and not retained, so a script may only state what holds the sprite (the
// batch node it is in and that node's atlas, or nil outside any), never store another.
#pragma once

#include "BindingChecks.h"
#include "sprites/CCSprite.h"
#include "sprites/CCSpriteBatchNode.h"
#include "sprites/CCSpriteFrame.h"
#include "textures/CCTextureAtlas.h"

using namespace e2d;

namespace rzbind {

// The batch node holding the sprite: the first ancestor, through sprite parents only,
// that is one; null when there is none.
inline CCSpriteBatchNode* holdingBatchNode(CCSprite* self) {
    for (CCNode* pNode = self->getParent(); pNode != nullptr; pNode = pNode->getParent()) {
        if (CCSpriteBatchNode* pBatch = dynamic_cast<CCSpriteBatchNode*>(pNode)) return pBatch;
        if (!dynamic_cast<CCSprite*>(pNode)) return nullptr;
    }
    return nullptr;
}

}  // namespace rzbind

using namespace rzbind;

inline void rz_CCSprite_setBatchNode(CCSprite* self, lua_State* L, CCSpriteBatchNode* pBatch) {
    require(L, pBatch == holdingBatchNode(self), "setBatchNode",
            "the batch node is not the one holding the sprite (add the sprite to it with addChild)");
    self->setBatchNode(pBatch);
}

inline void rz_CCSprite_setTextureAtlas(CCSprite* self, lua_State* L, CCTextureAtlas* pAtlas) {
    CCSpriteBatchNode* pBatch = self->getBatchNode();
    require(L, pAtlas == (pBatch ? pBatch->getTextureAtlas() : nullptr), "setTextureAtlas",
            "the atlas is not the one of the sprite's batch node (nil outside a batch node)");
    self->setTextureAtlas(pAtlas);
}
