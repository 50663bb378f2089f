// CCSprite as a node: transform setters that mark a batched sprite dirty, the
// quad in the batch node's space, children kept in step with the batch's atlas,
// and the self-rendered draw.
#include <cstddef>
#include <vector>

#include "base/CCArray.h"
#include "gl/CCGLProgram.h"
#include "gl/ccGLStateCache.h"
#include "platform/CCCommon.h"
#include "sprites/CCSprite.h"
#include "sprites/CCSpriteBatchNode.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureAtlas.h"

namespace e2d {

// ===== batch mode =====

void CCSprite::setBatchNode(CCSpriteBatchNode* pobSpriteBatchNode) {
    // Joining a batch resets the sprite's transform in batch space and makes it share the batch's
    // atlas. Leaving a batch clears the atlas, the slot and the dirty flags, and switches the
    // sprite back to its own vertices.
    m_pobBatchNode = pobSpriteBatchNode;
    if (pobSpriteBatchNode) {
        m_transformToBatch = CCAffineTransformMakeIdentity();
        m_pobTextureAtlas = pobSpriteBatchNode->getTextureAtlas();
        return;
    }
    m_pobTextureAtlas = nullptr;
    m_uAtlasIndex = kCCSpriteIndexNotInitialized;
    m_bRecursiveDirty = false;
    setDirty(false);
    setSelfRenderVertices();
}

void CCSprite::markBatchedTransformChanged() {
    // Sets this sprite's flags. Sprite children are marked as well, through setDirtyRecursively,
    // only when the sprite has children.
    m_bRecursiveDirty = true;
    setDirty(true);
    if (m_bHasChildren) setDirtyRecursively(true);
}

void CCSprite::setDirtyRecursively(bool bValue) {
    m_bRecursiveDirty = bValue;
    setDirty(bValue);
    if (!m_bHasChildren) return;
    CCObject* pObject = nullptr;
    // Non-sprite children are skipped.
    CCARRAY_FOREACH(m_pChildren, pObject) {
        if (CCSprite* pChild = dynamic_cast<CCSprite*>(pObject)) pChild->setDirtyRecursively(true);
    }
}

void CCSprite::setReorderChildDirtyRecursively() {
    // An already dirty sprite stops the climb, so ancestors that are already marked are not walked
    // again.
    if (m_bReorderChildDirty) return;
    m_bReorderChildDirty = true;
    // The climb stops at the batch node, or at the first ancestor that is not a sprite.
    for (CCNode* pNode = m_pParent; pNode && pNode != m_pobBatchNode; pNode = pNode->getParent()) {
        CCSprite* pSprite = dynamic_cast<CCSprite*>(pNode);
        if (!pSprite) break;
        pSprite->setReorderChildDirtyRecursively();
    }
}

void CCSprite::updateTransform() {
    // The quad is rebuilt only when dirty, but the base update runs either way.
    if (isDirty()) {
        CCSprite* pParentSprite = nullptr;
        if (m_pParent && m_pParent != m_pobBatchNode) pParentSprite = dynamic_cast<CCSprite*>(m_pParent);
        // A hidden sprite, or one under a hidden parent sprite, gets all corners at the origin and
        // becomes hidden itself, so its own children follow.
        if (!m_bVisible || (pParentSprite && pParentSprite->m_bShouldBeHidden)) {
            m_sQuad.br.vertices = m_sQuad.tl.vertices = m_sQuad.tr.vertices = m_sQuad.bl.vertices = vertex3(0, 0, 0);
            m_bShouldBeHidden = true;
        } else {
            m_bShouldBeHidden = false;
            if (!pParentSprite) {
                // A direct child of the batch is already in batch space.
                m_transformToBatch = nodeToParentTransform();
            } else {
                // This reads the parent's stored transform, so it is current only if the parent
                // was updated earlier in the same pass.
                m_transformToBatch =
                    CCAffineTransformConcat(nodeToParentTransform(), pParentSprite->m_transformToBatch);
            }
            const CCAffineTransform& t = m_transformToBatch;
            // For an offset of (2, 3), a 10×20 rect and a pure translation of (100, 50), the
            // corners run from bl (102, 53) to tr (112, 73).
            const float x1 = m_obOffsetPosition.x;
            const float y1 = m_obOffsetPosition.y;
            const float x2 = x1 + m_obRect.size.width;
            const float y2 = y1 + m_obRect.size.height;
            auto corner = [&](float x, float y) {
                return vertex3(t.a * x + t.c * y + t.tx, t.b * x + t.d * y + t.ty, m_fVertexZ);
            };
            m_sQuad.bl.vertices = corner(x1, y1);
            m_sQuad.br.vertices = corner(x2, y1);
            m_sQuad.tl.vertices = corner(x1, y2);
            m_sQuad.tr.vertices = corner(x2, y2);
        }
        // The quad goes into the sprite's own slot, so the atlas index must be valid by now.
        if (m_pobTextureAtlas) m_pobTextureAtlas->updateQuad(&m_sQuad, m_uAtlasIndex);
        m_bRecursiveDirty = false;
        setDirty(false);
    }
    CCNode::updateTransform();
}

// ===== transform setters =====

void CCSprite::setPosition(const CCPoint& pos) {
    // Each setter lets the base node change the value first, then marks the sprite's transform as
    // changed.
    CCNode::setPosition(pos);
    markTransformChanged();
}

void CCSprite::setRotation(float fRotation) {
    CCNode::setRotation(fRotation);
    markTransformChanged();
}

void CCSprite::setRotationX(float fRotationX) {
    CCNode::setRotationX(fRotationX);
    markTransformChanged();
}

void CCSprite::setRotationY(float fRotationY) {
    CCNode::setRotationY(fRotationY);
    markTransformChanged();
}

void CCSprite::setSkewX(float sx) {
    CCNode::setSkewX(sx);
    markTransformChanged();
}

void CCSprite::setSkewY(float sy) {
    CCNode::setSkewY(sy);
    markTransformChanged();
}

void CCSprite::setScaleX(float fScaleX) {
    CCNode::setScaleX(fScaleX);
    markTransformChanged();
}

void CCSprite::setScaleY(float fScaleY) {
    CCNode::setScaleY(fScaleY);
    markTransformChanged();
}

void CCSprite::setScale(float fScale) {
    CCNode::setScale(fScale);
    markTransformChanged();
}

void CCSprite::setScale(float fScaleX, float fScaleY) {
    CCNode::setScale(fScaleX, fScaleY);
    markTransformChanged();
}

void CCSprite::setVertexZ(float fVertexZ) {
    CCNode::setVertexZ(fVertexZ);
    markTransformChanged();
}

void CCSprite::setAnchorPoint(const CCPoint& anchor) {
    CCNode::setAnchorPoint(anchor);
    markTransformChanged();
}

void CCSprite::setVisible(bool bVisible) {
    CCNode::setVisible(bVisible);
    markTransformChanged();
}

// Both move the sprite relative to its parent: a batched sprite's quad and its
// children's follow at the next update.
void CCSprite::ignoreAnchorPointForPosition(bool value) {
    // An unchanged value returns early without marking anything.
    if (value == isIgnoreAnchorPointForPosition()) return;
    CCNode::ignoreAnchorPointForPosition(value);
    markTransformChanged();
}

// ===== children =====

void CCSprite::addChild(CCNode* pChild, int zOrder, int tag) {
    if (!pChild) {
        CCLog("CCSprite::addChild: null child; not added");
        return;
    }
    // In a batch, the child must be a parentless sprite, and the batch must accept it into its
    // atlas before the node adds it. Any failure leaves it unadded.
    if (m_pobBatchNode) {
        CCSprite* pChildSprite = dynamic_cast<CCSprite*>(pChild);
        if (!pChildSprite) {
            CCLog("CCSprite::addChild: a batched sprite takes only sprites as children (tag %d); not added", tag);
            return;
        }
        if (pChild->getParent()) {
            CCLog("CCSprite::addChild: child (tag %d) already has a parent; not added", pChild->getTag());
            return;
        }
        if (!m_pobBatchNode->appendChild(pChildSprite)) return;
        if (!m_bReorderChildDirty) setReorderChildDirtyRecursively();
    }
    // Outside a batch, any node is accepted.
    CCNode::addChild(pChild, zOrder, tag);
    // This flag gates the recursive dirty marking above.
    m_bHasChildren = true;
}

void CCSprite::reorderChild(CCNode* pChild, int zOrder) {
    if (!pChild || zOrder == pChild->getZOrder()) return;
    // Only the first reorder per pass marks the chain and tells the batch to reorder.
    if (m_pobBatchNode && !m_bReorderChildDirty) {
        setReorderChildDirtyRecursively();
        m_pobBatchNode->reorderBatch(true);
    }
    CCNode::reorderChild(pChild, zOrder);
}

void CCSprite::leaveBatch(CCNode* pChild) {
    // Requires a batch. Callers check this first, and non-sprite children are ignored.
    if (CCSprite* pSprite = dynamic_cast<CCSprite*>(pChild)) m_pobBatchNode->removeSpriteFromAtlas(pSprite);
}

void CCSprite::removeChild(CCNode* pChild, bool bCleanup) {
    // Only a child of this sprite gives up its slot.
    if (m_pobBatchNode && pChild && pChild->getParent() == this) leaveBatch(pChild);
    CCNode::removeChild(pChild, bCleanup);
}

void CCSprite::removeAllChildrenWithCleanup(bool bCleanup) {
    // The batch is kept aside because the children go before the check after the base removal.
    CCSpriteBatchNode* pBatch = m_pobBatchNode;
    if (pBatch) {
        CCObject* pObject = nullptr;
        // Every child's slot is removed before the node drops the children.
        CCARRAY_FOREACH(m_pChildren, pObject) { leaveBatch(static_cast<CCNode*>(pObject)); }
    }
    CCNode::removeAllChildrenWithCleanup(bCleanup);
    m_bHasChildren = false;
    if (!pBatch) return;
    // The node also dropped the sprites an exit handler added meanwhile; they took
    // slots, which go with them (their children's follow).
    std::vector<CCSprite*> dropped;
    CCObject* pObject = nullptr;
    CCARRAY_FOREACH(pBatch->getDescendants(), pObject) {
        CCSprite* pSprite = static_cast<CCSprite*>(pObject);
        if (!pSprite->getParent()) {
            pSprite->retain();  // the batch may hold the last reference
            dropped.push_back(pSprite);
        }
    }
    // Removal happens after the walk because removing from the atlas changes the descendants being
    // iterated.
    for (CCSprite* pSprite : dropped) {
        pBatch->removeSpriteFromAtlas(pSprite);
        // This balances the retain taken above, possibly freeing the sprite.
        pSprite->release();
    }
}

void CCSprite::sortAllChildren() {
    if (!m_bReorderChildDirty) return;
    CCNode::sortAllChildren();
    // In a batch, every child also sorts its own children, which the batch's renumbering relies
    // on.
    if (!m_pobBatchNode) return;
    CCObject* pObject = nullptr;
    CCARRAY_FOREACH(m_pChildren, pObject) { static_cast<CCNode*>(pObject)->sortAllChildren(); }
}

// ===== self render =====

void CCSprite::draw() {
    // Made with new and not initialised: no program to draw with.
    if (!m_pShaderProgram) return;
    // GL state is set through the state cache before the quad is bound.
    ccGLEnable(static_cast<ccGLServerState>(m_eGLServerState));
    m_pShaderProgram->use();
    m_pShaderProgram->setUniformsForBuiltins();
    ccGLBlendFunc(m_sBlendFunc.src, m_sBlendFunc.dst);
    ccGLBindTexture2D(m_pobTexture ? m_pobTexture->getName() : 0);
    ccGLEnableVertexAttribs(kCCVertexAttribFlag_PosColorTex);

    const GLsizei stride = sizeof(ccV3F_C4B_T2F);
    // All three attributes read the same interleaved quad, starting at tl, with one vertex struct
    // as the stride. The four vertices must therefore lie contiguously, in strip order.
    const char* base = reinterpret_cast<const char*>(&m_sQuad.tl);
    glVertexAttribPointer(kCCVertexAttrib_Position, 3, GL_FLOAT, GL_FALSE, stride,
                          base + offsetof(ccV3F_C4B_T2F, vertices));
    glVertexAttribPointer(kCCVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, stride,
                          base + offsetof(ccV3F_C4B_T2F, texCoords));
    // Colour bytes are normalised, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(kCCVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          base + offsetof(ccV3F_C4B_T2F, colors));
    // Four vertices as a strip draw the quad's two triangles.
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    CC_INCREMENT_GL_DRAWS(1);
}

}  // namespace e2d
