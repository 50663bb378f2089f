// CCCamera: eye, centre and up vectors and the look-at matrix built from them.
#include "nodes/CCCamera.h"

#include <cfloat>

#include "base/CCString.h"
#include "kmmath/kmGLMatrix.h"

namespace e2d {

CCCamera::CCCamera() { init(); }

void CCCamera::init() { restore(); }

// Resets every vector to its default and clears the dirty flag, so the next locate multiplies by
// the identity rather than building a look-at matrix. Any setter, or setDirty(true), makes locate
// rebuild again.
void CCCamera::restore() {
    m_fEyeX = m_fEyeY = 0.0f;
    // The eye sits FLT_EPSILON along z rather than at zero, so it never coincides with the centre
    // and a look-at built from the defaults still has a view direction.
    m_fEyeZ = getZEye();
    m_fCenterX = m_fCenterY = m_fCenterZ = 0.0f;
    m_fUpX = 0.0f;
    m_fUpY = 1.0f;
    m_fUpZ = 0.0f;
    kmMat4SetIdentity(&m_lookupMatrix);
    m_bDirty = false;
}

const char* CCCamera::description() {
    return CCString::createWithFormat("<CCCamera | center = (%.2f,%.2f,%.2f)>", m_fCenterX, m_fCenterY, m_fCenterZ)
        ->getCString();
}

// The matrix is rebuilt only when dirty, but it is multiplied onto the current kmGL matrix on
// every call. Calling locate twice under one matrix therefore applies the camera twice.
void CCCamera::locate() {
    if (m_bDirty) {
        kmVec3 eye, center, up;
        kmVec3Set(&eye, m_fEyeX, m_fEyeY, m_fEyeZ);
        kmVec3Set(&center, m_fCenterX, m_fCenterY, m_fCenterZ);
        kmVec3Set(&up, m_fUpX, m_fUpY, m_fUpZ);
        kmMat4LookAtView(&m_lookupMatrix, &eye, &center, &up);
        m_bDirty = false;
    }
    kmGLMultMatrix(&m_lookupMatrix);
}

// Each setter only stores its values and marks the camera dirty. The matrix cost falls on the next
// locate.
void CCCamera::setEyeXYZ(float fEyeX, float fEyeY, float fEyeZ) {
    m_fEyeX = fEyeX;
    m_fEyeY = fEyeY;
    m_fEyeZ = fEyeZ;
    m_bDirty = true;
}

void CCCamera::setCenterXYZ(float fCenterX, float fCenterY, float fCenterZ) {
    m_fCenterX = fCenterX;
    m_fCenterY = fCenterY;
    m_fCenterZ = fCenterZ;
    m_bDirty = true;
}

void CCCamera::setUpXYZ(float fUpX, float fUpY, float fUpZ) {
    m_fUpX = fUpX;
    m_fUpY = fUpY;
    m_fUpZ = fUpZ;
    m_bDirty = true;
}

void CCCamera::getEyeXYZ(float* pEyeX, float* pEyeY, float* pEyeZ) const {
    *pEyeX = m_fEyeX;
    *pEyeY = m_fEyeY;
    *pEyeZ = m_fEyeZ;
}

void CCCamera::getCenterXYZ(float* pCenterX, float* pCenterY, float* pCenterZ) const {
    *pCenterX = m_fCenterX;
    *pCenterY = m_fCenterY;
    *pCenterZ = m_fCenterZ;
}

void CCCamera::getUpXYZ(float* pUpX, float* pUpY, float* pUpZ) const {
    *pUpX = m_fUpX;
    *pUpY = m_fUpY;
    *pUpZ = m_fUpZ;
}

float CCCamera::getZEye() { return FLT_EPSILON; }

}  // namespace e2d
