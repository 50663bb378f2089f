// CCParticleBatchNode: draws quad particle systems that share one texture and
// blend function with one draw call. Each child owns a contiguous range of the
// atlas (its atlas index, its total particles long), packed in z order; the
// children write their quads straight into the atlas and are not visited.
#pragma once

#include "nodes/CCNode.h"
#include "sprites/CCProtocols.h"

namespace e2d {

class CCParticleSystem;
class CCTexture2D;
class CCTextureAtlas;

class CCParticleBatchNode : public CCNode, public CCTextureProtocol {
public:
    // Capacity of create and createWithTexture without one.
    static constexpr unsigned int kDefaultCapacity = 500;

    CCParticleBatchNode();
    ~CCParticleBatchNode() override;

    // Autoreleased, or null.
    static CCParticleBatchNode* createWithTexture(CCTexture2D* texture, unsigned int capacity = kDefaultCapacity);
    // The texture from the texture cache.
    static CCParticleBatchNode* create(const char* fileImage, unsigned int capacity = kDefaultCapacity);
    bool initWithTexture(CCTexture2D* texture, unsigned int capacity);
    bool initWithFile(const char* fileImage, unsigned int capacity);

    void addChild(CCNode* child) override;
    void addChild(CCNode* child, int zOrder) override;
    // Only quad particle systems are taken; one the atlas cannot make room for is refused.
    void addChild(CCNode* child, int zOrder, int tag) override;
    // Makes room for a child being added (addChild calls it) at index of the atlas.
    void insertChild(CCParticleSystem* system, unsigned int index);
    void removeChild(CCNode* child, bool cleanup) override;
    void removeChildAtIndex(unsigned int index, bool doCleanup);
    void removeAllChildrenWithCleanup(bool doCleanup) override;
    void reorderChild(CCNode* child, int zOrder) override;
    // Collapses the quad at index so that it draws nothing.
    void disableParticle(unsigned int particleIndex);
    void draw() override;
    void visit() override;

    CCTexture2D* getTexture() override;
    void setTexture(CCTexture2D* texture) override;
    void setBlendFunc(ccBlendFunc blendFunc) override { m_tBlendFunc = blendFunc; }
    ccBlendFunc getBlendFunc() override { return m_tBlendFunc; }
    virtual CCTextureAtlas* getTextureAtlas() { return m_pTextureAtlas; }
    // Takes no reference.
    virtual void setTextureAtlas(CCTextureAtlas* atlas) { m_pTextureAtlas = atlas; }

private:
    // Inserts the child into the children by z order; its position.
    unsigned int addChildInOrder(CCParticleSystem* child, int z, int tag);
    void getCurrentIndex(unsigned int* oldIndex, unsigned int* newIndex, CCNode* child, int z);
    void updateAllAtlasIndexes();
    bool increaseAtlasCapacityTo(unsigned int quantity);

    CCTextureAtlas* m_pTextureAtlas;  // retained
    ccBlendFunc m_tBlendFunc;
};

}  // namespace e2d
