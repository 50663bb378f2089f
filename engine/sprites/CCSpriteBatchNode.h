// CCSpriteBatchNode: draws every descendant sprite of one texture with a single
// draw call from its atlas, keeping atlas indices, the descendants list and the
// drawing order in step as sprites come, go and change z order.
#pragma once

#include "nodes/CCNode.h"
#include "sprites/CCProtocols.h"

namespace e2d {

class CCSprite;
class CCTexture2D;
class CCTextureAtlas;

// Quads a batch node starts with when none are asked for.
constexpr unsigned int kDefaultSpriteBatchCapacity = 29;

class CCSpriteBatchNode : public CCNode, public CCTextureProtocol {
public:
    CCSpriteBatchNode();
    // Releases the atlas and the descendants.
    ~CCSpriteBatchNode() override;

    // Autoreleased; null when initialisation fails.
    static CCSpriteBatchNode* createWithTexture(CCTexture2D* tex, unsigned int capacity = kDefaultSpriteBatchCapacity);
    static CCSpriteBatchNode* create(const char* fileImage, unsigned int capacity = kDefaultSpriteBatchCapacity);
    // Capacity 0 becomes the default; false without a texture or atlas memory.
    bool initWithTexture(CCTexture2D* tex, unsigned int capacity);
    bool initWithFile(const char* fileImage, unsigned int capacity);
    // Over a new empty texture.
    bool init() override;

    CCTextureAtlas* getTextureAtlas() { return m_pobTextureAtlas; }
    // Retains the new atlas, releases the old one.
    void setTextureAtlas(CCTextureAtlas* textureAtlas);
    // Every descendant sprite, descendants[i] at atlas index i.
    CCArray* getDescendants() { return m_pobDescendants; }

    CCTexture2D* getTexture() override;
    void setTexture(CCTexture2D* texture) override;
    void setBlendFunc(ccBlendFunc blendFunc) override { m_blendFunc = blendFunc; }
    ccBlendFunc getBlendFunc() override { return m_blendFunc; }

    // Grows the atlas by a third; false (logged) when it cannot.
    bool increaseAtlasCapacity();
    // Slots at the end for the sprite and its children; false (logged) when full.
    bool appendChild(CCSprite* sprite);
    // Slots from index on for the sprite and its children.
    void insertChild(CCSprite* sprite, unsigned int index);
    // Frees the slots of the sprite and its children; they return to self render.
    void removeSpriteFromAtlas(CCSprite* sprite);
    void removeChildAtIndex(unsigned int index, bool doCleanup);
    // Renumbers a subtree (null: the whole batch) from index; the next free index.
    unsigned int rebuildIndexInOrder(CCSprite* parent, unsigned int index);
    unsigned int highestAtlasIndexInChild(CCSprite* sprite);
    unsigned int lowestAtlasIndexInChild(CCSprite* sprite);
    // The index a sprite with z order z takes among its siblings.
    unsigned int atlasIndexForChild(CCSprite* sprite, int z);
    void reorderBatch(bool reorder) { m_bReorderChildDirty = reorder; }
    // The sprite's quad at index without making it a child; refused (logged) when
    // the atlas cannot hold it.
    void insertQuadFromSprite(CCSprite* sprite, unsigned int index);
    // Makes the sprite a child at atlas index z over a quad already there.
    CCSpriteBatchNode* addSpriteWithoutQuad(CCSprite* child, unsigned int z, int aTag);

    // ===== node overrides =====
    using CCNode::addChild;
    // Null or non-sprite children, and any child of a node that was not
    // initialised, are refused with a log line. Such a node draws nothing.
    void addChild(CCNode* child, int zOrder, int tag) override;
    using CCNode::removeChild;
    void removeChild(CCNode* child, bool cleanup) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void reorderChild(CCNode* child, int zOrder) override;
    void sortAllChildren() override;
    void draw() override;
    void visit() override;

protected:
    // Whether the node has its atlas and descendants (it was initialised); when
    // not and call names the method, a log line.
    bool isReady(const char* call) const;
    void updateBlendFunc();
    // Gives sprite the atlas index n, swapping it with whatever holds n.
    void placeSprite(CCSprite* sprite, unsigned int& n);
    void updateAtlasIndex(CCSprite* sprite, unsigned int& n);
    // Adds amount to the atlas index of every descendant from position on.
    void shiftIndices(unsigned int position, int amount);
    // Room for one more quad (and up to index); false (logged) when none can be had.
    bool ensureRoom(unsigned int index);

    CCTextureAtlas* m_pobTextureAtlas;  // retained
    ccBlendFunc m_blendFunc;
    CCArray* m_pobDescendants;  // retained; not retaining more than the children do
};

}  // namespace e2d
