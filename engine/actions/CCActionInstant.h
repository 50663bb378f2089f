// Instant actions: the whole effect in one update (show, hide, toggle, flip a
// sprite, place a node). Run alone they last one frame; in a sequence they act
// between the timed actions.
#pragma once

#include "actions/CCAction.h"

namespace e2d {

class CCActionInstant : public CCFiniteTimeAction {
public:
    CCActionInstant() { m_fDuration = 0; }

    // Always true.
    bool isDone() override;
    // update(1).
    void step(float dt) override;
    void update(float time) override;
    // An autoreleased copy.
    CCFiniteTimeAction* reverse() override;
    CCObject* copyWithZone(CCZone* pZone) override;
};

class CCShow : public CCActionInstant {
public:
    // Autoreleased.
    static CCShow* create();
    void update(float time) override;
    // A new CCHide.
    CCFiniteTimeAction* reverse() override;
    CCObject* copyWithZone(CCZone* pZone) override;
};

class CCHide : public CCActionInstant {
public:
    // Autoreleased.
    static CCHide* create();
    void update(float time) override;
    // A new CCShow.
    CCFiniteTimeAction* reverse() override;
    CCObject* copyWithZone(CCZone* pZone) override;
};

class CCToggleVisibility : public CCActionInstant {
public:
    // Autoreleased.
    static CCToggleVisibility* create();
    void update(float time) override;
    CCObject* copyWithZone(CCZone* pZone) override;
};

// Sets a sprite's horizontal flip; on other nodes it does nothing.
class CCFlipX : public CCActionInstant {
public:
    CCFlipX() : m_bFlipX(false) {}
    // Autoreleased.
    static CCFlipX* create(bool x);
    bool initWithFlipX(bool x);
    void update(float time) override;
    // A CCFlipX of the opposite value.
    CCFiniteTimeAction* reverse() override;
    CCObject* copyWithZone(CCZone* pZone) override;

protected:
    bool m_bFlipX;
};

// Sets a sprite's vertical flip; on other nodes it does nothing.
class CCFlipY : public CCActionInstant {
public:
    CCFlipY() : m_bFlipY(false) {}
    // Autoreleased.
    static CCFlipY* create(bool y);
    bool initWithFlipY(bool y);
    void update(float time) override;
    // A CCFlipY of the opposite value.
    CCFiniteTimeAction* reverse() override;
    CCObject* copyWithZone(CCZone* pZone) override;

protected:
    bool m_bFlipY;
};

class CCPlace : public CCActionInstant {
public:
    // Autoreleased.
    static CCPlace* create(const CCPoint& pos);
    bool initWithPosition(const CCPoint& pos);
    void update(float time) override;
    CCObject* copyWithZone(CCZone* pZone) override;

protected:
    CCPoint m_tPosition;
};

}  // namespace e2d
