// The parallax node: records per child, and the repositioning on visit.
#include "misc/CCParallaxNode.h"

namespace e2d {

CCPointObject* CCPointObject::pointWithCCPoint(const CCPoint& ratio, const CCPoint& offset) {
    // Each record pairs a ratio and an offset with the child set on it later.
    CCPointObject* record = new CCPointObject();
    record->m_tRatio = ratio;
    record->m_tOffset = offset;
    record->autorelease();
    return record;
}

// The array starts with room for 5 records. The odd last position makes the first visit reposition
// the children, unless the node sits exactly there.
CCParallaxNode::CCParallaxNode() : m_pParallaxArray(ccArrayNew(5)), m_tLastPosition(-100, -100) {}

CCParallaxNode::~CCParallaxNode() {
    if (m_pParallaxArray) ccArrayFree(m_pParallaxArray);
}

CCParallaxNode* CCParallaxNode::create() {
    CCParallaxNode* node = new CCParallaxNode();
    node->autorelease();
    return node;
}

void CCParallaxNode::addChild(CCNode* child, unsigned int zOrder, const CCPoint& ratio, const CCPoint& offset) {
    if (!child) return;
    // A child the node refuses (one with a parent, its own included, or the node
    // itself or an ancestor) gets no record and keeps its place: the record does
    // not hold its child, and would outlive it.
    if (child->getParent() || wouldLoop(child)) {
        CCNode::addChild(child, static_cast<int>(zOrder), child->getTag());  // logs the refusal
        return;
    }
    CCPointObject* record = CCPointObject::pointWithCCPoint(ratio, offset);
    record->setChild(child);
    ccArrayAppendObjectWithResize(m_pParallaxArray, record);
    const CCPoint& p = m_obPosition;
    // The child is placed at once. A node position of (100, 0), a ratio of (0.5, 1) and an offset
    // of (10, 0) give (60, 0).
    child->setPosition(CCPoint(p.x * ratio.x + offset.x, p.y * ratio.y + offset.y));
    CCNode::addChild(child, static_cast<int>(zOrder), child->getTag());
}

// Calls without a ratio and offset are ignored, so every child that gets in has a record.
void CCParallaxNode::addChild(CCNode*, unsigned int, int) {}

void CCParallaxNode::removeChild(CCNode* child, bool cleanup) {
    // Only the first record of the child is removed. A child with no record passes straight to
    // CCNode.
    for (unsigned int i = 0; i < m_pParallaxArray->num; ++i) {
        if (static_cast<CCPointObject*>(m_pParallaxArray->arr[i])->getChild() == child) {
            ccArrayRemoveObjectAtIndex(m_pParallaxArray, i, true);
            break;
        }
    }
    CCNode::removeChild(child, cleanup);
}

void CCParallaxNode::removeAllChildrenWithCleanup(bool cleanup) {
    ccArrayRemoveAllObjects(m_pParallaxArray);
    CCNode::removeAllChildrenWithCleanup(cleanup);
}

CCPoint CCParallaxNode::accumulatedPosition() {
    CCPoint p = m_obPosition;
    // The sum of the node's own position and that of every ancestor.
    for (CCNode* node = m_pParent; node; node = node->getParent()) p = p + node->getPosition();
    return p;
}

void CCParallaxNode::visit() {
    const CCPoint p = accumulatedPosition();
    if (!p.equals(m_tLastPosition)) {
        for (unsigned int i = 0; i < m_pParallaxArray->num; ++i) {
            CCPointObject* record = static_cast<CCPointObject*>(m_pParallaxArray->arr[i]);
            const CCPoint& ratio = record->getRatio();
            const CCPoint& offset = record->getOffset();
            // The children already move with the node, so subtracting p leaves a net p * ratio +
            // offset. For example, p.x of 100 with ratio 0.5 gives a child x of -50, which lands
            // at 50 overall.
            const float x = (p.x * ratio.x - p.x) + offset.x;
            const float y = (p.y * ratio.y - p.y) + offset.y;
            record->getChild()->setPosition(CCPoint(x, y));
        }
        // Children are repositioned only when the accumulated position changes.
        m_tLastPosition = p;
    }
    CCNode::visit();
}

}  // namespace e2d
