// Interval actions on a node's rotation, skew and scale: To actions end at a given
// value, By actions change by a given amount.
#pragma once

#include <cmath>

#include "actions/CCActionInterval.h"
#include "nodes/CCNode.h"

namespace e2d {

// Sets both angles of a turn; a plain turn keeps them equal and takes one setter,
// one transform update. The signs are compared too, so a -0 stays on its own axis.
inline void ccSetRotations(CCNode* pNode, float x, float y) {
    if (x == y && std::signbit(x) == std::signbit(y)) {
        pNode->setRotation(x);
    } else {
        pNode->setRotationX(x);
        pNode->setRotationY(y);
    }
}

// Turns to an angle by the shorter way round (the start reduced by 360 first).
class CCRotateTo : public CCActionInterval {
public:
    // Autoreleased; the same angle about both axes.
    static CCRotateTo* create(float fDuration, float fDeltaAngle);
    bool initWithDuration(float fDuration, float fDeltaAngle);
    virtual bool initWithDuration(float fDuration, float fDeltaAngleX, float fDeltaAngleY);

    void startWithTarget(CCNode* pTarget) override;
    // Inline: the frame loop calls it directly for a turn of this very class.
    void update(float time) override {
        if (m_pTarget) {
            ccSetRotations(m_pTarget, m_fStartAngleX + m_fDiffAngleX * time, m_fStartAngleY + m_fDiffAngleY * time);
        }
    }
    CCObject* copyWithZone(CCZone* pZone) override;

protected:
    float m_fDstAngleX = 0;
    float m_fStartAngleX = 0;
    float m_fDiffAngleX = 0;
    float m_fDstAngleY = 0;
    float m_fStartAngleY = 0;
    float m_fDiffAngleY = 0;
};

class CCRotateBy : public CCActionInterval {
public:
    // Autoreleased; the same angle about both axes.
    static CCRotateBy* create(float fDuration, float fDeltaAngle);
    static CCRotateBy* create(float fDuration, float fDeltaAngleX, float fDeltaAngleY);
    bool initWithDuration(float fDuration, float fDeltaAngleX, float fDeltaAngleY);

    void startWithTarget(CCNode* pTarget) override;
    // Inline: the frame loop calls it directly for a turn of this very class.
    void update(float time) override {
        if (m_pTarget) ccSetRotations(m_pTarget, m_fStartAngleX + m_fAngleX * time, m_fStartAngleY + m_fAngleY * time);
    }
    // By the negated angles.
    CCActionInterval* reverse() override;
    CCObject* copyWithZone(CCZone* pZone) override;

protected:
    float m_fAngleX = 0;
    float m_fStartAngleX = 0;
    float m_fAngleY = 0;
    float m_fStartAngleY = 0;
};

// Skews to the given angles; the start x is reduced by 180, the start y by 360.
class CCSkewTo : public CCActionInterval {
public:
    // Autoreleased.
    static CCSkewTo* create(float t, float sx, float sy);
    virtual bool initWithDuration(float t, float sx, float sy);

    void startWithTarget(CCNode* pTarget) override;
    void update(float time) override;
    CCObject* copyWithZone(CCZone* pZone) override;

protected:
    float m_fSkewX = 0;  // the amounts of a CCSkewBy
    float m_fSkewY = 0;
    float m_fStartSkewX = 0;
    float m_fStartSkewY = 0;
    float m_fEndSkewX = 0;
    float m_fEndSkewY = 0;
    float m_fDeltaX = 0;
    float m_fDeltaY = 0;
};

class CCSkewBy : public CCSkewTo {
public:
    // Autoreleased.
    static CCSkewBy* create(float t, float deltaSkewX, float deltaSkewY);
    bool initWithDuration(float t, float sx, float sy) override;

    void startWithTarget(CCNode* pTarget) override;
    // By the negated amounts.
    CCActionInterval* reverse() override;
    CCObject* copyWithZone(CCZone* pZone) override;
};

class CCScaleTo : public CCActionInterval {
public:
    // Autoreleased; the same scale on both axes.
    static CCScaleTo* create(float duration, float s);
    static CCScaleTo* create(float duration, float sx, float sy);
    bool initWithDuration(float duration, float sx, float sy);

    void startWithTarget(CCNode* pTarget) override;
    void update(float time) override;
    CCObject* copyWithZone(CCZone* pZone) override;

protected:
    float m_fStartScaleX = 0;
    float m_fStartScaleY = 0;
    float m_fEndScaleX = 0;  // the factors of a CCScaleBy
    float m_fEndScaleY = 0;
    float m_fDeltaX = 0;
    float m_fDeltaY = 0;
};

// Multiplies the scale by the factors.
class CCScaleBy : public CCScaleTo {
public:
    // Autoreleased.
    static CCScaleBy* create(float duration, float s);
    static CCScaleBy* create(float duration, float sx, float sy);

    void startWithTarget(CCNode* pTarget) override;
    // By the inverse factors.
    CCActionInterval* reverse() override;
    CCObject* copyWithZone(CCZone* pZone) override;
};

}  // namespace e2d
