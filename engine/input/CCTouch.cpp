// CCTouch: positions in view coordinates, converted to GL coordinates on request.
#include "input/CCTouch.h"

#include "director/CCDirector.h"

namespace e2d {

CCTouch::CCTouch() : m_nId(0), m_startPointCaptured(false) {}

// Converted on every call through the director, so the answer follows its current conversion.
CCPoint CCTouch::getLocation() const { return CCDirector::sharedDirector()->convertToGL(m_point); }

CCPoint CCTouch::getPreviousLocation() const { return CCDirector::sharedDirector()->convertToGL(m_prevPoint); }

CCPoint CCTouch::getStartLocation() const { return CCDirector::sharedDirector()->convertToGL(m_startPoint); }

// Example: GL locations (10, 20) now and (4, 25) before give (6, -5).
CCPoint CCTouch::getDelta() const { return getLocation() - getPreviousLocation(); }

void CCTouch::setTouchInfo(int id, float x, float y) {
    m_nId = id;
    m_prevPoint = m_point;
    m_point = CCPoint(x, y);
    // Captured only once per touch object; later calls move only the current and previous points.
    if (!m_startPointCaptured) {
        m_startPoint = m_point;
        m_startPointCaptured = true;
    }
}

}  // namespace e2d
