// CCDirector: projections, and conversions between view and GL coordinates.
#include "director/CCDirector.h"
#include "kmmath/kmGLMatrix.h"

namespace e2d {

namespace {

// projection x model-view.
void glToClipTransform(kmMat4* pTransform) {
    kmMat4 projection, modelview;
    kmGLGetMatrix(KM_GL_PROJECTION, &projection);
    kmGLGetMatrix(KM_GL_MODELVIEW, &modelview);
    kmMat4Mul(pTransform, &projection, &modelview);
}

}  // namespace

float CCDirector::getZEye() { return m_obWinSizeInPoints.height / 1.1566f; }

void CCDirector::setProjection(ccDirectorProjection kProjection) {
    const CCSize size = m_obWinSizeInPoints;
    setViewport();
    switch (kProjection) {
    case kCCDirectorProjection2D: {
        kmGLMatrixMode(KM_GL_PROJECTION);
        kmGLLoadIdentity();
        kmMat4 orthoMatrix;
        kmMat4Ortho(&orthoMatrix, 0, size.width, 0, size.height, -1024, 1024);
        kmGLMultMatrix(&orthoMatrix);
        kmGLMatrixMode(KM_GL_MODELVIEW);
        kmGLLoadIdentity();
        break;
    }
    case kCCDirectorProjection3D: {
        const float zeye = getZEye();
        kmGLMatrixMode(KM_GL_PROJECTION);
        kmGLLoadIdentity();
        kmMat4 perspective;
        // A degenerate window (no size yet) leaves the identity.
        if (kmMat4Perspective(&perspective, 60, size.width / size.height, 0.1f, zeye * 2))
            kmGLMultMatrix(&perspective);
        kmGLMatrixMode(KM_GL_MODELVIEW);
        kmGLLoadIdentity();
        kmVec3 eye, center, up;
        kmVec3Set(&eye, size.width / 2, size.height / 2, zeye);
        kmVec3Set(&center, size.width / 2, size.height / 2, 0.0f);
        kmVec3Set(&up, 0.0f, 1.0f, 0.0f);
        kmMat4 lookAt;
        kmMat4LookAtView(&lookAt, &eye, &center, &up);
        kmGLMultMatrix(&lookAt);
        break;
    }
    case kCCDirectorProjectionCustom:
        if (m_pProjectionDelegate) m_pProjectionDelegate->updateProjection();
        break;
    }
    m_eProjection = kProjection;
    markProjectionChanged();
}

CCPoint CCDirector::convertToGL(const CCPoint& uiPoint) {
    const CCSize glSize = m_obWinSizeInPoints;
    if (glSize.width == 0 || glSize.height == 0) return uiPoint;
    kmMat4 transform, transformInv;
    glToClipTransform(&transform);
    if (!kmMat4Invert(&transformInv, &transform)) return uiPoint;
    const float zClip = transform.mat[14] / transform.mat[15];
    kmVec3 clipCoord = {2.0f * uiPoint.x / glSize.width - 1.0f, 1.0f - 2.0f * uiPoint.y / glSize.height, zClip};
    kmVec3 glCoord;
    kmVec3TransformPoint(&glCoord, &clipCoord, &transformInv);
    return CCPoint(glCoord.x, glCoord.y);
}

CCPoint CCDirector::convertToUI(const CCPoint& glPoint) {
    kmMat4 transform;
    glToClipTransform(&transform);
    kmVec3 clipCoord;
    kmVec3 glCoord = {glPoint.x, glPoint.y, 0.0f};
    kmVec3TransformPoint(&clipCoord, &glCoord, &transform);
    const CCSize glSize = m_obWinSizeInPoints;
    return CCPoint(glSize.width * (clipCoord.x * 0.5f + 0.5f), glSize.height * (-clipCoord.y * 0.5f + 0.5f));
}

CCSize CCDirector::getWinSizeInPixels() const {
    return CCSize(m_obWinSizeInPoints.width * m_fContentScaleFactor,
                  m_obWinSizeInPoints.height * m_fContentScaleFactor);
}

void CCDirector::setContentScaleFactor(float scaleFactor) {
    if (scaleFactor == m_fContentScaleFactor) return;
    m_fContentScaleFactor = scaleFactor;
    createStatsLabel();
}

}  // namespace e2d
