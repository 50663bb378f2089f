// CCParticleBatchNode: the children's atlas ranges (insertion, removal,
// reordering), the shared texture and blending, and the one draw call.
#include "particles/CCParticleBatchNode.h"

#include "actions/CCGridBase.h"
#include "base/CCArray.h"
#include "gl/CCGLProgram.h"
#include "gl/CCShaderCache.h"
#include "gl/ccGLStateCache.h"
#include "kmmath/kmGLMatrix.h"
#include "particles/CCParticleSystem.h"
#include "platform/CCCommon.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureAtlas.h"
#include "textures/CCTextureCache.h"

namespace e2d {

namespace {

CCParticleSystem* systemAt(CCArray* children, unsigned int index) {
    return static_cast<CCParticleSystem*>(children->objectAtIndex(index));
}

}  // namespace

// {=== Construction

CCParticleBatchNode::CCParticleBatchNode() : m_pTextureAtlas(nullptr), m_tBlendFunc(kCCBlendFuncPremultiplied) {}

// Walks the children and then releases the atlas that initWithTexture created with new, which
// holds the atlas's only reference.
CCParticleBatchNode::~CCParticleBatchNode() {
    // Children kept alive elsewhere must not point at this node any more; the
    // others go with it.
    CCObject* pObject = nullptr;
    CCARRAY_FOREACH(m_pChildren, pObject) {
        // A count above 1 means that something besides this node's children array holds the
        // system.
        if (pObject->retainCount() > 1) static_cast<CCParticleSystem*>(pObject)->setBatchNode(nullptr);
    }
    CC_SAFE_RELEASE(m_pTextureAtlas);
}

// When init fails, the object is deleted directly because it was never autoreleased; create
// follows the same pattern but loads its texture through the texture cache.
CCParticleBatchNode* CCParticleBatchNode::createWithTexture(CCTexture2D* texture, unsigned int capacity) {
    CCParticleBatchNode* pRet = new CCParticleBatchNode();
    if (pRet->initWithTexture(texture, capacity)) {
        pRet->autorelease();
        return pRet;
    }
    delete pRet;
    return nullptr;
}

CCParticleBatchNode* CCParticleBatchNode::create(const char* fileImage, unsigned int capacity) {
    CCParticleBatchNode* pRet = new CCParticleBatchNode();
    if (pRet->initWithFile(fileImage, capacity)) {
        pRet->autorelease();
        return pRet;
    }
    delete pRet;
    return nullptr;
}

// The new atlas replaces the old one only after its own init succeeds, so a failed re-init leaves
// the previous atlas and its quads in place.
bool CCParticleBatchNode::initWithTexture(CCTexture2D* texture, unsigned int capacity) {
    CCTextureAtlas* pAtlas = new CCTextureAtlas();
    if (!pAtlas->initWithTexture(texture, capacity)) {
        pAtlas->release();
        return false;
    }
    CC_SAFE_RELEASE(m_pTextureAtlas);
    m_pTextureAtlas = pAtlas;
    // The children array is made only once and is presized to the capacity clamped to [4, 64]: 500
    // gives 64, 30 gives 30 and 2 gives 4. The atlas still gets the full capacity.
    if (m_pChildren == nullptr) m_pChildren = newChildrenArray(capacity < 4 ? 4 : (capacity < 64 ? capacity : 64));
    m_tBlendFunc = kCCBlendFuncPremultiplied;
    setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor));
    return true;
}

bool CCParticleBatchNode::initWithFile(const char* fileImage, unsigned int capacity) {
    CCTexture2D* pTexture = CCTextureCache::sharedTextureCache()->addImage(fileImage);
    // A null texture from the cache short-circuits, so initWithTexture never runs and the atlas is
    // left alone.
    return pTexture != nullptr && initWithTexture(pTexture, capacity);
}

// {=== Children and their ranges

void CCParticleBatchNode::addChild(CCNode* child) {
    // The z order and tag come from the child's own values.
    if (child) addChild(child, child->getZOrder(), child->getTag());
}

void CCParticleBatchNode::addChild(CCNode* child, int zOrder) {
    if (child) addChild(child, zOrder, child->getTag());
}

// The checks run in order (a particle system, no parent yet, atlas room), and only then is the
// child inserted and given its range. A refused child is logged and left untouched.
void CCParticleBatchNode::addChild(CCNode* child, int zOrder, int tag) {
    if (child == nullptr) return;
    CCParticleSystem* pSystem = dynamic_cast<CCParticleSystem*>(child);
    if (pSystem == nullptr) {
        CCLog("CCParticleBatchNode::addChild: only particle systems can be added");
        return;
    }
    if (child->getParent() != nullptr) {
        CCLog("CCParticleBatchNode::addChild: the system already has a parent");
        return;
    }
    // Room is reserved for the system's whole total, not its live count. For example, 300 quads in
    // use plus a 250-particle system in a 500-quad atlas needs 550, so the atlas is resized to
    // 550.
    const unsigned int uNeeded = m_pTextureAtlas->getTotalQuads() + pSystem->getTotalParticles();
    if (uNeeded > m_pTextureAtlas->getCapacity() && !increaseAtlasCapacityTo(uNeeded)) {
        CCLog("CCParticleBatchNode::addChild: no room for %u more quads; the system is not added",
              pSystem->getTotalParticles());
        return;
    }
    // The first child sets the batch blend function, and later children's blends are not
    // consulted.
    if (getChildrenCount() == 0) setBlendFunc(pSystem->getBlendFunc());
    const unsigned int pos = addChildInOrder(pSystem, zOrder, tag);
    // If the base addChild did not make this node the parent, no atlas range is made.
    if (pSystem->getParent() != this) return;
    unsigned int uAtlasIndex = 0;
    // The new range starts right after the previous child's range. With a previous child at 0
    // holding 250 particles, the new one starts at 250, and at position 0 it starts at 0.
    if (pos != 0) {
        CCParticleSystem* pPrevious = systemAt(m_pChildren, pos - 1);
        uAtlasIndex = pPrevious->getAtlasIndex() + pPrevious->getTotalParticles();
    }
    insertChild(pSystem, uAtlasIndex);
    // This call must follow insertChild, which refuses a system that already has a batch node.
    // setBatchNode then numbers the system's particle records 0 to n-1 within its range.
    pSystem->setBatchNode(this);
}

// The scan counts the children whose z is at most z, so the new child lands after equal z values.
// With zs [0, 1, 1, 3] and z = 1, pos is 3.
unsigned int CCParticleBatchNode::addChildInOrder(CCParticleSystem* child, int z, int tag) {
    // The node's own addChild appends (and sends onEnter when running); the child
    // then moves to its place by z order, after those of equal z.
    unsigned int pos = 0;
    const unsigned int n = getChildrenCount();
    while (pos < n && systemAt(m_pChildren, pos)->getZOrder() <= z) ++pos;
    CCNode::addChild(child, z, tag);
    // If the base addChild refused the child, the array did not grow, and pos is returned without
    // moving anything. The caller then sees that the parent is not this node.
    if (m_pChildren->count() != n + 1) return pos;
    m_pChildren->removeObjectAtIndex(n, false);
    m_pChildren->insertObject(child, pos);
    child->release();  // the insert took a second reference
    // The array is already in z order by hand placement, so the reorder flag is cleared.
    m_bReorderChildDirty = false;
    return pos;
}

// A range is opened only for a child that is parented here, has no batch node yet and whose index
// does not pass the quads in use.
void CCParticleBatchNode::insertChild(CCParticleSystem* system, unsigned int index) {
    if (system == nullptr) return;
    const unsigned int uInUse = m_pTextureAtlas->getTotalQuads();
    if (system->getParent() != this || system->getBatchNode() != nullptr || index > uInUse) {
        CCLog("CCParticleBatchNode::insertChild: a range is made only for a new child, within the quads in use");
        return;
    }
    const unsigned int uTotal = system->getTotalParticles();
    system->setAtlasIndex(index);
    if (uInUse + uTotal > m_pTextureAtlas->getCapacity()) {
        if (!increaseAtlasCapacityTo(uInUse + uTotal)) return;
        // After growing, the last uTotal slots of the new capacity are cleared. For example, with
        // 300 in use and uTotal 250, the atlas grows to 550 and slots 300 to 549 are filled with
        // empty quads.
        m_pTextureAtlas->fillWithEmptyQuadsFromIndex(m_pTextureAtlas->getCapacity() - uTotal, uTotal);
    }
    // Existing quads from index onward move up by uTotal to free [index, index + uTotal) when the
    // child is not appended at the end.
    if (index + uTotal != uInUse && index < uInUse) m_pTextureAtlas->moveQuadsFromIndex(index, index + uTotal);
    m_pTextureAtlas->increaseTotalQuadsWith(uTotal);
    // Every child's start is recomputed from the z-ordered children, not only this one.
    updateAllAtlasIndexes();
}

bool CCParticleBatchNode::increaseAtlasCapacityTo(unsigned int quantity) {
    // A size above the atlas maximum or a failed resize both count as no room.
    if (quantity <= CCTextureAtlas::kMaxCapacity && m_pTextureAtlas->resizeCapacity(quantity)) return true;
    CCLog("engine: WARNING: Not enough memory to resize the atlas");
    return false;
}

// The running sum is taken in children order. Totals of 250, 100 and 50 give starts of 0, 250 and
// 350, so the ranges are packed without gaps.
void CCParticleBatchNode::updateAllAtlasIndexes() {
    unsigned int uIndex = 0;
    CCObject* pObject = nullptr;
    CCARRAY_FOREACH(m_pChildren, pObject) {
        CCParticleSystem* pSystem = static_cast<CCParticleSystem*>(pObject);
        pSystem->setAtlasIndex(uIndex);
        uIndex += pSystem->getTotalParticles();
    }
}

void CCParticleBatchNode::removeChild(CCNode* child, bool cleanup) {
    if (child == nullptr) return;
    if (child->getParent() != this || m_pChildren == nullptr || !m_pChildren->containsObject(child)) {
        CCLog("CCParticleBatchNode::removeChild: the node is not a child of this batch node");
        return;
    }
    CCParticleSystem* pSystem = static_cast<CCParticleSystem*>(child);
    // The extra reference keeps the system alive through the base removal, which may drop the last
    // reference, until its quads are gone and its batch node is cleared.
    pSystem->retain();
    CCNode::removeChild(pSystem, cleanup);
    const unsigned int uTotal = pSystem->getTotalParticles();
    // The atlas index is still the one from the last renumbering, because updateAllAtlasIndexes
    // runs only afterward.
    m_pTextureAtlas->removeQuadsAtIndex(pSystem->getAtlasIndex(), uTotal);
    // Removing the range lowers the quads in use by uTotal, and the same number of freed slots
    // past the new end are refilled with empty quads.
    m_pTextureAtlas->fillWithEmptyQuadsFromIndex(m_pTextureAtlas->getTotalQuads(), uTotal);
    pSystem->setBatchNode(nullptr);
    updateAllAtlasIndexes();
    pSystem->release();
}

void CCParticleBatchNode::removeChildAtIndex(unsigned int index, bool doCleanup) {
    // An index is valid only below the children count.
    if (m_pChildren == nullptr || index >= m_pChildren->count()) {
        CCLog("CCParticleBatchNode::removeChildAtIndex: no child at %u", index);
        return;
    }
    removeChild(systemAt(m_pChildren, index), doCleanup);
}

void CCParticleBatchNode::removeAllChildrenWithCleanup(bool doCleanup) {
    CCObject* pObject = nullptr;
    // The batch node must be cleared before the base removal empties the children array, which
    // this loop walks.
    CCARRAY_FOREACH(m_pChildren, pObject) { static_cast<CCParticleSystem*>(pObject)->setBatchNode(nullptr); }
    CCNode::removeAllChildrenWithCleanup(doCleanup);
    m_pTextureAtlas->removeAllQuads();
}

// newIndex is the first child with a z above z, so the moved child goes after equal z values. It
// is reduced by one when the child sits before that spot, because removing the child shifts the
// others down. With zs [child 0, 2, 5] and z = 3, i = 2 is found and oldIndex is 0, so newIndex
// becomes 1.
void CCParticleBatchNode::getCurrentIndex(unsigned int* oldIndex, unsigned int* newIndex, CCNode* child, int z) {
    bool bFoundCurrent = false, bFoundNew = false;
    const unsigned int n = m_pChildren->count();
    *oldIndex = *newIndex = 0;
    for (unsigned int i = 0; i < n; ++i) {
        CCNode* pNode = static_cast<CCNode*>(m_pChildren->objectAtIndex(i));
        if (!bFoundNew && pNode->getZOrder() > z) {
            *newIndex = i;
            bFoundNew = true;
            if (bFoundCurrent) break;
        }
        if (pNode == child) {
            *oldIndex = i;
            bFoundCurrent = true;
            if (bFoundNew) break;
        }
    }
    if (!bFoundNew) *newIndex = n;
    if (bFoundCurrent && *oldIndex < *newIndex) *newIndex -= 1;
}

void CCParticleBatchNode::reorderChild(CCNode* child, int zOrder) {
    if (child == nullptr) return;
    if (child->getParent() != this || !m_pChildren->containsObject(child)) {
        CCLog("CCParticleBatchNode::reorderChild: the node is not a child of this batch node");
        return;
    }
    if (zOrder == child->getZOrder()) return;
    CCParticleSystem* pSystem = static_cast<CCParticleSystem*>(child);
    if (m_pChildren->count() > 1) {
        unsigned int uOld = 0, uNew = 0;
        getCurrentIndex(&uOld, &uNew, child, zOrder);
        if (uOld != uNew) {
            pSystem->retain();
            m_pChildren->removeObjectAtIndex(uOld);
            m_pChildren->insertObject(pSystem, uNew);
            pSystem->release();
            // The old start is read before renumbering. After renumbering, the child's block of
            // quads moves from that old start to its new one.
            const unsigned int uOldAtlas = pSystem->getAtlasIndex();
            updateAllAtlasIndexes();
            m_pTextureAtlas->moveQuadsFromIndex(uOldAtlas, pSystem->getTotalParticles(), pSystem->getAtlasIndex());
            // A zero-time step rewrites the child's quads.
            pSystem->updateWithNoTime();
        }
    }
    // The z order is stored even when the child is the only one or its position does not change.
    pSystem->storeZOrder(zOrder);
}

void CCParticleBatchNode::disableParticle(unsigned int particleIndex) {
    // The bound is the atlas capacity, not the quads in use.
    if (particleIndex >= m_pTextureAtlas->getCapacity()) return;
    ccV3F_C4B_T2F_Quad* pQuad = m_pTextureAtlas->getQuads() + particleIndex;
    // Zeroing the x and y of all four corners gives a quad of no area. Its colours, z and texture
    // coordinates are left as they are.
    pQuad->br.vertices.x = pQuad->br.vertices.y = 0;
    pQuad->tr.vertices.x = pQuad->tr.vertices.y = 0;
    pQuad->tl.vertices.x = pQuad->tl.vertices.y = 0;
    pQuad->bl.vertices.x = pQuad->bl.vertices.y = 0;
}

// {=== Texture and drawing

CCTexture2D* CCParticleBatchNode::getTexture() { return m_pTextureAtlas ? m_pTextureAtlas->getTexture() : nullptr; }

void CCParticleBatchNode::setTexture(CCTexture2D* texture) {
    if (m_pTextureAtlas == nullptr) return;
    m_pTextureAtlas->setTexture(texture);
    // The blend changes to straight only for a texture without premultiplied alpha while the blend
    // is still the premultiplied one. A custom blend is left alone.
    if (texture && !texture->hasPremultipliedAlpha() && m_tBlendFunc.src == kCCBlendFuncPremultiplied.src &&
        m_tBlendFunc.dst == kCCBlendFuncPremultiplied.dst) {
        m_tBlendFunc = kCCBlendFuncStraight;
    }
}

void CCParticleBatchNode::draw() {
    // Every child's quads are drawn together in one call, and an empty atlas draws nothing.
    if (m_pTextureAtlas == nullptr || m_pTextureAtlas->getTotalQuads() == 0) return;
    ccGLEnable(static_cast<ccGLServerState>(m_eGLServerState));
    m_pShaderProgram->use();
    m_pShaderProgram->setUniformsForBuiltins();
    ccGLBlendFunc(m_tBlendFunc.src, m_tBlendFunc.dst);
    m_pTextureAtlas->drawQuads();
}

void CCParticleBatchNode::visit() {
    // Only this node's draw runs here. With an active grid, the ancestors' transforms are applied
    // inside the grid's capture.
    if (!m_bVisible) return;
    kmGLPushMatrix();
    CCGridBase* pGrid = (m_pGrid && m_pGrid->isActive()) ? m_pGrid : nullptr;
    if (pGrid) {
        pGrid->beforeDraw();
        transformAncestors();
    }
    transform();
    draw();
    if (pGrid) pGrid->afterDraw(this);
    kmGLPopMatrix();
}

}  // namespace e2d
