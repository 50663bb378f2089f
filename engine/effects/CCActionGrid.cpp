// Grid actions: installing grids, the amplitude wrappers, stop and reuse.
#include "effects/CCActionGrid.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <typeinfo>

#include "actions/ccActionCopy.h"
#include "base/ccAutoreleased.h"
#include "nodes/CCNode.h"
#include "platform/CCCommon.h"

namespace e2d {

// ===== CCGridAction =====

CCGridAction* CCGridAction::create(float duration, const CCSize& gridSize) {
    CCGridAction* pRet = new CCGridAction();
    // As the header states, this yields the new action autoreleased when init succeeds and null
    // when it does not; the other creators built on init follow the same pattern.
    return ccAutoreleasedOrNull(pRet, pRet->initWithDuration(duration, gridSize));
}

bool CCGridAction::initWithDuration(float duration, const CCSize& gridSize) {
    // The size is checked before the interval base is set up, so a refused size leaves the action
    // uninitialised and create returns null.
    if (!CCGridBase::isValidGridSize(gridSize)) {
        CCLog("grid action: refused grid size %g x %g", double(gridSize.width), double(gridSize.height));
        return false;
    }
    if (!CCActionInterval::initWithDuration(duration)) return false;
    m_sGridSize = gridSize;
    return true;
}

// This makes a continuous mesh; the subclasses override it with their own grid kind.
CCGridBase* CCGridAction::getGrid() { return CCGrid3D::create(m_sGridSize); }

void CCGridAction::startWithTarget(CCNode* pTarget) {
    // The base start runs even for a null target, but with no target no grid is installed.
    CCActionInterval::startWithTarget(pTarget);
    if (!pTarget) return;
    // The new grid is built before the reuse check because its dynamic type is what the target's
    // grid has to match.
    CCGridBase* pNewGrid = getGrid();
    CCGridBase* pTargetGrid = pTarget->getGrid();
    // Continuing from a grid is only sound on one this effect can address whole.
    if (pTargetGrid && pTargetGrid->getReuseGrid() > 0 && pTargetGrid->isActive() && pNewGrid &&
        typeid(*pTargetGrid) == typeid(*pNewGrid) && pTargetGrid->getGridSize().width == m_sGridSize.width &&
        pTargetGrid->getGridSize().height == m_sGridSize.height) {
        // The target's grid keeps its current shape, and the freshly made grid is not installed.
        pTargetGrid->reuse();
        return;
    }
    if (!pNewGrid) {
        CCLog("grid action: no grid of %g x %g could be made", double(m_sGridSize.width),
              double(m_sGridSize.height));
        return;
    }
    // The old grid is switched off before the node is given the new one.
    if (pTargetGrid && pTargetGrid->isActive()) pTargetGrid->setActive(false);
    pTarget->setGrid(pNewGrid);
    // Activation follows setGrid, so the grid is made active through the node that now holds it.
    pTarget->getGrid()->setActive(true);
}

// Backwards playback is delegated to CCReverseTime around this action.
CCActionInterval* CCGridAction::reverse() { return CCReverseTime::create(this); }

CCObject* CCGridAction::copyWithZone(CCZone* pZone) {
    CCActionCopy<CCGridAction> copy(pZone);
    // The interval fields are copied first; initWithDuration then runs the size check again and
    // stores the grid size on the copy.
    CCActionInterval::copyWithZone(copy.zone());
    copy->initWithDuration(m_fDuration, m_sGridSize);
    return copy.get();
}

// ===== CCGrid3DAction =====

CCGrid3DAction* CCGrid3DAction::create(float duration, const CCSize& gridSize) {
    CCGrid3DAction* pRet = new CCGrid3DAction();
    return ccAutoreleasedOrNull(pRet, pRet->initWithDuration(duration, gridSize));
}

CCGridBase* CCGrid3DAction::getGrid() { return CCGrid3D::create(m_sGridSize); }

CCObject* CCGrid3DAction::copyWithZone(CCZone* pZone) {
    CCActionCopy<CCGrid3DAction> copy(pZone);
    // Only the class of the copy is chosen here; CCGridAction::copyWithZone fills in duration and
    // grid size.
    return CCGridAction::copyWithZone(copy.zone());
}

CCGrid3D* CCGrid3DAction::targetGrid() {
    // dynamic_cast gives null when the target's grid is of another kind. The accessors below then
    // return zeros or write nothing.
    return m_pTarget ? dynamic_cast<CCGrid3D*>(m_pTarget->getGrid()) : nullptr;
}

ccVertex3F CCGrid3DAction::vertex(const CCPoint& pos) {
    CCGrid3D* pGrid = targetGrid();
    return pGrid ? pGrid->vertex(pos) : vertex3(0, 0, 0);
}

ccVertex3F CCGrid3DAction::originalVertex(const CCPoint& pos) {
    CCGrid3D* pGrid = targetGrid();
    return pGrid ? pGrid->originalVertex(pos) : vertex3(0, 0, 0);
}

void CCGrid3DAction::setVertex(const CCPoint& pos, const ccVertex3F& vertex) {
    // Without a continuous mesh on the target, nothing is written.
    if (CCGrid3D* pGrid = targetGrid()) pGrid->setVertex(pos, vertex);
}

// ===== CCTiledGrid3DAction =====

CCTiledGrid3DAction* CCTiledGrid3DAction::create(float duration, const CCSize& gridSize) {
    CCTiledGrid3DAction* pRet = new CCTiledGrid3DAction();
    return ccAutoreleasedOrNull(pRet, pRet->initWithDuration(duration, gridSize));
}

CCGridBase* CCTiledGrid3DAction::getGrid() { return CCTiledGrid3D::create(m_sGridSize); }

CCObject* CCTiledGrid3DAction::copyWithZone(CCZone* pZone) {
    CCActionCopy<CCTiledGrid3DAction> copy(pZone);
    return CCGridAction::copyWithZone(copy.zone());
}

CCTiledGrid3D* CCTiledGrid3DAction::targetGrid() {
    return m_pTarget ? dynamic_cast<CCTiledGrid3D*>(m_pTarget->getGrid()) : nullptr;
}

ccQuad3 CCTiledGrid3DAction::tile(const CCPoint& pos) {
    CCTiledGrid3D* pGrid = targetGrid();
    // ccQuad3{} is value-initialised, so every corner is zero.
    return pGrid ? pGrid->tile(pos) : ccQuad3{};
}

ccQuad3 CCTiledGrid3DAction::originalTile(const CCPoint& pos) {
    CCTiledGrid3D* pGrid = targetGrid();
    return pGrid ? pGrid->originalTile(pos) : ccQuad3{};
}

void CCTiledGrid3DAction::setTile(const CCPoint& pos, const ccQuad3& coords) {
    if (CCTiledGrid3D* pGrid = targetGrid()) pGrid->setTile(pos, coords);
}

// Writes the tile's rest quad back over its current one.
void CCTiledGrid3DAction::turnOnTile(const CCPoint& pos) { setTile(pos, originalTile(pos)); }

// Sets all four corners of the tile to zero.
void CCTiledGrid3DAction::turnOffTile(const CCPoint& pos) { setTile(pos, ccQuad3{}); }

// ===== amplitude wrappers =====

CCAmplitudeWrapper::~CCAmplitudeWrapper() {
    // Drops the reference taken in initWithAction.
    if (m_pOther) m_pOther->release();
}

bool CCAmplitudeWrapper::initWithAction(CCAction* pAction, float duration) {
    // Only interval actions can be wrapped. Any other action, or a failed duration, returns false
    // and leaves the wrapped action and rate as they were.
    CCActionInterval* pOther = dynamic_cast<CCActionInterval*>(pAction);
    if (!pOther || !CCActionInterval::initWithDuration(duration)) return false;
    // The rate resets to 1, so a re-initialised wrapper does not keep an old exponent.
    m_fRate = 1.0f;
    // Retaining before releasing keeps a re-init with the same action from dropping its last
    // reference.
    pOther->retain();
    if (m_pOther) m_pOther->release();
    m_pOther = pOther;
    return true;
}

bool CCAmplitudeWrapper::initLike(CCAmplitudeWrapper* pRet, CCActionInterval* pOther) const {
    // The duration comes from this wrapper. The rate is copied after init because init resets it
    // to 1.
    if (!pRet->initWithAction(pOther, m_fDuration)) return false;
    pRet->m_fRate = m_fRate;
    return true;
}

void CCAmplitudeWrapper::startWithTarget(CCNode* pTarget) {
    // The wrapper and the wrapped action both start on the same target, so the wrapped effect runs
    // its own start.
    CCActionInterval::startWithTarget(pTarget);
    m_pOther->startWithTarget(pTarget);
}

void CCAmplitudeWrapper::stop() {
    // The wrapped action stops before the wrapper's own state is stopped.
    m_pOther->stop();
    CCActionInterval::stop();
}

void CCAmplitudeWrapper::update(float time) {
    // The rate acts as an exponent: factor 0.5 with rate 2 gives an amplitude rate of 0.25, and
    // rate 1 passes the factor through unchanged. The wrapped action then receives the same time.
    m_pOther->setAmplitudeRate(powf(factor(time), m_fRate));
    m_pOther->update(time);
}

float CCAccelDeccelAmplitude::factor(float time) const {
    // Triangle shape: 0 at time 0, 1 at 0.5, and back to 0 at 1. Time 0.75 gives f 1.5, which
    // folds to 0.5.
    float f = time * 2;
    if (f > 1) f = 1 - (f - 1);
    return f;
}

// The creators, reverses and copies of the three wrappers differ only in the class.
#define RZ_AMPLITUDE_WRAPPER(Class)                                                      \
    Class* Class::create(CCAction* pAction, float duration) {                            \
        Class* pRet = new Class();                                                       \
        return ccAutoreleasedOrNull(pRet, pRet->initWithAction(pAction, duration));      \
    }                                                                                    \
    CCActionInterval* Class::reverse() {                                                 \
        CCActionInterval* pOther = dynamic_cast<CCActionInterval*>(m_pOther->reverse()); \
        Class* pRet = new Class();                                                       \
        return ccAutoreleasedOrNull(pRet, pOther && initLike(pRet, pOther));             \
    }                                                                                    \
    CCObject* Class::copyWithZone(CCZone* pZone) {                                       \
        CCActionCopy<Class> copy(pZone);                                                 \
        CCActionInterval::copyWithZone(copy.zone());                                     \
        CCActionInterval* pOther = static_cast<CCActionInterval*>(m_pOther->copy());     \
        initLike(copy.get(), pOther);                                                    \
        pOther->release();                                                               \
        return copy.get();                                                               \
    }

// reverse wraps the wrapped action's reverse with this wrapper's duration and rate, and gives null
// when that reverse is not an interval action. copyWithZone wraps a fresh copy of the wrapped
// action, so the original and the copy never share one.
RZ_AMPLITUDE_WRAPPER(CCAccelDeccelAmplitude)
RZ_AMPLITUDE_WRAPPER(CCAccelAmplitude)
RZ_AMPLITUDE_WRAPPER(CCDeccelAmplitude)

#undef RZ_AMPLITUDE_WRAPPER

// ===== CCStopGrid, CCReuseGrid =====

CCStopGrid* CCStopGrid::create() {
    CCStopGrid* pRet = new CCStopGrid();
    // No init is needed because the action holds no state of its own.
    pRet->autorelease();
    return pRet;
}

void CCStopGrid::startWithTarget(CCNode* pTarget) {
    CCActionInstant::startWithTarget(pTarget);
    CCGridBase* pGrid = pTarget ? pTarget->getGrid() : nullptr;
    // The grid is only switched off; it stays on the node.
    if (pGrid && pGrid->isActive()) pGrid->setActive(false);
}

CCObject* CCStopGrid::copyWithZone(CCZone* pZone) {
    CCActionCopy<CCStopGrid> copy(pZone);
    return CCActionInstant::copyWithZone(copy.zone());
}

CCReuseGrid* CCReuseGrid::create(int times) {
    CCReuseGrid* pRet = new CCReuseGrid();
    // initWithTimes only stores the count, so its result is not checked.
    pRet->initWithTimes(times);
    pRet->autorelease();
    return pRet;
}

bool CCReuseGrid::initWithTimes(int times) {
    m_nTimes = times;
    return true;
}

void CCReuseGrid::startWithTarget(CCNode* pTarget) {
    CCActionInstant::startWithTarget(pTarget);
    CCGridBase* pGrid = pTarget ? pTarget->getGrid() : nullptr;
    // Without an active grid on the target, the count is left alone.
    if (!pGrid || !pGrid->isActive()) return;
    // The count saturates: reuses beyond the largest count are as good as endless.
    const long long sum = static_cast<long long>(pGrid->getReuseGrid()) + m_nTimes;
    // A stored count of INT_MAX - 1 plus times 5 gives the 64-bit sum INT_MAX + 4, which clamps to
    // INT_MAX. A negative times lowers the count, with the floor at INT_MIN.
    pGrid->setReuseGrid(static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX)));
}

CCObject* CCReuseGrid::copyWithZone(CCZone* pZone) {
    CCActionCopy<CCReuseGrid> copy(pZone);
    CCActionInstant::copyWithZone(copy.zone());
    // Only the reuse count needs carrying over to the copy.
    copy->initWithTimes(m_nTimes);
    return copy.get();
}

}  // namespace e2d
