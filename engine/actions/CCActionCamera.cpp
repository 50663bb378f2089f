// Camera actions: the orbit of a node's camera eye.
#include "actions/CCActionCamera.h"

#include <cfloat>
#include <cmath>

#include "actions/ccActionCopy.h"
#include "nodes/CCCamera.h"
#include "nodes/CCNode.h"

namespace e2d {

namespace {

// Degree and radian factors: init converts the deltas once, so update only multiplies them by
// time.
constexpr float kDegToRad = 0.017453292f;
constexpr float kRadToDeg = 57.29578f;
constexpr float kPi = 3.1415927f;

}  // namespace

// Every camera action reverses by being wrapped in CCReverseTime rather than by building a new
// action.
CCActionInterval* CCActionCamera::reverse() { return CCReverseTime::create(this); }

CCOrbitCamera* CCOrbitCamera::create(float t, float radius, float deltaRadius, float angleZ, float deltaAngleZ,
                                     float angleX, float deltaAngleX) {
    CCOrbitCamera* pRet = new CCOrbitCamera();
    pRet->initWithDuration(t, radius, deltaRadius, angleZ, deltaAngleZ, angleX, deltaAngleX);
    pRet->autorelease();
    return pRet;
}

bool CCOrbitCamera::initWithDuration(float t, float radius, float deltaRadius, float angleZ, float deltaAngleZ,
                                     float angleX, float deltaAngleX) {
    if (!CCActionInterval::initWithDuration(t)) return false;
    m_fRadius = radius;
    m_fDeltaRadius = deltaRadius;
    m_fAngleZ = angleZ;
    m_fDeltaAngleZ = deltaAngleZ;
    m_fAngleX = angleX;
    m_fDeltaAngleX = deltaAngleX;
    // The degree fields are kept for copyWithZone; update uses only the radian values.
    m_fRadDeltaZ = deltaAngleZ * kDegToRad;
    m_fRadDeltaX = deltaAngleX * kDegToRad;
    return true;
}

void CCOrbitCamera::sphericalRadius(float* newRadius, float* zenith, float* azimuth) {
    float ex = 0, ey = 0, ez = 0, cx = 0, cy = 0, cz = 0;
    // Without a target every coordinate stays 0 and the epsilon guards take over: zenith is
    // acos(0) = pi/2, azimuth asin(0) = 0 and the radius FLT_EPSILON over the eye distance.
    if (m_pTarget) {
        CCCamera* pCamera = m_pTarget->getCamera();
        pCamera->getEyeXYZ(&ex, &ey, &ez);
        pCamera->getCenterXYZ(&cx, &cy, &cz);
    }
    const float x = ex - cx, y = ey - cy, z = ez - cz;
    float r = sqrtf(x * x + y * y + z * z);
    float s = sqrtf(x * x + y * y);
    // An exact zero is replaced so the divisions below stay finite; an eye straight above the
    // centre (x = y = 0) gets azimuth 0.
    if (s == 0.0f) s = FLT_EPSILON;
    if (r == 0.0f) r = FLT_EPSILON;
    const float zen = acosf(z / r);
    // asin only reaches -90 to 90 degrees, so negative x is mirrored: x = -1, y = 0 gives pi - 0 =
    // pi.
    const float azi = x < 0 ? kPi - asinf(y / s) : asinf(y / s);
    if (newRadius) *newRadius = r / CCCamera::getZEye();
    if (zenith) *zenith = zen;
    if (azimuth) *azimuth = azi;
}

void CCOrbitCamera::startWithTarget(CCNode* pTarget) {
    CCActionInterval::startWithTarget(pTarget);
    float r = 0, zenith = 0, azimuth = 0;
    sphericalRadius(&r, &zenith, &azimuth);
    // NaN means take it from the camera; angles are turned into degrees to match what create
    // takes, then both start angles go to radians for update.
    if (std::isnan(m_fRadius)) m_fRadius = r;
    if (std::isnan(m_fAngleZ)) m_fAngleZ = zenith * kRadToDeg;
    if (std::isnan(m_fAngleX)) m_fAngleX = azimuth * kRadToDeg;
    m_fRadZ = m_fAngleZ * kDegToRad;
    m_fRadX = m_fAngleX * kDegToRad;
}

void CCOrbitCamera::update(float time) {
    if (!m_pTarget) return;
    // Example: radius 1 with delta 1 at time 0.5 gives 1.5 default eye distances; za is measured
    // from the z axis, so za = pi/2 and xa = 0 put the eye at (r, 0, 0).
    const float r = (m_fRadius + m_fDeltaRadius * time) * CCCamera::getZEye();
    const float za = m_fRadZ + m_fRadDeltaZ * time;
    const float xa = m_fRadX + m_fRadDeltaX * time;
    m_pTarget->getCamera()->setEyeXYZ(r * sinf(za) * cosf(xa), r * sinf(za) * sinf(xa), r * cosf(za));
}

CCObject* CCOrbitCamera::copyWithZone(CCZone* pZone) {
    CCActionCopy<CCOrbitCamera> copy(pZone);
    CCActionInterval::copyWithZone(copy.zone());
    // Copied after start, the radius and angles are the values taken from the camera, not the NaN
    // passed to create.
    copy->initWithDuration(m_fDuration, m_fRadius, m_fDeltaRadius, m_fAngleZ, m_fDeltaAngleZ, m_fAngleX,
                           m_fDeltaAngleX);
    return copy.get();
}

}  // namespace e2d
