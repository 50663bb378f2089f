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

// Null for a child that is not a sprite (only a batch's own code keeps them out).
CCSprite* childAt(CCNode* node, unsigned int i) { return dynamic_cast<CCSprite*>(node->getChildren()->data->arr[i]); }

// A node without a children array counts as having no children, so the loops below simply do not
// run for leaves.
unsigned int childCount(CCNode* node) { return node->getChildren() ? node->getChildren()->count() : 0; }

// Renumbers node's children with z order below (or not below) zero.
template <class Renumber>
unsigned int renumberChildren(CCNode* node, bool negative, unsigned int index, Renumber renumber) {
    // Calls renumber once for each sprite child whose z sign matches negative, passing the running
    // index through each call. Children that are not sprites are skipped. Order within each group
    // is the children array's order.
    for (unsigned int i = 0; i < childCount(node); ++i) {
        CCSprite* pChild = childAt(node, i);
        if (pChild && (pChild->getZOrder() < 0) == negative) index = renumber(pChild, index);
    }
    return index;
}

}  // namespace

// A null child or an unchanged z is a no-op. Any other change goes to the base reorder.
void CCSpriteBatchNode::reorderChild(CCNode* child, int zOrder) {
    if (!child || zOrder == child->getZOrder()) return;
    CCNode::reorderChild(child, zOrder);
}

void CCSpriteBatchNode::sortAllChildren() {
    // Nothing happens until a reorder marked the batch dirty, so an unchanged frame costs nothing.
    if (!m_bReorderChildDirty) return;
    CCNode::sortAllChildren();
    const unsigned int count = childCount(this);
    // The base sort has already run. With no children, descendants or atlas, there are no slots to
    // renumber.
    if (count == 0 || !m_pobDescendants || !m_pobTextureAtlas) return;
    for (unsigned int i = 0; i < count; ++i) {
        // Each subtree is sorted first, so updateAtlasIndex walks every subtree in its final
        // drawing order.
        if (CCSprite* pChild = childAt(this, i)) pChild->sortAllChildren();
    }
    // n is the next slot to hand out, starting at 0 and rising by one per sprite placed.
    unsigned int n = 0;
    for (unsigned int i = 0; i < count; ++i) {
        if (CCSprite* pChild = childAt(this, i)) updateAtlasIndex(pChild, n);
    }
}

// Gives the sprite slot n and moves its descendant entry and quad there by swapping with whatever
// held n. For example, a sprite at 5 placed at 2 swaps descendants 5 and 2, and quads 5 and 2, and
// the sprite that held 2 now sits at 5. An old or new index outside the descendants (such as an
// uninitialised one) skips the swap, but the index is still set.
void CCSpriteBatchNode::placeSprite(CCSprite* sprite, unsigned int& n) {
    const unsigned int old = sprite->getAtlasIndex();
    sprite->setAtlasIndex(n);
    sprite->setOrderOfArrival(0);
    const unsigned int total = m_pobDescendants->count();
    if (old != n && old < total && n < total) {
        m_pobDescendants->exchangeObjectAtIndex(old, n);
        // Quads are swapped only when both slots lie within the atlas's quad count.
        if (m_pobTextureAtlas && old < m_pobTextureAtlas->getTotalQuads() && n < m_pobTextureAtlas->getTotalQuads()) {
            ccV3F_C4B_T2F_Quad* quads = m_pobTextureAtlas->getQuads();
            std::swap(quads[old], quads[n]);
        }
        // After the swap, the displaced sprite sits at old, so its index is set to match. The walk
        // renumbers it again when it reaches it.
        static_cast<CCSprite*>(m_pobDescendants->data->arr[old])->setAtlasIndex(old);
    }
    ++n;
}

// Places the subtree depth first: children with z below zero, then the sprite, then the rest.
// Children are sorted, so the sprite goes just before its first child with z of zero or more. For
// children with z -2, -1 and 3, the order is child -2, child -1, the sprite, then child 3.
void CCSpriteBatchNode::updateAtlasIndex(CCSprite* sprite, unsigned int& n) {
    const unsigned int count = childCount(sprite);
    if (count == 0) {
        placeSprite(sprite, n);
        return;
    }
    bool placed = false;
    CCSprite* pFirst = childAt(sprite, 0);
    if (pFirst && pFirst->getZOrder() >= 0) {
        placeSprite(sprite, n);
        placed = true;
    }
    for (unsigned int i = 0; i < count; ++i) {
        CCSprite* pChild = childAt(sprite, i);
        if (!pChild) continue;
        if (!placed && pChild->getZOrder() >= 0) {
            placeSprite(sprite, n);
            placed = true;
        }
        updateAtlasIndex(pChild, n);
    }
    // Every sprite child had z below zero, or no child was a sprite, so the sprite goes after them
    // all.
    if (!placed) placeSprite(sprite, n);
}

// Sets atlas indexes in the same negative, self, non-negative order, without moving quads, and
// returns the next free index. With parent null it walks the batch's own children and takes no
// slot for the batch. For a parent starting at 4 with leaf children of z -1 and 2, the children
// get 4 and 6, the parent gets 5, and 7 is returned.
unsigned int CCSpriteBatchNode::rebuildIndexInOrder(CCSprite* parent, unsigned int index) {
    auto renumber = [this](CCSprite* child, unsigned int i) { return rebuildIndexInOrder(child, i); };
    CCNode* pNode = parent ? static_cast<CCNode*>(parent) : this;
    index = renumberChildren(pNode, true, index, renumber);
    if (parent) parent->setAtlasIndex(index++);
    return renumberChildren(pNode, false, index, renumber);
}

// Follows the last child down until it reaches a sprite with no children, or one whose last child
// is not a sprite, and returns that sprite's index.
unsigned int CCSpriteBatchNode::highestAtlasIndexInChild(CCSprite* sprite) {
    while (childCount(sprite) > 0 && childAt(sprite, childCount(sprite) - 1)) {
        sprite = childAt(sprite, childCount(sprite) - 1);
    }
    return sprite->getAtlasIndex();
}

unsigned int CCSpriteBatchNode::lowestAtlasIndexInChild(CCSprite* sprite) {
    while (childCount(sprite) > 0 && childAt(sprite, 0)) sprite = childAt(sprite, 0);
    return sprite->getAtlasIndex();
}

unsigned int CCSpriteBatchNode::atlasIndexForChild(CCSprite* sprite, int z) {
    // A null sprite, or no descendants array, gives slot 0.
    if (!sprite || !m_pobDescendants) return 0;
    CCNode* pParent = sprite->getParent();
    const unsigned int i =
        pParent && pParent->getChildren() ? pParent->getChildren()->indexOfObject(sprite) : 0xFFFFFFFF;
    if (i == 0xFFFFFFFF) {
        CCLog("CCSpriteBatchNode::atlasIndexForChild: sprite (tag %d) is not among its parent's children",
              sprite->getTag());
        // The sprite goes to the end of the descendants.
        return m_pobDescendants->count();
    }
    CCSprite* pPrevious = i > 0 ? childAt(pParent, i - 1) : nullptr;
    CCSprite* pParentSprite = pParent == this ? nullptr : dynamic_cast<CCSprite*>(pParent);
    // A non-sprite previous sibling, or a parent that is neither this batch nor a sprite, also
    // sends the sprite to the end.
    if ((i > 0 && !pPrevious) || (pParent != this && !pParentSprite)) {
        CCLog("CCSpriteBatchNode::atlasIndexForChild: a node beside or above sprite (tag %d) is not a sprite",
              sprite->getTag());
        return m_pobDescendants->count();
    }
    // Among the batch's own children, the first takes slot 0. Any later one goes just after its
    // previous sibling's subtree.
    if (pParent == this) return i == 0 ? 0 : highestAtlasIndexInChild(pPrevious) + 1;
    // A first child with z below zero takes the parent's slot, ahead of the parent. Otherwise it
    // goes right after the parent.
    if (i == 0) return z < 0 ? pParentSprite->getAtlasIndex() : pParentSprite->getAtlasIndex() + 1;
    // When the sign matches the previous sibling's, the sprite follows that sibling's subtree.
    // Otherwise it goes right after the parent: with the parent at 10 and a new child of z 2 after
    // a negative sibling, the result is 11.
    if ((pPrevious->getZOrder() < 0) == (z < 0)) return highestAtlasIndexInChild(pPrevious) + 1;
    return pParentSprite->getAtlasIndex() + 1;
}

}  // namespace e2d
