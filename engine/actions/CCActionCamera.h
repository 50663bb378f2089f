// Camera actions: they move the eye of the target's camera. CCOrbitCamera turns the
// eye over a sphere about the camera's centre, its radius and two angles changing
// linearly over the duration.
#pragma once

#include "actions/CCActionInterval.h"

namespace e2d {

class CCActionCamera : public CCActionInterval {
public:
    // The same action played backwards.
    CCActionInterval* reverse() override;
};

class CCOrbitCamera : public CCActionCamera {
public:
    // Autoreleased. Angles in degrees; the radius in units of the default eye
    // distance. A NaN radius or start angle is taken from the camera at start.
    static CCOrbitCamera* create(float t, float radius, float deltaRadius, float angleZ, float deltaAngleZ,
                                 float angleX, float deltaAngleX);
    bool initWithDuration(float t, float radius, float deltaRadius, float angleZ, float deltaAngleZ, float angleX,
                          float deltaAngleX);

    // The target camera's eye about its centre: radius (in default eye distances),
    // zenith and azimuth (radians).
    void sphericalRadius(float* newRadius, float* zenith, float* azimuth);

    void startWithTarget(CCNode* pTarget) override;
    void update(float time) override;
    CCObject* copyWithZone(CCZone* pZone) override;

protected:
    float m_fRadius = 0;
    float m_fDeltaRadius = 0;
    float m_fAngleZ = 0;
    float m_fDeltaAngleZ = 0;
    float m_fAngleX = 0;
    float m_fDeltaAngleX = 0;
    float m_fRadZ = 0;
    float m_fRadDeltaZ = 0;
    float m_fRadX = 0;
    float m_fRadDeltaX = 0;
};

}  // namespace e2d
