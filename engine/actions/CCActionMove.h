// Interval actions on a node's position: straight moves, jumps and Bezier curves.
// They stack: each carries into its path what others moved the node since its last
// step, so several of them (or direct moves by code) add up on one node.
#pragma once

#include "actions/CCActionInterval.h"
#include "nodes/CCNode.h"

namespace e2d {

// A cubic Bezier curve from the start: its end and two control points.
typedef struct _ccBezierConfig {
    CCPoint endPosition;
    CCPoint controlPoint_1;
    CCPoint controlPoint_2;
} ccBezierConfig;

// The base of the stackable moves: the position at start and the one set last.
class CCPositionAction : public CCActionInterval {
public:
    void startWithTarget(CCNode* pTarget) override;

protected:
    // Places the node at start + (dx, dy), first moving start by whatever moved the
    // node since the previous step. Component-wise: this runs for every moving node
    // in every frame.
    void moveTargetBy(float dx, float dy) {
        const CCPoint& current = m_pTarget->getPosition();
        m_startPosition.x += current.x - m_previousPosition.x;
        m_startPosition.y += current.y - m_previousPosition.y;
        m_previousPosition.x = m_startPosition.x + dx;
        m_previousPosition.y = m_startPosition.y + dy;
        m_pTarget->setPosition(m_previousPosition);
    }

    CCPoint m_startPosition;
    CCPoint m_previousPosition;
};

class CCMoveBy : public CCPositionAction {
public:
    // Autoreleased.
    static CCMoveBy* create(float duration, const CCPoint& deltaPosition);
    bool initWithDuration(float duration, const CCPoint& deltaPosition);

    // Inline: the frame loop calls it directly for a move of this very class.
    void update(float time) override {
        if (m_pTarget) moveTargetBy(m_positionDelta.x * time, m_positionDelta.y * time);
    }
    // By the negated delta (for a CCMoveTo, the delta of its last start).
    CCActionInterval* reverse() override;
    CCObject* copyWithZone(CCZone* pZone) override;

protected:
    CCPoint m_positionDelta;
};

class CCMoveTo : public CCMoveBy {
public:
    // Autoreleased.
    static CCMoveTo* create(float duration, const CCPoint& position);
    bool initWithDuration(float duration, const CCPoint& position);

    // The delta becomes end - start.
    void startWithTarget(CCNode* pTarget) override;
    CCObject* copyWithZone(CCZone* pZone) override;

protected:
    CCPoint m_endPosition;
};

// Hops `jumps` times of `height` while moving by the delta.
class CCJumpBy : public CCPositionAction {
public:
    CCJumpBy() : m_height(0), m_nJumps(0) {}
    // Autoreleased.
    static CCJumpBy* create(float duration, const CCPoint& position, float height, unsigned int jumps);
    bool initWithDuration(float duration, const CCPoint& position, float height, unsigned int jumps);

    void update(float time) override;
    // By the negated delta, same height and jumps.
    CCActionInterval* reverse() override;
    CCObject* copyWithZone(CCZone* pZone) override;

protected:
    CCPoint m_delta;
    float m_height;
    unsigned int m_nJumps;
};

class CCJumpTo : public CCJumpBy {
public:
    // Autoreleased; lands on the position every time it runs.
    static CCJumpTo* create(float duration, const CCPoint& position, float height, unsigned int jumps);
    bool initWithDuration(float duration, const CCPoint& position, float height, unsigned int jumps);

    // The delta becomes end - start.
    void startWithTarget(CCNode* pTarget) override;
    CCObject* copyWithZone(CCZone* pZone) override;

protected:
    CCPoint m_endPosition;
};

// Moves along a curve whose points are offsets from the start.
class CCBezierBy : public CCPositionAction {
public:
    // Autoreleased.
    static CCBezierBy* create(float t, const ccBezierConfig& c);
    bool initWithDuration(float t, const ccBezierConfig& c);

    void update(float time) override;
    // The curve run backwards from the end.
    CCActionInterval* reverse() override;
    CCObject* copyWithZone(CCZone* pZone) override;

protected:
    ccBezierConfig m_sConfig{};
};

// Moves along a curve of positions in the parent.
class CCBezierTo : public CCBezierBy {
public:
    // Autoreleased.
    static CCBezierTo* create(float t, const ccBezierConfig& c);
    bool initWithDuration(float t, const ccBezierConfig& c);

    // The curve's points become offsets from the start.
    void startWithTarget(CCNode* pTarget) override;
    CCObject* copyWithZone(CCZone* pZone) override;

protected:
    ccBezierConfig m_sToConfig{};
};

}  // namespace e2d
