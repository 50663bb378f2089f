// CCNode: the affine transform to the parent, its inverse, world conversions, and
// the visit that applies them while drawing the tree.
#include <cmath>

#include "actions/CCGridBase.h"
#include "base/CCArray.h"
#include "base/ccMisuse.h"
#include "input/CCTouch.h"
#include "kmmath/kmGLMatrix.h"
#include "nodes/CCCamera.h"
#include "nodes/CCNode.h"

namespace e2d {

namespace {

// Degrees to radians as a single-precision factor.
constexpr float kDegToRad = 0.017453292f;

// A grid counts only when it is present and active; an inactive one is treated as absent.
bool hasActiveGrid(CCGridBase* pGrid) { return pGrid && pGrid->isActive(); }

}  // namespace

CCAffineTransform CCNode::nodeToParentTransform() {
    if (!m_bTransformDirty) return m_sTransform;

    float x = m_obPosition.x;
    float y = m_obPosition.y;
    // The anchor offset added here cancels the one subtracted below, so the position names the
    // bottom-left corner: anchor (10,20) at scale 1 and position (0,0) give tx 0.
    if (m_bIgnoreAnchorPointForPosition) {
        x += m_obAnchorPointInPoints.x;
        y += m_obAnchorPointInPoints.y;
    }
    float cx = 1, sx = 0, cy = 1, sy = 0;
    // Clockwise degrees, hence the negated angle: at 90 on both axes and scale 1, a is about 0, b
    // -1, c 1 and d about 0, sending (1,0) to (0,-1). Zero rotation keeps the identity values
    // without any trigonometry.
    if (m_fRotationX || m_fRotationY) {
        const float radiansX = -m_fRotationX * kDegToRad;
        const float radiansY = -m_fRotationY * kDegToRad;
        cx = cosf(radiansX);
        sx = sinf(radiansX);
        cy = cosf(radiansY);
        sy = sinf(radiansY);
    }
    const bool needsSkew = m_fSkewX || m_fSkewY;
    const bool hasAnchor = !m_obAnchorPointInPoints.equals(CCPointZero);
    // Without skew the anchor offset joins the translation directly: position (100,50), anchor
    // (10,20) and scale 2 give tx 100 - 20 = 80 and ty 50 - 40 = 10, so the anchor lands on the
    // position.
    if (!needsSkew && hasAnchor) {
        x += cy * -m_obAnchorPointInPoints.x * m_fScaleX + -sx * -m_obAnchorPointInPoints.y * m_fScaleY;
        y += sy * -m_obAnchorPointInPoints.x * m_fScaleX + cx * -m_obAnchorPointInPoints.y * m_fScaleY;
    }
    m_sTransform = CCAffineTransformMake(cy * m_fScaleX, sy * m_fScaleX, -sx * m_fScaleY, cx * m_fScaleY, x, y);
    // With skew that shortcut does not hold: the skew joins the rotation and scale, then the
    // anchor offset is applied as a node-space translation.
    if (needsSkew) {
        const CCAffineTransform skew =
            CCAffineTransformMake(1.0f, tanf(m_fSkewY * kDegToRad), tanf(m_fSkewX * kDegToRad), 1.0f, 0.0f, 0.0f);
        m_sTransform = CCAffineTransformConcat(skew, m_sTransform);
        if (hasAnchor) {
            m_sTransform =
                CCAffineTransformTranslate(m_sTransform, -m_obAnchorPointInPoints.x, -m_obAnchorPointInPoints.y);
        }
    }
    m_bTransformDirty = false;
    return m_sTransform;
}

// The inverse has its own flag, cleared only here, so it is inverted once per placement change.
CCAffineTransform CCNode::parentToNodeTransform() {
    if (m_bInverseDirty) {
        m_sInverse = CCAffineTransformInvert(nodeToParentTransform());
        m_bInverseDirty = false;
    }
    return m_sInverse;
}

// Multiplies in each ancestor's cached transform up to the root; the product is not cached, so
// every call walks the chain.
CCAffineTransform CCNode::nodeToWorldTransform() {
    CCAffineTransform t = nodeToParentTransform();
    for (CCNode* p = m_pParent; p; p = p->getParent()) t = CCAffineTransformConcat(t, p->nodeToParentTransform());
    return t;
}

CCAffineTransform CCNode::worldToNodeTransform() { return CCAffineTransformInvert(nodeToWorldTransform()); }

// The content rectangle from the origin, sent through the node-to-parent transform, so the result
// reflects scale, rotation and skew.
CCRect CCNode::boundingBox() {
    CCRect rect(0, 0, m_obContentSize.width, m_obContentSize.height);
    return CCRectApplyAffineTransform(rect, nodeToParentTransform());
}

CCPoint CCNode::convertToNodeSpace(const CCPoint& worldPoint) {
    return CCPointApplyAffineTransform(worldPoint, worldToNodeTransform());
}

CCPoint CCNode::convertToWorldSpace(const CCPoint& nodePoint) {
    return CCPointApplyAffineTransform(nodePoint, nodeToWorldTransform());
}

// Measured from the anchor: a node-space point (10,20) with anchor in points (10,20) comes out as
// (0,0).
CCPoint CCNode::convertToNodeSpaceAR(const CCPoint& worldPoint) {
    return convertToNodeSpace(worldPoint) - m_obAnchorPointInPoints;
}

CCPoint CCNode::convertToWorldSpaceAR(const CCPoint& nodePoint) {
    return convertToWorldSpace(nodePoint + m_obAnchorPointInPoints);
}

CCPoint CCNode::convertTouchToNodeSpace(CCTouch* touch) {
    // A touch that the misuse check reports yields the zero point.
    if (ccMisuseNull("CCNode::convertTouchToNodeSpace", touch)) return CCPointZero;
    return convertToNodeSpace(touch->getLocation());
}

CCPoint CCNode::convertTouchToNodeSpaceAR(CCTouch* touch) {
    if (ccMisuseNull("CCNode::convertTouchToNodeSpaceAR", touch)) return CCPointZero;
    return convertToNodeSpaceAR(touch->getLocation());
}

void CCNode::updateTransform() {
    CCObject* pObj = nullptr;
    CCARRAY_FOREACH(m_pChildren, pObj) static_cast<CCNode*>(pObj)->updateTransform();
}

void CCNode::transform() {
    const CCAffineTransform t = nodeToParentTransform();
    kmGLMultAffine(t.a, t.b, t.c, t.d, t.tx, t.ty, m_fVertexZ);
    applyCamera();
}

// Moves the look-at to the anchor and back; an anchor at the origin skips both translations.
void CCNode::applyCamera() {
    if (!m_pCamera || hasActiveGrid(m_pGrid)) return;
    const CCPoint& anchor = m_obAnchorPointInPoints;
    const bool translate = anchor.x != 0.0f || anchor.y != 0.0f;
    if (translate) kmGLTranslatef(anchor.x, anchor.y, 0);
    m_pCamera->locate();
    if (translate) kmGLTranslatef(-anchor.x, -anchor.y, 0);
}

// Recurses first so that the ancestors are multiplied in root first.
void CCNode::transformAncestors() {
    if (!m_pParent) return;
    m_pParent->transformAncestors();
    m_pParent->transform();
}

void CCNode::prefetchNext(unsigned int i) const {
    // Nodes lie apart in the heap: start loading the next sibling's hot fields
    // while this one is visited.
    if (i + 1 < m_pChildren->data->num) {
        const char* pNext = reinterpret_cast<const char*>(m_pChildren->data->arr[i + 1]);
        __builtin_prefetch(pNext);
        __builtin_prefetch(pNext + 64);
    }
}

void CCNode::visit() {
    // Returns before the push, so an invisible node skips its whole subtree and leaves the matrix
    // stack balanced.
    if (!m_bVisible) return;
    // Held for the whole visit: a child's draw may drop the parent's grid.
    CCGridBase* pGrid = hasActiveGrid(m_pGrid) ? m_pGrid : nullptr;
    if (pGrid) {
        pGrid->retain();
        kmGLPushMatrix();
        pGrid->beforeDraw();
        transform();
    } else {
        // The push and this node's transform in one step.
        const CCAffineTransform t = nodeToParentTransform();
        kmGLPushMultAffine(t.a, t.b, t.c, t.d, t.tx, t.ty, m_fVertexZ);
        applyCamera();
    }

    // Sorting first lets the split rely on z order: with z -2, -1, 0, 3 the first loop visits two
    // children and stops at i 2, this node draws, and the second loop visits z 0 and 3.
    if (m_pChildren && m_pChildren->count() > 0) {
        sortAllChildren();
        unsigned int i = 0;
        // The count is re-read on every pass: a visit may add or remove children.
        for (; i < m_pChildren->data->num; ++i) {
            CCNode* pChild = static_cast<CCNode*>(m_pChildren->data->arr[i]);
            if (!pChild || pChild->m_nZOrder >= 0) break;
            prefetchNext(i);
            pChild->visit();
        }
        draw();
        for (; i < m_pChildren->data->num; ++i) {
            CCNode* pChild = static_cast<CCNode*>(m_pChildren->data->arr[i]);
            prefetchNext(i);
            if (pChild) pChild->visit();
        }
    } else {
        draw();
    }
    m_uOrderOfArrival = 0;

    if (pGrid) {
        // afterDraw runs only if the grid is still active after the children drew; the release
        // balances the retain either way.
        if (pGrid->isActive()) pGrid->afterDraw(this);
        pGrid->release();
    }
    // One pop matches whichever push either branch made.
    kmGLPopMatrix();
}

}  // namespace e2d
