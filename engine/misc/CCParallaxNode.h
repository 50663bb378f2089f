// CCParallaxNode: moves each child by its own ratio of the node's movement, for
// layered scrolling backgrounds. CCPointObject is one child's ratio and offset.
#pragma once

#include "base/CCObject.h"
#include "base/ccCArray.h"
#include "nodes/CCNode.h"

namespace e2d {

class CCPointObject : public CCObject {
public:
    // A new autoreleased record without a child.
    static CCPointObject* pointWithCCPoint(const CCPoint& ratio, const CCPoint& offset);

    virtual const CCPoint& getRatio() { return m_tRatio; }
    virtual void setRatio(const CCPoint& ratio) { m_tRatio = ratio; }
    virtual const CCPoint& getOffset() { return m_tOffset; }
    virtual void setOffset(const CCPoint& offset) { m_tOffset = offset; }
    virtual CCNode* getChild() { return m_pChild; }
    virtual void setChild(CCNode* child) { m_pChild = child; }

protected:
    CCPoint m_tRatio;
    CCPoint m_tOffset;
    CCNode* m_pChild = nullptr;  // weak: the node's children keep it
};

class CCParallaxNode : public CCNode {
public:
    CCParallaxNode();
    // Frees the records.
    ~CCParallaxNode() override;

    static CCParallaxNode* create();

    virtual ccArray* getParallaxArray() { return m_pParallaxArray; }
    virtual void setParallaxArray(ccArray* parallaxArray) { m_pParallaxArray = parallaxArray; }
    // Adds the child moving at ratio times the node's movement, shifted by offset.
    virtual void addChild(CCNode* child, unsigned int zOrder, const CCPoint& ratio, const CCPoint& offset);
    // A child needs a ratio: adds nothing.
    virtual void addChild(CCNode* child, unsigned int zOrder, int tag);
    using CCNode::addChild;

    void removeChild(CCNode* child, bool cleanup) override;
    using CCNode::removeChild;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    // Places the parallax children again when the accumulated position moved.
    void visit() override;

protected:
    // The node's position plus those of all its ancestors.
    CCPoint accumulatedPosition();

    ccArray* m_pParallaxArray;  // of CCPointObject, retained
    CCPoint m_tLastPosition;
};

}  // namespace e2d
