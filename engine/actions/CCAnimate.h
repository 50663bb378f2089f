// CCAnimate: plays an animation's frames on a sprite, for the animation's loops,
// optionally putting back the frame the sprite showed before.
#pragma once

#include <vector>

#include "actions/CCActionInterval.h"

namespace e2d {

class CCAnimation;
class CCSpriteFrame;

class CCAnimate : public CCActionInterval {
public:
    CCAnimate();
    // Releases the animation and the kept frame.
    ~CCAnimate() override;

    // Autoreleased; null (reported) for a null animation.
    static CCAnimate* create(CCAnimation* pAnimation);
    // Lasts one loop times the loops; each frame's start within a loop is taken now,
    // so frames added to the animation later are not shown.
    bool initWithAnimation(CCAnimation* pAnimation);

    void startWithTarget(CCNode* pTarget) override;
    // Puts back the frame kept at start when the animation asks for it.
    void stop() override;
    void update(float t) override;
    // The frames in reverse order, same timing and flags.
    CCActionInterval* reverse() override;
    CCObject* copyWithZone(CCZone* pZone) override;

    virtual CCAnimation* getAnimation() { return m_pAnimation; }
    // Retains the new animation, releases the old one; without one the action
    // shows nothing.
    virtual void setAnimation(CCAnimation* pAnimation);

protected:
    CCAnimation* m_pAnimation;        // retained
    std::vector<float> m_splitTimes;  // start of each frame within a loop, 0..1
    int m_nNextFrame;                 // first frame not yet shown in this loop
    CCSpriteFrame* m_pOrigFrame;      // retained or null
    unsigned int m_uExecutedLoops;
};

}  // namespace e2d
