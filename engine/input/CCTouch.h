// CCTouch: one finger, its positions kept in view coordinates (y down) and answered
// in GL coordinates through the director; CCEvent: the event a touch arrives with.
#pragma once

#include "base/CCGeometry.h"
#include "base/CCObject.h"

namespace e2d {

class CCTouch : public CCObject {
public:
    CCTouch();

    // In GL coordinates.
    CCPoint getLocation() const;
    CCPoint getPreviousLocation() const;
    CCPoint getStartLocation() const;
    // getLocation minus getPreviousLocation.
    CCPoint getDelta() const;
    // In view coordinates.
    CCPoint getLocationInView() const { return m_point; }
    CCPoint getPreviousLocationInView() const { return m_prevPoint; }
    CCPoint getStartLocationInView() const { return m_startPoint; }

    // New position: the current one becomes the previous; the first also the start.
    void setTouchInfo(int id, float x, float y);
    int getID() const { return m_nId; }

private:
    int m_nId;
    bool m_startPointCaptured;
    CCPoint m_startPoint;
    CCPoint m_point;
    CCPoint m_prevPoint;
};

class CCEvent : public CCObject {};

}  // namespace e2d
