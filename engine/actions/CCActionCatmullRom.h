// Cardinal splines: the control-point array CCPointArray and ccCardinalSplinePoint,
// the point of one spline segment, which the drawing primitives draw through; and
// the spline actions that move a node along them, each segment taking an equal
// share of the duration.
#pragma once

#include <vector>

#include "actions/CCActionInterval.h"
#include "base/CCGeometry.h"
#include "base/CCObject.h"

namespace e2d {

class CCPointArray : public CCObject {
public:
    // Empty; autoreleased (the capacity is not used).
    static CCPointArray* create(unsigned int capacity);
    CCPointArray();
    // Frees the points.
    ~CCPointArray() override;
    // Empty point storage; true.
    bool initWithCapacity(unsigned int capacity);

    // Appends a copy.
    void addControlPoint(CCPoint controlPoint);
    // Inserts a copy before index (appends when index is past the end).
    void insertControlPoint(CCPoint& controlPoint, unsigned int index);
    // Overwrites the point at index; an index past the end is ignored.
    void replaceControlPoint(CCPoint& controlPoint, unsigned int index);
    // A copy of the point at index; an index past the last (also -1 passed as
    // unsigned) gives the last point. An empty array answers (0, 0).
    CCPoint getControlPointAtIndex(unsigned int index);
    // Removes and frees the point at index; an index past the end is ignored.
    void removeControlPointAtIndex(unsigned int index);
    unsigned int count();
    // A new autoreleased array with copies of the points in reverse order.
    CCPointArray* reverse();
    // Reverses the order in place.
    void reverseInline();
    // +1, caller releases: a new array with copies of the points.
    CCObject* copyWithZone(CCZone* zone) override;

    const std::vector<CCPoint*>* getControlPoints();
    // Frees the points held and takes ownership of controlPoints (heap-allocated,
    // its points too); null leaves the array empty.
    void setControlPoints(std::vector<CCPoint*>* controlPoints);

private:
    void freePoints();

    std::vector<CCPoint*>* m_pControlPoints;
};

// The point at t (0 to 1) of the cardinal-spline segment from p1 to p2, with p0 and
// p3 its neighbours; tension 0.5 is the Catmull-Rom spline.
CCPoint ccCardinalSplinePoint(CCPoint& p0, CCPoint& p1, CCPoint& p2, CCPoint& p3, float tension, float t);

// Moves its target through absolute control points. Fewer than two points leave
// nothing to follow: such a spline takes no time (whatever holds it, a sequence, an
// ease or a spawn, goes on at once), ends on its first step leaving the node where it
// is, and says so once in the log. The duration follows the points when they are set
// and again at start (a holder made in between keeps the timing it took then); with
// points to follow again, it is the duration it had, or the one set meanwhile.
class CCCardinalSplineTo : public CCActionInterval {
public:
    CCCardinalSplineTo();
    // Releases the points.
    ~CCCardinalSplineTo() override;

    // Autoreleased; null for a null array.
    static CCCardinalSplineTo* create(float duration, CCPointArray* points, float tension);
    bool initWithDuration(float duration, CCPointArray* points, float tension);

    CCPointArray* getPoints() { return m_pPoints; }
    // Retains the new array, releases the old one; null leaves the action without
    // points. The duration is the one set with two points or more, none below.
    void setPoints(CCPointArray* points);
    float getTension() const { return m_fTension; }

    void startWithTarget(CCNode* pTarget) override;
    void update(float time) override;
    // Through the reversed points; null without points.
    CCActionInterval* reverse() override;
    // Shares the point array.
    CCObject* copyWithZone(CCZone* pZone) override;
    // Places the node at newPos.
    virtual void updatePosition(CCPoint& newPos);

protected:
    // The duration for the points held now (none below two, logged once an action);
    // answers their count.
    unsigned int fitDurationToPoints();

    CCPointArray* m_pPoints;  // retained
    float m_fDeltaT;          // 0 while refused
    float m_fTension;
    float m_fAskedDuration;   // while cut short: the duration it takes back with two points or more
    bool m_bShortened;        // the duration is cut to none for want of points
    bool m_bReportedTooFew;
    CCPoint m_previousPosition;
    CCPoint m_accumulatedDiff;
};

// Moves its target through control points relative to where it starts.
class CCCardinalSplineBy : public CCCardinalSplineTo {
public:
    static CCCardinalSplineBy* create(float duration, CCPointArray* points, float tension);
    void startWithTarget(CCNode* pTarget) override;
    // Back through the same path to the start.
    CCActionInterval* reverse() override;
    CCObject* copyWithZone(CCZone* pZone) override;
    void updatePosition(CCPoint& newPos) override;

protected:
    CCPoint m_startPosition;
};

// A cardinal spline of tension 0.5 through absolute points.
class CCCatmullRomTo : public CCCardinalSplineTo {
public:
    static CCCatmullRomTo* create(float duration, CCPointArray* points);
    bool initWithDuration(float duration, CCPointArray* points);
    CCObject* copyWithZone(CCZone* pZone) override;
};

// A cardinal spline of tension 0.5 through relative points.
class CCCatmullRomBy : public CCCardinalSplineBy {
public:
    static CCCatmullRomBy* create(float duration, CCPointArray* points);
    bool initWithDuration(float duration, CCPointArray* points);
    CCObject* copyWithZone(CCZone* pZone) override;
};

}  // namespace e2d
