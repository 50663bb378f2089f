// CCSpriteBatchNode: creation, the atlas and its growth, adding and removing
// sprites with their slots, and drawing the whole subtree in one call.
#include "sprites/CCSpriteBatchNode.h"

#include <algorithm>

#include "actions/CCGridBase.h"
#include "base/CCArray.h"
#include "gl/CCGLProgram.h"
#include "gl/CCShaderCache.h"
#include "gl/ccGLStateCache.h"
#include "kmmath/kmGLMatrix.h"
#include "platform/CCCommon.h"
#include "sprites/CCSprite.h"
#include "sprites/ccCreate.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureAtlas.h"
#include "textures/CCTextureCache.h"

namespace e2d {

namespace {

// Counts the sprites in the subtree of a node, itself included; 0 when any node in
// it is not a sprite (a batch draws sprites only, and each gets a slot).
unsigned int spriteSubtreeSize(CCNode* node) {
    // A null node fails the cast as well, so a null root or child counts 0. Example: a sprite with
    // two sprite children, one of which has a sprite child, counts 1 + 1 + (1 + 1) = 4; a
    // non-sprite anywhere in it makes the whole count 0.
    if (!dynamic_cast<CCSprite*>(node)) return 0;
    unsigned int n = 1;
    CCObject* pObject = nullptr;
    CCARRAY_FOREACH(node->getChildren(), pObject) {
        const unsigned int below = spriteSubtreeSize(static_cast<CCNode*>(pObject));
        // A non-sprite below ends the count with 0 rather than a partial sum, so callers never
        // reserve too few slots for a subtree.
        if (below == 0) return 0;
        n += below;
    }
    return n;
}

}  // namespace

// With no atlas and no descendants, isReady is false until an initialiser succeeds, so every
// slot-handling method logs and returns until then.
CCSpriteBatchNode::CCSpriteBatchNode()
    : m_pobTextureAtlas(nullptr), m_blendFunc(kCCBlendFuncPremultiplied), m_pobDescendants(nullptr) {}

CCSpriteBatchNode::~CCSpriteBatchNode() {
    // Sprites someone else still holds must not keep writing to the atlas that goes now.
    CCObject* pObject = nullptr;
    CCARRAY_FOREACH(m_pobDescendants, pObject) { static_cast<CCSprite*>(pObject)->setBatchNode(nullptr); }
    // The atlas is released only after every descendant has been detached in the loop above.
    CC_SAFE_RELEASE(m_pobTextureAtlas);
    CC_SAFE_RELEASE(m_pobDescendants);
}

// ===== creation =====

CCSpriteBatchNode* CCSpriteBatchNode::createWithTexture(CCTexture2D* tex, unsigned int capacity) {
    return ccCreateWith<CCSpriteBatchNode>([&](CCSpriteBatchNode* n) { return n->initWithTexture(tex, capacity); });
}

CCSpriteBatchNode* CCSpriteBatchNode::create(const char* fileImage, unsigned int capacity) {
    // Whatever addImage returns goes straight to initWithTexture, which logs and fails on null, so
    // create then returns null.
    return createWithTexture(CCTextureCache::sharedTextureCache()->addImage(fileImage), capacity);
}

bool CCSpriteBatchNode::initWithFile(const char* fileImage, unsigned int capacity) {
    return initWithTexture(CCTextureCache::sharedTextureCache()->addImage(fileImage), capacity);
}

bool CCSpriteBatchNode::init() {
    CCTexture2D* pTexture = new CCTexture2D();
    pTexture->autorelease();
    // Capacity 0 becomes kDefaultSpriteBatchCapacity (29) in initWithTexture.
    return initWithTexture(pTexture, 0);
}

bool CCSpriteBatchNode::initWithTexture(CCTexture2D* tex, unsigned int capacity) {
    if (!tex) {
        CCLog("CCSpriteBatchNode: no texture; not initialised");
        return false;
    }
    // Reset on each initialisation; updateBlendFunc below lowers it to straight when the texture
    // lacks premultiplied alpha.
    m_blendFunc = kCCBlendFuncPremultiplied;
    if (capacity == 0) capacity = kDefaultSpriteBatchCapacity;
    CCTextureAtlas* pAtlas = new CCTextureAtlas();
    // The new atlas is built before the old one is released, so a failed initialisation leaves any
    // previous atlas in place.
    if (!pAtlas->initWithTexture(tex, capacity)) {
        pAtlas->release();
        return false;
    }
    CC_SAFE_RELEASE(m_pobTextureAtlas);
    m_pobTextureAtlas = pAtlas;
    updateBlendFunc();
    CC_SAFE_RELEASE(m_pChildren);
    m_pChildren = newChildrenArray(capacity);
    CC_SAFE_RELEASE(m_pobDescendants);
    m_pobDescendants = new CCArray(capacity);
    m_pobDescendants->setKeeper("a batch node's descendants (they follow its children: addChild, removeChild)");
    setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor));
    return true;
}

// ===== texture and atlas =====

void CCSpriteBatchNode::setTextureAtlas(CCTextureAtlas* textureAtlas) {
    if (textureAtlas == m_pobTextureAtlas) return;
    // Retain before release. A null argument is allowed and leaves the node without an atlas,
    // which isReady and draw then treat as not ready.
    CC_SAFE_RETAIN(textureAtlas);
    CC_SAFE_RELEASE(m_pobTextureAtlas);
    m_pobTextureAtlas = textureAtlas;
    // The sprites write their quads into the batch's atlas: never into the one it let go.
    CCObject* pObject = nullptr;
    CCARRAY_FOREACH(m_pobDescendants, pObject) { static_cast<CCSprite*>(pObject)->setTextureAtlas(textureAtlas); }
}

CCTexture2D* CCSpriteBatchNode::getTexture() { return m_pobTextureAtlas ? m_pobTextureAtlas->getTexture() : nullptr; }

void CCSpriteBatchNode::setTexture(CCTexture2D* texture) {
    if (!isReady("setTexture")) return;
    m_pobTextureAtlas->setTexture(texture);
    // updateBlendFunc only ever sets the straight function, so with a premultiplied texture the
    // current blend function stays as it is.
    updateBlendFunc();
}

bool CCSpriteBatchNode::isReady(const char* call) const {
    // Both checks are needed: setTextureAtlas(nullptr) can drop the atlas while the descendants
    // array remains.
    if (m_pobTextureAtlas && m_pobDescendants) return true;
    if (call) CCLog("CCSpriteBatchNode::%s: the batch node has no atlas (not initialised); ignored", call);
    return false;
}

void CCSpriteBatchNode::updateBlendFunc() {
    CCTexture2D* pTexture = m_pobTextureAtlas ? m_pobTextureAtlas->getTexture() : nullptr;
    if (!pTexture || !pTexture->hasPremultipliedAlpha()) m_blendFunc = kCCBlendFuncStraight;
}

bool CCSpriteBatchNode::increaseAtlasCapacity() {
    if (!isReady("increaseAtlasCapacity")) return false;
    // By a third, up to the atlas's largest capacity (not refused short of it).
    const unsigned int capacity = m_pobTextureAtlas->getCapacity();
    // Example: capacity 29 gives (30 * 4) / 3 = 40, capacity 0 gives 1, capacity 2 gives 4. At
    // kMaxCapacity the quantity equals the capacity, and the call fails with the memory warning.
    const unsigned int quantity = std::min((capacity + 1) * 4 / 3, CCTextureAtlas::kMaxCapacity);
    if (quantity <= capacity || !m_pobTextureAtlas->resizeCapacity(quantity)) {
        CCLog("engine: WARNING: Not enough memory to resize the atlas");
        return false;
    }
    return true;
}

// Grows until both the index and one more quad fit. Example: capacity 29 holding 29 quads, index
// 29: the first check holds, so the atlas grows once to 40, and then 29 < 40 ends the loop.
bool CCSpriteBatchNode::ensureRoom(unsigned int index) {
    // Every growth adds at least one quad and the atlas refuses beyond its maximum,
    // so this ends.
    while (index >= m_pobTextureAtlas->getCapacity() ||
           m_pobTextureAtlas->getTotalQuads() >= m_pobTextureAtlas->getCapacity()) {
        if (!increaseAtlasCapacity()) return false;
    }
    return true;
}

// ===== adding and removing sprites =====

void CCSpriteBatchNode::addChild(CCNode* child, int zOrder, int tag) {
    // A null child also fails the cast and takes this branch; the log line tells the two cases
    // apart.
    CCSprite* pSprite = dynamic_cast<CCSprite*>(child);
    if (!pSprite) {
        CCLog("CCSpriteBatchNode::addChild: %s child (tag %d) is not a sprite; not added", child ? "the" : "a null",
              tag);
        return;
    }
    // Refused before any state changes, so the sprite's current parent keeps it.
    if (pSprite->getParent()) {
        CCLog("CCSpriteBatchNode::addChild: child (tag %d) already has a parent; not added", pSprite->getTag());
        return;
    }
    if (!isReady("addChild")) return;
    // The whole subtree's room is ensured up front. Example: 10 quads in the atlas and a sprite
    // with three sprite descendants ask ensureRoom for index 10 + 4 - 1 = 13, the last slot the
    // subtree will use.
    const unsigned int sprites = spriteSubtreeSize(pSprite);
    if (sprites == 0) {
        CCLog("CCSpriteBatchNode::addChild: a node under the child (tag %d) is not a sprite; not added", tag);
        return;
    }
    if (!ensureRoom(m_pobTextureAtlas->getTotalQuads() + sprites - 1)) {
        CCLog("CCSpriteBatchNode::addChild: the atlas cannot grow; sprite (tag %d) not added", tag);
        return;
    }
    CCNode::addChild(pSprite, zOrder, tag);
    // appendChild runs only when the sprite now has this node as its parent, so slots are taken
    // only for a child that CCNode::addChild attached.
    if (pSprite->getParent() == this) appendChild(pSprite);
}

bool CCSpriteBatchNode::appendChild(CCSprite* sprite) {
    if (!isReady("appendChild")) return false;
    const unsigned int sprites = spriteSubtreeSize(sprite);
    if (sprites == 0) {
        CCLog("CCSpriteBatchNode::appendChild: a node under the sprite (tag %d) is not a sprite; not batched",
              sprite ? sprite->getTag() : 0);
        return false;
    }
    if (!ensureRoom(m_pobTextureAtlas->getTotalQuads() + sprites - 1)) {
        CCLog("CCSpriteBatchNode::appendChild: the atlas cannot grow; sprite (tag %d) not batched", sprite->getTag());
        return false;
    }
    // Appended slots ignore z order, so the children are flagged for re-sorting on the next
    // sortAllChildren.
    m_bReorderChildDirty = true;
    sprite->setBatchNode(this);
    sprite->setDirty(true);
    m_pobDescendants->addObject(sprite);
    // The index is the sprite's position after the append, which keeps descendants[i] at atlas
    // index i; the quad goes in at that same index.
    const unsigned int index = m_pobDescendants->count() - 1;
    sprite->setAtlasIndex(index);
    ccV3F_C4B_T2F_Quad quad = sprite->getQuad();
    m_pobTextureAtlas->insertQuad(&quad, index);
    CCObject* pObject = nullptr;
    // Each child is appended depth-first right after its parent, so a subtree of n sprites takes n
    // consecutive slots. The room reserved for the whole subtree above covers each recursive
    // ensureRoom.
    CCARRAY_FOREACH(sprite->getChildren(), pObject) { appendChild(static_cast<CCSprite*>(pObject)); }
    return true;
}

void CCSpriteBatchNode::insertChild(CCSprite* sprite, unsigned int index) {
    if (!isReady("insertChild")) return;
    if (spriteSubtreeSize(sprite) == 0) {
        CCLog("CCSpriteBatchNode::insertChild: a null sprite or a node under it that is not a sprite; not batched");
        return;
    }
    // Clamped: with 5 descendants, index 9 becomes 5, which is an append.
    if (index > m_pobDescendants->count()) {
        CCLog("CCSpriteBatchNode::insertChild: index %u past the %u sprites; appended", index,
              m_pobDescendants->count());
        index = m_pobDescendants->count();
    }
    // Checks only that this index and one more quad fit; each child's recursive call checks room
    // for itself.
    if (!ensureRoom(index)) {
        CCLog("CCSpriteBatchNode::insertChild: the atlas cannot grow; sprite (tag %d) not batched", sprite->getTag());
        return;
    }
    sprite->setBatchNode(this);
    sprite->setAtlasIndex(index);
    sprite->setDirty(true);
    ccV3F_C4B_T2F_Quad quad = sprite->getQuad();
    m_pobTextureAtlas->insertQuad(&quad, index);
    // Quad and descendant go in at the same index, and every later descendant then moves up one,
    // so descendants[i] stays at atlas index i.
    m_pobDescendants->insertObject(sprite, index);
    shiftIndices(index + 1, 1);
    CCObject* pObject = nullptr;
    CCARRAY_FOREACH(sprite->getChildren(), pObject) {
        CCSprite* pChild = static_cast<CCSprite*>(pObject);
        // Each child's index comes from its z order and is computed after its parent already holds
        // a slot.
        insertChild(pChild, atlasIndexForChild(pChild, pChild->getZOrder()));
    }
}

void CCSpriteBatchNode::shiftIndices(unsigned int position, int amount) {
    for (unsigned int i = position; i < m_pobDescendants->count(); ++i) {
        CCSprite* pSprite = static_cast<CCSprite*>(m_pobDescendants->data->arr[i]);
        // Reads the array's raw storage. A negative amount added to the unsigned index wraps
        // modulo 2^32, so index 7 plus -1 gives 6.
        pSprite->setAtlasIndex(pSprite->getAtlasIndex() + amount);
    }
}

void CCSpriteBatchNode::removeSpriteFromAtlas(CCSprite* sprite) {
    if (!sprite) return;
    const unsigned int index = sprite->getAtlasIndex();
    // The quad is removed only when the index lies inside the atlas, so a sprite holding
    // kCCSpriteIndexNotInitialized leaves the atlas as it is.
    if (m_pobTextureAtlas && index < m_pobTextureAtlas->getTotalQuads()) m_pobTextureAtlas->removeQuadAtIndex(index);
    sprite->setBatchNode(nullptr);
    // Without a descendants array, position takes the value that skips the removal below.
    const unsigned int position = m_pobDescendants ? m_pobDescendants->indexOfObject(sprite) : 0xFFFFFFFF;
    if (position != 0xFFFFFFFF) {
        m_pobDescendants->removeObjectAtIndex(position);
        // Later descendants move down one, which keeps descendants[i] at atlas index i.
        shiftIndices(position, -1);
    }
    CCObject* pObject = nullptr;
    // Children are freed after their parent, each through this method; non-sprite children are
    // skipped.
    CCARRAY_FOREACH(sprite->getChildren(), pObject) {
        if (CCSprite* pChild = dynamic_cast<CCSprite*>(pObject)) removeSpriteFromAtlas(pChild);
    }
}

void CCSpriteBatchNode::removeChild(CCNode* child, bool cleanup) {
    if (!child) return;
    // Slots are freed only for a direct child of this node, but CCNode::removeChild runs for any
    // node.
    if (child->getParent() == this) {
        if (CCSprite* pSprite = dynamic_cast<CCSprite*>(child)) removeSpriteFromAtlas(pSprite);
    }
    CCNode::removeChild(child, cleanup);
}

void CCSpriteBatchNode::removeChildAtIndex(unsigned int index, bool doCleanup) {
    if (!m_pChildren || index >= m_pChildren->count()) {
        CCLog("CCSpriteBatchNode::removeChildAtIndex: no child at %u", index);
        return;
    }
    removeChild(static_cast<CCNode*>(m_pChildren->objectAtIndex(index)), doCleanup);
}

void CCSpriteBatchNode::removeAllChildrenWithCleanup(bool cleanup) {
    CCObject* pObject = nullptr;
    // Every descendant is detached before CCNode drops the children.
    CCARRAY_FOREACH(m_pobDescendants, pObject) { static_cast<CCSprite*>(pObject)->setBatchNode(nullptr); }
    CCNode::removeAllChildrenWithCleanup(cleanup);
    // An exit handler may have added sprites meanwhile; the node dropped them too, so
    // they return to self render rather than keep writing to this atlas.
    CCARRAY_FOREACH(m_pobDescendants, pObject) {
        CCSprite* pSprite = static_cast<CCSprite*>(pObject);
        if (pSprite->getBatchNode() == this) pSprite->setBatchNode(nullptr);
    }
    // Descendants and quads are emptied together with no renumbering, so the detached sprites keep
    // their last atlas indices.
    if (m_pobDescendants) m_pobDescendants->removeAllObjects();
    if (m_pobTextureAtlas) m_pobTextureAtlas->removeAllQuads();
}

void CCSpriteBatchNode::insertQuadFromSprite(CCSprite* sprite, unsigned int index) {
    if (!sprite || !isReady("insertQuadFromSprite")) return;
    // Neither the descendants array nor other sprites' indices change here; addSpriteWithoutQuad
    // adds the descendant.
    if (!ensureRoom(index)) {
        CCLog("CCSpriteBatchNode::insertQuadFromSprite: the atlas cannot hold index %u; not inserted", index);
        return;
    }
    sprite->setBatchNode(this);
    sprite->setAtlasIndex(index);
    ccV3F_C4B_T2F_Quad quad = sprite->getQuad();
    m_pobTextureAtlas->insertQuad(&quad, index);
    sprite->setDirty(true);
    sprite->updateTransform();
}

CCSpriteBatchNode* CCSpriteBatchNode::addSpriteWithoutQuad(CCSprite* child, unsigned int z, int aTag) {
    if (!child || !isReady("addSpriteWithoutQuad")) return this;
    child->setAtlasIndex(z);
    unsigned int i = 0;
    // A linear scan for the first descendant whose index is at least z keeps descendants ordered
    // by atlas index. Example: with indices 0, 1 and 3, z 2 goes before the sprite at 3.
    for (; i < m_pobDescendants->count(); ++i) {
        if (static_cast<CCSprite*>(m_pobDescendants->data->arr[i])->getAtlasIndex() >= z) break;
    }
    m_pobDescendants->insertObject(child, i);
    // This calls CCNode::addChild directly rather than this class's override, so no new slot or
    // quad is taken.
    CCNode::addChild(child, static_cast<int>(z), aTag);
    m_bReorderChildDirty = false;
    return this;
}

// ===== drawing =====

void CCSpriteBatchNode::visit() {
    if (!m_bVisible) return;
    kmGLPushMatrix();
    // The grid is checked once here; afterDraw runs only if the grid is still active after the
    // draw.
    CCGridBase* pGrid = (m_pGrid && m_pGrid->isActive()) ? m_pGrid : nullptr;
    if (pGrid) {
        pGrid->beforeDraw();
        transformAncestors();
    }
    // Sorting comes before transform and draw, so the indices follow z order before draw refreshes
    // the quads.
    sortAllChildren();
    transform();
    draw();
    if (pGrid && pGrid->isActive()) pGrid->afterDraw(this);
    kmGLPopMatrix();
    m_uOrderOfArrival = 0;
}

void CCSpriteBatchNode::draw() {
    // Not initialised (or its initialiser failed), or its atlas taken away by a script
    // (setTextureAtlas(nil)): nothing to draw.
    if (!m_pobTextureAtlas || !m_pShaderProgram || m_pobTextureAtlas->getTotalQuads() == 0) return;
    ccGLEnable(static_cast<ccGLServerState>(m_eGLServerState));
    m_pShaderProgram->use();
    m_pShaderProgram->setUniformsForBuiltins();
    CCObject* pObject = nullptr;
    // Only direct children are visited here, and entries that are not sprites are skipped.
    CCARRAY_FOREACH(m_pChildren, pObject) {
        if (CCSprite* pSprite = dynamic_cast<CCSprite*>(pObject)) pSprite->updateTransform();
    }
    // The blend function is set after every transform update, and a single drawQuads call then
    // draws every quad in the atlas.
    ccGLBlendFunc(m_blendFunc.src, m_blendFunc.dst);
    m_pobTextureAtlas->drawQuads();
}

}  // namespace e2d
