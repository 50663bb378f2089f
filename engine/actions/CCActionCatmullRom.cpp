// CCPointArray and the cardinal-spline segment point.
#include "actions/CCActionCatmullRom.h"

#include <algorithm>
#include <cfloat>

#include "actions/ccActionCopy.h"
#include "base/ccAutoreleased.h"
#include "nodes/CCNode.h"
#include "platform/CCCommon.h"

namespace e2d {

// The capacity is ignored; the storage is an empty vector.
CCPointArray* CCPointArray::create(unsigned int capacity) {
    CCPointArray* points = new CCPointArray();
    points->initWithCapacity(capacity);
    points->autorelease();
    return points;
}

CCPointArray::CCPointArray() : m_pControlPoints(nullptr) {}

CCPointArray::~CCPointArray() { freePoints(); }

// Each point is its own heap object owned by the array, so every element is deleted before the
// vector.
void CCPointArray::freePoints() {
    if (!m_pControlPoints) return;
    for (CCPoint* point : *m_pControlPoints) delete point;
    delete m_pControlPoints;
    m_pControlPoints = nullptr;
}

// Calling it again frees the points held before.
bool CCPointArray::initWithCapacity(unsigned int) {
    freePoints();
    m_pControlPoints = new std::vector<CCPoint*>();
    return true;
}

void CCPointArray::addControlPoint(CCPoint controlPoint) {
    // Storage is made on demand so an array built by the constructor alone still accepts points.
    if (!m_pControlPoints) initWithCapacity(0);
    m_pControlPoints->push_back(new CCPoint(controlPoint));
}

void CCPointArray::insertControlPoint(CCPoint& controlPoint, unsigned int index) {
    if (!m_pControlPoints) initWithCapacity(0);
    // Clamping turns any index past the end into an append: index 10 on 3 points inserts at 3.
    size_t at = std::min<size_t>(index, m_pControlPoints->size());
    m_pControlPoints->insert(m_pControlPoints->begin() + at, new CCPoint(controlPoint));
}

void CCPointArray::replaceControlPoint(CCPoint& controlPoint, unsigned int index) {
    // count() is 0 without storage, so no null vector is reached here.
    if (index < count()) *(*m_pControlPoints)[index] = controlPoint;
}

CCPoint CCPointArray::getControlPointAtIndex(unsigned int index) {
    unsigned int n = count();
    if (n == 0) return CCPointZero;
    // Example: index 5 on 3 points answers point 2.
    return *(*m_pControlPoints)[std::min(index, n - 1)];
}

void CCPointArray::removeControlPointAtIndex(unsigned int index) {
    if (index >= count()) return;
    delete (*m_pControlPoints)[index];
    m_pControlPoints->erase(m_pControlPoints->begin() + index);
}

unsigned int CCPointArray::count() {
    return m_pControlPoints ? static_cast<unsigned int>(m_pControlPoints->size()) : 0;
}

CCPointArray* CCPointArray::reverse() {
    CCPointArray* reversed = CCPointArray::create(count());
    // Counts down from count to 1 and reads i - 1, so the unsigned index never wraps below 0.
    for (unsigned int i = count(); i > 0; --i) reversed->addControlPoint(*(*m_pControlPoints)[i - 1]);
    return reversed;
}

void CCPointArray::reverseInline() {
    unsigned int n = count();
    // Swaps the pointed-to values, not the pointers; the middle point of an odd count stays where
    // it is.
    for (unsigned int i = 0; i < n / 2; ++i) std::swap(*(*m_pControlPoints)[i], *(*m_pControlPoints)[n - 1 - i]);
}

// The zone is not used and the new array is not autoreleased.
CCObject* CCPointArray::copyWithZone(CCZone*) {
    CCPointArray* copy = new CCPointArray();
    copy->initWithCapacity(count());
    for (unsigned int i = 0; i < count(); ++i) copy->addControlPoint(*(*m_pControlPoints)[i]);
    return copy;
}

const std::vector<CCPoint*>* CCPointArray::getControlPoints() { return m_pControlPoints; }

void CCPointArray::setControlPoints(std::vector<CCPoint*>* controlPoints) {
    // Without this early return, passing the vector already held would have freePoints delete the
    // vector being adopted.
    if (controlPoints == m_pControlPoints) return;
    freePoints();
    m_pControlPoints = controlPoints;
}

CCPoint ccCardinalSplinePoint(CCPoint& p0, CCPoint& p1, CCPoint& p2, CCPoint& p3, float tension, float t) {
    float t2 = t * t;
    float t3 = t2 * t;
    // t = 0 gives weights 0, 1, 0, 0, the point p1, and t = 1 gives 0, 0, 1, 0, the point p2; s =
    // (1 - tension) / 2 scales the tangent terms, so tension 1 gives straight lines.
    float s = (1 - tension) * 0.5f;
    float b1 = s * (-t3 + (2 * t2) - t);
    float b2 = s * (-t3 + t2) + (2 * t3 - 3 * t2 + 1);
    float b3 = s * (t3 - 2 * t2 + t) + (-2 * t3 + 3 * t2);
    float b4 = s * (t3 - t2);
    float x = (p0.x * b1 + p1.x * b2 + p2.x * b3 + p3.x * b4);
    float y = (p0.y * b1 + p1.y * b2 + p2.y * b3 + p3.y * b4);
    return CCPoint(x, y);
}

}  // namespace e2d

// ===== spline actions =====

namespace e2d {

CCCardinalSplineTo::CCCardinalSplineTo()
    : m_pPoints(nullptr),
      m_fDeltaT(0),
      m_fTension(0),
      m_fAskedDuration(0),
      m_bShortened(false),
      m_bReportedTooFew(false) {}

CCCardinalSplineTo::~CCCardinalSplineTo() {
    if (m_pPoints) m_pPoints->release();
}

CCCardinalSplineTo* CCCardinalSplineTo::create(float duration, CCPointArray* points, float tension) {
    CCCardinalSplineTo* pRet = new CCCardinalSplineTo();
    return ccAutoreleasedOrNull(pRet, pRet->initWithDuration(duration, points, tension));
}

bool CCCardinalSplineTo::initWithDuration(float duration, CCPointArray* points, float tension) {
    // A null array fails before the interval's duration is set.
    if (!points || !CCActionInterval::initWithDuration(duration)) return false;
    // Cleared before setPoints so fitDurationToPoints saves the duration just set as the asked one
    // when the points are too few.
    m_bShortened = false;
    setPoints(points);
    m_fTension = tension;
    return true;
}

void CCCardinalSplineTo::setPoints(CCPointArray* points) {
    if (points) points->retain();
    if (m_pPoints) m_pPoints->release();
    m_pPoints = points;
    fitDurationToPoints();
}

unsigned int CCCardinalSplineTo::fitDurationToPoints() {
    // Holders take their timing from the duration: a spline with nothing to follow must
    // take none, or a sequence would wait for it. With points again it takes back the
    // duration it had when it was cut short, unless one was set since (a script's
    // setDuration), which holds.
    const unsigned int count = m_pPoints ? m_pPoints->count() : 0;
    // False only while the duration is still the FLT_EPSILON written here. Example: duration 2
    // with one point saves 2 and cuts it; with three points later it goes back to 2, unless a
    // duration of 3 was set meanwhile, which stays.
    const bool bSetSince = !m_bShortened || m_fDuration != FLT_EPSILON;
    if (count < 2) {
        if (bSetSince) m_fAskedDuration = m_fDuration;
        m_fDuration = FLT_EPSILON;
        m_bShortened = true;
        // Logged once per action, however often its points are set or it is started.
        if (!m_bReportedTooFew) {
            m_bReportedTooFew = true;
            CCLog("spline action: %u control points, at least 2 are needed; it ends at once", count);
        }
    } else if (m_bShortened) {
        if (!bSetSince) m_fDuration = m_fAskedDuration;
        m_bShortened = false;
    }
    return count;
}

void CCCardinalSplineTo::startWithTarget(CCNode* pTarget) {
    CCActionInterval::startWithTarget(pTarget);
    // The point array is shared and may have changed since it was set: the duration
    // follows what it holds now (a holder made earlier keeps the timing it took then).
    const unsigned int count = fitDurationToPoints();
    if (count < 2) {
        // Nothing to follow: the action ends on its first step instead of idling for its duration.
        m_fDeltaT = 0;
        m_elapsed = m_fDuration;
        m_bFirstTick = false;
    } else {
        // The count - 1 segments share unit time equally: 5 points give 0.25 each.
        m_fDeltaT = 1.0f / float(count - 1);
    }
    if (pTarget) m_previousPosition = pTarget->getPosition();
    m_accumulatedDiff = CCPointZero;
}

void CCCardinalSplineTo::update(float time) {
    const unsigned int count = m_pPoints ? m_pPoints->count() : 0;
    // m_fDeltaT of 0 marks a start that found too few points.
    if (m_fDeltaT <= 0 || count == 0 || !m_pTarget) return;
    unsigned int p;
    float lt;
    // At time 1, pp2 clamps to the last point and lt = 1 lands exactly on it. Otherwise, for
    // example, time 0.6 with deltaT 0.25 gives p = 2 and lt = (0.6 - 0.5) / 0.25 = 0.4 of the
    // segment from point 2 to 3.
    if (time == 1) {
        p = count - 1;
        lt = 1;
    } else {
        p = static_cast<unsigned int>(time / m_fDeltaT);
        lt = (time - m_fDeltaT * float(p)) / m_fDeltaT;
    }
    // Indices before the first and after the last give the end points.
    auto at = [&](long index) {
        const long last = long(count) - 1;
        return m_pPoints->getControlPointAtIndex(static_cast<unsigned int>(std::min(std::max(index, 0L), last)));
    };
    CCPoint pp0 = at(long(p) - 1), pp1 = at(long(p)), pp2 = at(long(p) + 1), pp3 = at(long(p) + 2);
    CCPoint newPos = ccCardinalSplinePoint(pp0, pp1, pp2, pp3, m_fTension, lt);

    // Any move made by other code since the last step is summed and added, so the path shifts with
    // the node instead of pulling it back.
    const CCPoint& current = m_pTarget->getPosition();
    const CCPoint diff(current.x - m_previousPosition.x, current.y - m_previousPosition.y);
    if (diff.x != 0 || diff.y != 0) {
        m_accumulatedDiff = CCPoint(m_accumulatedDiff.x + diff.x, m_accumulatedDiff.y + diff.y);
        newPos = CCPoint(newPos.x + m_accumulatedDiff.x, newPos.y + m_accumulatedDiff.y);
    }
    // Virtual so the relative form can add its start position.
    updatePosition(newPos);
}

void CCCardinalSplineTo::updatePosition(CCPoint& newPos) {
    m_pTarget->setPosition(newPos);
    m_previousPosition = newPos;
}

CCActionInterval* CCCardinalSplineTo::reverse() {
    if (!m_pPoints) return nullptr;
    // The reversed array comes autoreleased and the new action retains it.
    return CCCardinalSplineTo::create(m_fDuration, m_pPoints->reverse(), m_fTension);
}

CCObject* CCCardinalSplineTo::copyWithZone(CCZone* pZone) {
    CCActionCopy<CCCardinalSplineTo> copy(pZone);
    CCActionInterval::copyWithZone(copy.zone());
    copy->m_fDuration = m_fDuration;  // as it is (the interval's copy takes 0 as no time)
    copy->m_fAskedDuration = m_fAskedDuration;
    copy->m_bShortened = m_bShortened;
    // Both actions share the array, so later edits to it reach both; the flag and asked duration
    // are copied first so fitDurationToPoints in the copy starts from the same state.
    copy->setPoints(m_pPoints);
    copy->m_fTension = m_fTension;
    return copy.get();
}

CCCardinalSplineBy* CCCardinalSplineBy::create(float duration, CCPointArray* points, float tension) {
    CCCardinalSplineBy* pRet = new CCCardinalSplineBy();
    return ccAutoreleasedOrNull(pRet, pRet->initWithDuration(duration, points, tension));
}

void CCCardinalSplineBy::startWithTarget(CCNode* pTarget) {
    CCCardinalSplineTo::startWithTarget(pTarget);
    // updatePosition adds this offset to every spline point.
    if (pTarget) m_startPosition = pTarget->getPosition();
}

void CCCardinalSplineBy::updatePosition(CCPoint& newPos) {
    const CCPoint p(newPos.x + m_startPosition.x, newPos.y + m_startPosition.y);
    m_pTarget->setPosition(p);
    // Stored with the offset so the next step's drift check compares with where the node was
    // really put.
    m_previousPosition = p;
}

CCActionInterval* CCCardinalSplineBy::reverse() {
    if (!m_pPoints) return nullptr;
    // copy() answers an owned array, released once its reversed copy exists.
    CCPointArray* copy = static_cast<CCPointArray*>(m_pPoints->copy());
    const unsigned int count = copy->count();
    // Into differences between neighbours.
    if (count > 0) {
        CCPoint previous = copy->getControlPointAtIndex(0);
        for (unsigned int i = 1; i < count; ++i) {
            CCPoint current = copy->getControlPointAtIndex(i);
            CCPoint d(current.x - previous.x, current.y - previous.y);
            copy->replaceControlPoint(d, i);
            previous = current;
        }
    }
    CCPointArray* reversed = copy->reverse();
    copy->release();
    // Example: (0,0), (10,0), (10,10) become differences (0,0), (10,0), (0,10), reversed (0,10),
    // (10,0), (0,0); the last one moves to the front as (0,0) and the running sums give (0,0),
    // (0,-10), (-10,-10), back from (10,10) to the start.
    if (count > 0) {
        CCPoint q = reversed->getControlPointAtIndex(count - 1);
        reversed->removeControlPointAtIndex(count - 1);
        CCPoint p(-q.x, -q.y);
        reversed->insertControlPoint(p, 0);
        for (unsigned int i = 1; i < count; ++i) {
            CCPoint current = reversed->getControlPointAtIndex(i);
            CCPoint next(p.x - current.x, p.y - current.y);
            reversed->replaceControlPoint(next, i);
            p = next;
        }
    }
    return CCCardinalSplineBy::create(m_fDuration, reversed, m_fTension);
}

CCObject* CCCardinalSplineBy::copyWithZone(CCZone* pZone) {
    CCActionCopy<CCCardinalSplineBy> copy(pZone);
    // m_startPosition is taken at start, so the relative form has nothing more to copy.
    return CCCardinalSplineTo::copyWithZone(copy.zone());
}

CCCatmullRomTo* CCCatmullRomTo::create(float duration, CCPointArray* points) {
    CCCatmullRomTo* pRet = new CCCatmullRomTo();
    return ccAutoreleasedOrNull(pRet, pRet->initWithDuration(duration, points));
}

bool CCCatmullRomTo::initWithDuration(float duration, CCPointArray* points) {
    // The cardinal-spline init with the tension fixed at 0.5.
    return CCCardinalSplineTo::initWithDuration(duration, points, 0.5f);
}

CCObject* CCCatmullRomTo::copyWithZone(CCZone* pZone) {
    CCActionCopy<CCCatmullRomTo> copy(pZone);
    return CCCardinalSplineTo::copyWithZone(copy.zone());
}

CCCatmullRomBy* CCCatmullRomBy::create(float duration, CCPointArray* points) {
    CCCatmullRomBy* pRet = new CCCatmullRomBy();
    return ccAutoreleasedOrNull(pRet, pRet->initWithDuration(duration, points));
}

bool CCCatmullRomBy::initWithDuration(float duration, CCPointArray* points) {
    // Goes through the absolute form's init, but updatePosition comes from CCCardinalSplineBy, so
    // the points are still relative to the start.
    return CCCardinalSplineTo::initWithDuration(duration, points, 0.5f);
}

CCObject* CCCatmullRomBy::copyWithZone(CCZone* pZone) {
    CCActionCopy<CCCatmullRomBy> copy(pZone);
    return CCCardinalSplineBy::copyWithZone(copy.zone());
}

}  // namespace e2d
