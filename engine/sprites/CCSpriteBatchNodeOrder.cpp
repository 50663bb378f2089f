// CCSpriteBatchNode: the atlas-index bookkeeping: sorting children and
// renumbering their slots in drawing order, and where a sprite's slot goes.
#include <utility>

#include "base/CCArray.h"
#include "platform/CCCommon.h"
#include "sprites/CCSprite.h"
#include "sprites/CCSpriteBatchNode.h"
#include "textures/CCTextureAtlas.h"

namespace e2d {

namespace {

CCSprite* childAt(CCNode* node, unsigned int i) { return static_cast<CCSprite*>(node->getChildren()->data->arr[i]); }

unsigned int childCount(CCNode* node) { return node->getChildren() ? node->getChildren()->count() : 0; }

// Renumbers node's children with z order below (or not below) zero.
template <class Renumber>
unsigned int renumberChildren(CCNode* node, bool negative, unsigned int index, Renumber renumber) {
    for (unsigned int i = 0; i < childCount(node); ++i) {
        CCSprite* pChild = childAt(node, i);
        if ((pChild->getZOrder() < 0) == negative) index = renumber(pChild, index);
    }
    return index;
}

}  // namespace

void CCSpriteBatchNode::reorderChild(CCNode* child, int zOrder) {
    if (!child || zOrder == child->getZOrder()) return;
    CCNode::reorderChild(child, zOrder);
}

void CCSpriteBatchNode::sortAllChildren() {
    if (!m_bReorderChildDirty) return;
    CCNode::sortAllChildren();
    const unsigned int count = childCount(this);
    if (count == 0) return;
    for (unsigned int i = 0; i < count; ++i) childAt(this, i)->sortAllChildren();
    unsigned int n = 0;
    for (unsigned int i = 0; i < count; ++i) updateAtlasIndex(childAt(this, i), n);
}

void CCSpriteBatchNode::placeSprite(CCSprite* sprite, unsigned int& n) {
    const unsigned int old = sprite->getAtlasIndex();
    sprite->setAtlasIndex(n);
    sprite->setOrderOfArrival(0);
    const unsigned int total = m_pobDescendants->count();
    if (old != n && old < total && n < total) {
        m_pobDescendants->exchangeObjectAtIndex(old, n);
        if (old < m_pobTextureAtlas->getTotalQuads() && n < m_pobTextureAtlas->getTotalQuads()) {
            ccV3F_C4B_T2F_Quad* quads = m_pobTextureAtlas->getQuads();
            std::swap(quads[old], quads[n]);
        }
        static_cast<CCSprite*>(m_pobDescendants->data->arr[old])->setAtlasIndex(old);
    }
    ++n;
}

void CCSpriteBatchNode::updateAtlasIndex(CCSprite* sprite, unsigned int& n) {
    const unsigned int count = childCount(sprite);
    if (count == 0) {
        placeSprite(sprite, n);
        return;
    }
    bool placed = false;
    if (childAt(sprite, 0)->getZOrder() >= 0) {
        placeSprite(sprite, n);
        placed = true;
    }
    for (unsigned int i = 0; i < count; ++i) {
        CCSprite* pChild = childAt(sprite, i);
        if (!placed && pChild->getZOrder() >= 0) {
            placeSprite(sprite, n);
            placed = true;
        }
        updateAtlasIndex(pChild, n);
    }
    if (!placed) placeSprite(sprite, n);
}

unsigned int CCSpriteBatchNode::rebuildIndexInOrder(CCSprite* parent, unsigned int index) {
    auto renumber = [this](CCSprite* child, unsigned int i) { return rebuildIndexInOrder(child, i); };
    CCNode* pNode = parent ? static_cast<CCNode*>(parent) : this;
    index = renumberChildren(pNode, true, index, renumber);
    if (parent) parent->setAtlasIndex(index++);
    return renumberChildren(pNode, false, index, renumber);
}

unsigned int CCSpriteBatchNode::highestAtlasIndexInChild(CCSprite* sprite) {
    while (childCount(sprite) > 0) sprite = childAt(sprite, childCount(sprite) - 1);
    return sprite->getAtlasIndex();
}

unsigned int CCSpriteBatchNode::lowestAtlasIndexInChild(CCSprite* sprite) {
    while (childCount(sprite) > 0) sprite = childAt(sprite, 0);
    return sprite->getAtlasIndex();
}

unsigned int CCSpriteBatchNode::atlasIndexForChild(CCSprite* sprite, int z) {
    CCNode* pParent = sprite->getParent();
    const unsigned int i =
        pParent && pParent->getChildren() ? pParent->getChildren()->indexOfObject(sprite) : 0xFFFFFFFF;
    if (i == 0xFFFFFFFF) {
        CCLog("CCSpriteBatchNode::atlasIndexForChild: sprite (tag %d) is not among its parent's children",
              sprite->getTag());
        return m_pobDescendants->count();
    }
    CCSprite* pPrevious = i > 0 ? childAt(pParent, i - 1) : nullptr;
    if (pParent == this) return i == 0 ? 0 : highestAtlasIndexInChild(pPrevious) + 1;
    CCSprite* pParentSprite = static_cast<CCSprite*>(pParent);
    if (i == 0) return z < 0 ? pParentSprite->getAtlasIndex() : pParentSprite->getAtlasIndex() + 1;
    if ((pPrevious->getZOrder() < 0) == (z < 0)) return highestAtlasIndexInChild(pPrevious) + 1;
    return pParentSprite->getAtlasIndex() + 1;
}

}  // namespace e2d
