// Cardinal splines: the control-point array CCPointArray and ccCardinalSplinePoint,
// the point of one spline segment. The drawing primitives draw splines through
// them; the spline actions that move nodes along them build on the same two.
#pragma once

#include <vector>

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

}  // namespace e2d
