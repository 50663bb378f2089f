// The effects that bend a continuous grid mesh: waves, flips, lens, ripple, shake,
// liquid, twirl and page turn. Each step computes its points from the rest shape.
#pragma once

#include "effects/CCActionGrid.h"

namespace e2d {

// Waves running diagonally over the mesh in z.
class CCWaves3D : public CCAmplitudeEffect<CCGrid3DAction> {
public:
    using CCGridAction::initWithDuration;
    static CCWaves3D* create(float duration, const CCSize& gridSize, unsigned int waves, float amplitude);
    bool initWithDuration(float duration, const CCSize& gridSize, unsigned int waves, float amplitude);
    void update(float time) override;
    CCObject* copyWithZone(CCZone* pZone) override;

protected:
    unsigned int m_nWaves = 0;
};

// Turns the picture over about its vertical axis; the grid is 1 × 1.
class CCFlipX3D : public CCGrid3DAction {
public:
    using CCGridAction::initWithDuration;
    static CCFlipX3D* create(float duration);
    virtual bool initWithDuration(float duration);
    // False unless the size is 1 × 1.
    virtual bool initWithSize(const CCSize& gridSize, float duration);
    void update(float time) override;
    CCObject* copyWithZone(CCZone* pZone) override;
};

// Turns the picture over about its horizontal axis.
class CCFlipY3D : public CCFlipX3D {
public:
    static CCFlipY3D* create(float duration);
    void update(float time) override;
    CCObject* copyWithZone(CCZone* pZone) override;
};

// A lens that raises (or, concave, sinks) the mesh within a radius of a point.
class CCLens3D : public CCGrid3DAction {
public:
    using CCGridAction::initWithDuration;
    static CCLens3D* create(float duration, const CCSize& gridSize, const CCPoint& position, float radius);
    bool initWithDuration(float duration, const CCSize& gridSize, const CCPoint& position, float radius);

    float getLensEffect() const { return m_fLensEffect; }
    void setLensEffect(float fLensEffect) { m_fLensEffect = fLensEffect; }
    void setConcave(bool bConcave) { m_bConcave = bConcave; }
    const CCPoint& getPosition() const { return m_position; }
    // A different position makes the next step recompute.
    void setPosition(const CCPoint& position);

    // Recomputes only when the position changed since the last step.
    void update(float time) override;
    CCObject* copyWithZone(CCZone* pZone) override;

protected:
    CCPoint m_position;
    float m_fRadius = 0;
    float m_fLensEffect = 0.7f;
    bool m_bConcave = false;
    bool m_bDirty = true;
};

// Rings spreading from a point within a radius, fading towards the rim.
class CCRipple3D : public CCAmplitudeEffect<CCGrid3DAction> {
public:
    using CCGridAction::initWithDuration;
    static CCRipple3D* create(float duration, const CCSize& gridSize, const CCPoint& position, float radius,
                              unsigned int waves, float amplitude);
    bool initWithDuration(float duration, const CCSize& gridSize, const CCPoint& position, float radius,
                          unsigned int waves, float amplitude);
    const CCPoint& getPosition() const { return m_position; }
    void setPosition(const CCPoint& position) { m_position = position; }
    void update(float time) override;
    CCObject* copyWithZone(CCZone* pZone) override;

protected:
    CCPoint m_position;
    float m_fRadius = 0;
    unsigned int m_nWaves = 0;
};

// Moves every point by a random offset within ±range; a range below 1 does nothing.
class CCShaky3D : public CCGrid3DAction {
public:
    using CCGridAction::initWithDuration;
    static CCShaky3D* create(float duration, const CCSize& gridSize, int range, bool shakeZ);
    bool initWithDuration(float duration, const CCSize& gridSize, int range, bool shakeZ);
    void update(float time) override;
    CCObject* copyWithZone(CCZone* pZone) override;

protected:
    int m_nRandrange = 0;
    bool m_bShakeZ = false;
};

// Waves in x and y over the inner points; the border stays.
class CCLiquid : public CCAmplitudeEffect<CCGrid3DAction> {
public:
    using CCGridAction::initWithDuration;
    static CCLiquid* create(float duration, const CCSize& gridSize, unsigned int waves, float amplitude);
    bool initWithDuration(float duration, const CCSize& gridSize, unsigned int waves, float amplitude);
    void update(float time) override;
    CCObject* copyWithZone(CCZone* pZone) override;

protected:
    unsigned int m_nWaves = 0;
};

// Waves across the picture, vertically (in x), horizontally (in y) or both.
class CCWaves : public CCAmplitudeEffect<CCGrid3DAction> {
public:
    using CCGridAction::initWithDuration;
    static CCWaves* create(float duration, const CCSize& gridSize, unsigned int waves, float amplitude,
                           bool horizontal, bool vertical);
    bool initWithDuration(float duration, const CCSize& gridSize, unsigned int waves, float amplitude,
                          bool horizontal, bool vertical);
    void update(float time) override;
    CCObject* copyWithZone(CCZone* pZone) override;

protected:
    unsigned int m_nWaves = 0;
    bool m_bVertical = false;
    bool m_bHorizontal = false;
};

// Turns the mesh about a point, more the farther a point is from the grid's middle.
class CCTwirl : public CCAmplitudeEffect<CCGrid3DAction> {
public:
    using CCGridAction::initWithDuration;
    static CCTwirl* create(float duration, const CCSize& gridSize, CCPoint position, unsigned int twirls,
                           float amplitude);
    bool initWithDuration(float duration, const CCSize& gridSize, CCPoint position, unsigned int twirls,
                          float amplitude);
    const CCPoint& getPosition() const { return m_position; }
    void setPosition(const CCPoint& position) { m_position = position; }
    void update(float time) override;
    CCObject* copyWithZone(CCZone* pZone) override;

protected:
    CCPoint m_position;
    unsigned int m_nTwirls = 0;
};

// Rolls the picture up like a page from the bottom-right corner.
class CCPageTurn3D : public CCGrid3DAction {
public:
    static CCPageTurn3D* create(float duration, const CCSize& gridSize);
    void update(float time) override;
    CCObject* copyWithZone(CCZone* pZone) override;
};

}  // namespace e2d
