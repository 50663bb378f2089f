// Grid actions: interval actions that install a grid on their target at start and
// bend it (CCGrid3DAction over a continuous mesh, CCTiledGrid3DAction over tiles);
// the amplitude wrappers that drive a wrapped effect's amplitude over time; and the
// instant actions that switch a grid off or let the next effect reuse its shape.
#pragma once

#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "effects/CCGrid.h"

namespace e2d {

class CCGridAction : public CCActionInterval {
public:
    // Autoreleased; null when the grid size is not a valid one.
    static CCGridAction* create(float duration, const CCSize& gridSize);
    // False for a grid size a grid cannot have (CCGridBase::isValidGridSize).
    virtual bool initWithDuration(float duration, const CCSize& gridSize);
    // A new autoreleased grid of this action's kind and size (a continuous mesh
    // here), or null when it cannot be made.
    virtual CCGridBase* getGrid();

    const CCSize& getGridSize() const { return m_sGridSize; }

    // Installs a new grid on the target, or continues from the target's grid when
    // it has reuses left, is active and is of the same kind and size.
    void startWithTarget(CCNode* pTarget) override;
    // Plays backwards.
    CCActionInterval* reverse() override;
    CCObject* copyWithZone(CCZone* pZone) override;

protected:
    CCSize m_sGridSize;
};

class CCGrid3DAction : public CCGridAction {
public:
    static CCGrid3DAction* create(float duration, const CCSize& gridSize);
    CCGridBase* getGrid() override;
    CCObject* copyWithZone(CCZone* pZone) override;

    // The target's continuous mesh, or null while there is none.
    CCGrid3D* targetGrid();
    // Grid point pos of the target's mesh (zeros, or nothing stored, without one).
    ccVertex3F vertex(const CCPoint& pos);
    ccVertex3F originalVertex(const CCPoint& pos);
    void setVertex(const CCPoint& pos, const ccVertex3F& vertex);
};

class CCTiledGrid3DAction : public CCGridAction {
public:
    static CCTiledGrid3DAction* create(float duration, const CCSize& gridSize);
    CCGridBase* getGrid() override;
    CCObject* copyWithZone(CCZone* pZone) override;

    // The target's tiled grid, or null while there is none.
    CCTiledGrid3D* targetGrid();
    // Tile pos of the target's grid (zeros, or nothing stored, without one).
    ccQuad3 tile(const CCPoint& pos);
    ccQuad3 originalTile(const CCPoint& pos);
    void setTile(const CCPoint& pos, const ccQuad3& coords);
    // The current quad of tile pos = its rest quad.
    void turnOnTile(const CCPoint& pos);
    // The current quad of tile pos = all zeros.
    void turnOffTile(const CCPoint& pos);
};

// An effect with an amplitude that the amplitude wrappers scale through its rate.
template <class Base>
class CCAmplitudeEffect : public Base {
public:
    float getAmplitude() const { return m_fAmplitude; }
    void setAmplitude(float fAmplitude) { m_fAmplitude = fAmplitude; }
    float getAmplitudeRate() override { return m_fAmplitudeRate; }
    void setAmplitudeRate(float fAmplitudeRate) override { m_fAmplitudeRate = fAmplitudeRate; }

protected:
    // amplitude × amplitude rate.
    float scaledAmplitude() const { return m_fAmplitude * m_fAmplitudeRate; }

    float m_fAmplitude = 0;
    float m_fAmplitudeRate = 1.0f;
};

// The shared part of the amplitude wrappers: the wrapped action, the rate, and the
// factor each class derives from the time.
class CCAmplitudeWrapper : public CCActionInterval {
public:
    CCAmplitudeWrapper() = default;
    // Releases the wrapped action.
    ~CCAmplitudeWrapper() override;

    bool initWithAction(CCAction* pAction, float duration);
    float getRate() const { return m_fRate; }
    void setRate(float fRate) { m_fRate = fRate; }
    CCActionInterval* getInnerAction() { return m_pOther; }

    void startWithTarget(CCNode* pTarget) override;
    void stop() override;
    // The wrapped action's amplitude rate = factor(time) ^ rate, then its update.
    void update(float time) override;

protected:
    virtual float factor(float time) const = 0;
    // Fills a copy or reverse of this wrapper around pOther.
    bool initLike(CCAmplitudeWrapper* pRet, CCActionInterval* pOther) const;

    float m_fRate = 1.0f;
    CCActionInterval* m_pOther = nullptr;  // retained
};

// Rises to full amplitude at the middle and falls back.
class CCAccelDeccelAmplitude : public CCAmplitudeWrapper {
public:
    static CCAccelDeccelAmplitude* create(CCAction* pAction, float duration);
    CCActionInterval* reverse() override;
    CCObject* copyWithZone(CCZone* pZone) override;

protected:
    float factor(float time) const override;
};

// Rises from no amplitude to full.
class CCAccelAmplitude : public CCAmplitudeWrapper {
public:
    static CCAccelAmplitude* create(CCAction* pAction, float duration);
    CCActionInterval* reverse() override;
    CCObject* copyWithZone(CCZone* pZone) override;

protected:
    float factor(float time) const override { return time; }
};

// Falls from full amplitude to none.
class CCDeccelAmplitude : public CCAmplitudeWrapper {
public:
    static CCDeccelAmplitude* create(CCAction* pAction, float duration);
    CCActionInterval* reverse() override;
    CCObject* copyWithZone(CCZone* pZone) override;

protected:
    float factor(float time) const override { return 1 - time; }
};

// Switches the target's active grid off.
class CCStopGrid : public CCActionInstant {
public:
    static CCStopGrid* create();
    void startWithTarget(CCNode* pTarget) override;
    CCObject* copyWithZone(CCZone* pZone) override;
};

// Lets the next `times` effects of the same size continue from the target's
// active grid's current shape.
class CCReuseGrid : public CCActionInstant {
public:
    static CCReuseGrid* create(int times);
    bool initWithTimes(int times);
    void startWithTarget(CCNode* pTarget) override;
    CCObject* copyWithZone(CCZone* pZone) override;

protected:
    int m_nTimes = 0;
};

}  // namespace e2d
