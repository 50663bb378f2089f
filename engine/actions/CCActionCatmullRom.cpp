// CCPointArray and the cardinal-spline segment point.
#include "actions/CCActionCatmullRom.h"

#include <algorithm>

namespace e2d {

CCPointArray* CCPointArray::create(unsigned int capacity) {
    CCPointArray* points = new CCPointArray();
    points->initWithCapacity(capacity);
    points->autorelease();
    return points;
}

CCPointArray::CCPointArray() : m_pControlPoints(nullptr) {}

CCPointArray::~CCPointArray() { freePoints(); }

void CCPointArray::freePoints() {
    if (!m_pControlPoints) return;
    for (CCPoint* point : *m_pControlPoints) delete point;
    delete m_pControlPoints;
    m_pControlPoints = nullptr;
}

bool CCPointArray::initWithCapacity(unsigned int) {
    freePoints();
    m_pControlPoints = new std::vector<CCPoint*>();
    return true;
}

void CCPointArray::addControlPoint(CCPoint controlPoint) {
    if (!m_pControlPoints) initWithCapacity(0);
    m_pControlPoints->push_back(new CCPoint(controlPoint));
}

void CCPointArray::insertControlPoint(CCPoint& controlPoint, unsigned int index) {
    if (!m_pControlPoints) initWithCapacity(0);
    size_t at = std::min<size_t>(index, m_pControlPoints->size());
    m_pControlPoints->insert(m_pControlPoints->begin() + at, new CCPoint(controlPoint));
}

void CCPointArray::replaceControlPoint(CCPoint& controlPoint, unsigned int index) {
    if (index < count()) *(*m_pControlPoints)[index] = controlPoint;
}

CCPoint CCPointArray::getControlPointAtIndex(unsigned int index) {
    unsigned int n = count();
    if (n == 0) return CCPointZero;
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
    for (unsigned int i = count(); i > 0; --i) reversed->addControlPoint(*(*m_pControlPoints)[i - 1]);
    return reversed;
}

void CCPointArray::reverseInline() {
    unsigned int n = count();
    for (unsigned int i = 0; i < n / 2; ++i) std::swap(*(*m_pControlPoints)[i], *(*m_pControlPoints)[n - 1 - i]);
}

CCObject* CCPointArray::copyWithZone(CCZone*) {
    CCPointArray* copy = new CCPointArray();
    copy->initWithCapacity(count());
    for (unsigned int i = 0; i < count(); ++i) copy->addControlPoint(*(*m_pControlPoints)[i]);
    return copy;
}

const std::vector<CCPoint*>* CCPointArray::getControlPoints() { return m_pControlPoints; }

void CCPointArray::setControlPoints(std::vector<CCPoint*>* controlPoints) {
    if (controlPoints == m_pControlPoints) return;
    freePoints();
    m_pControlPoints = controlPoints;
}

CCPoint ccCardinalSplinePoint(CCPoint& p0, CCPoint& p1, CCPoint& p2, CCPoint& p3, float tension, float t) {
    float t2 = t * t;
    float t3 = t2 * t;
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
