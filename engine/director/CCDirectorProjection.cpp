// CCDirector: projections, and conversions between view and GL coordinates.
#include <cmath>
#include <utility>

#include "director/CCDirector.h"
#include "kmmath/kmGLMatrix.h"

namespace e2d {

namespace {

// out = projection x model-view in double precision.
void glToClipTransformInDouble(double out[16]) {
    // The kazmath matrices are column-major, so element (row r, column c) sits at index 4*c + r.
    // Each float is widened to double before it is multiplied, so the products are not rounded to
    // float.
    kmMat4 projection, modelview;
    kmGLGetMatrix(KM_GL_PROJECTION, &projection);
    kmGLGetMatrix(KM_GL_MODELVIEW, &modelview);
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            double sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += static_cast<double>(projection.mat[4 * k + r]) * modelview.mat[4 * c + k];
            out[4 * c + r] = sum;
        }
    }
}

// out = m^-1 by Gauss-Jordan elimination with partial pivoting. Touches go through
// this: in single precision the look-at's large translation against the
// perspective loses up to a third of a point. False for a singular m.
bool invertInDouble(const double m[16], double out[16]) {
    double a[4][8];
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            a[r][c] = m[4 * c + r];
            a[r][c + 4] = r == c ? 1.0 : 0.0;
        }
    }
    for (int col = 0; col < 4; ++col) {
        // Partial pivoting takes the row with the largest magnitude in this column, at or below
        // the diagonal. False is returned only for an exact zero, so a nearly singular matrix is
        // still inverted.
        int pivot = col;
        for (int r = col + 1; r < 4; ++r)
            if (std::fabs(a[r][col]) > std::fabs(a[pivot][col])) pivot = r;
        if (a[pivot][col] == 0.0) return false;
        if (pivot != col)
            for (int c = 0; c < 8; ++c) std::swap(a[pivot][c], a[col][c]);
        const double scale = 1.0 / a[col][col];
        for (int c = 0; c < 8; ++c) a[col][c] *= scale;
        for (int r = 0; r < 4; ++r) {
            if (r == col || a[r][col] == 0.0) continue;
            const double f = a[r][col];
            for (int c = 0; c < 8; ++c) a[r][c] -= f * a[col][c];
        }
    }
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) out[4 * c + r] = a[r][c + 4];
    return true;
}

}  // namespace

// This is the window height in points divided by a fixed constant. Example: a height of 320 gives
// about 276.7. The 3D case uses it as the eye's distance from the z = 0 plane.
float CCDirector::getZEye() { return m_obWinSizeInPoints.height / 1.1566f; }

void CCDirector::setProjection(ccDirectorProjection kProjection) {
    const CCSize size = m_obWinSizeInPoints;
    // The viewport is set first, so it matches m_obWinSizeInPoints before the matrices are
    // rebuilt.
    setViewport();
    switch (kProjection) {
        case kCCDirectorProjection2D: {
            kmGLMatrixMode(KM_GL_PROJECTION);
            kmGLLoadIdentity();
            kmMat4 orthoMatrix;
            // GL units become points, with the origin at the bottom-left: x spans 0 to width, y
            // spans 0 to height, and depth spans -1024 to 1024.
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
            // The eye sits at zeye above the window's centre and looks straight down -z, with +y
            // up. The far plane at 2 * zeye puts z = 0 halfway between the eye and the far plane.
            kmVec3Set(&eye, size.width / 2, size.height / 2, zeye);
            kmVec3Set(&center, size.width / 2, size.height / 2, 0.0f);
            kmVec3Set(&up, 0.0f, 1.0f, 0.0f);
            kmMat4 lookAt;
            kmMat4LookAtView(&lookAt, &eye, &center, &up);
            kmGLMultMatrix(&lookAt);
            break;
        }
        // Without a delegate, the matrix stacks are left as they were, yet the mode is still
        // recorded.
        case kCCDirectorProjectionCustom:
            if (m_pProjectionDelegate) m_pProjectionDelegate->updateProjection();
            break;
    }
    // markProjectionChanged marks the GL state cache's projection matrix as dirty, so the new
    // matrices are picked up.
    m_eProjection = kProjection;
    markProjectionChanged();
}

CCPoint CCDirector::convertToGL(const CCPoint& uiPoint) {
    const CCSize glSize = m_obWinSizeInPoints;
    if (glSize.width == 0 || glSize.height == 0) return uiPoint;
    double transform[16], inverse[16];
    glToClipTransformInDouble(transform);
    if (!invertInDouble(transform, inverse)) return uiPoint;
    // This is the depth, after the w divide, of GL point (0,0,0). Unprojecting at that depth lands
    // on the plane through the origin that faces the camera, which under the 3D look-at is z = 0.
    const double zClip = transform[14] / transform[15];
    // UI points have a top-left origin with y pointing down. Example at 480x320: UI (120, 80)
    // becomes (-0.5, 0.5).
    const double clip[4] = {2.0 * uiPoint.x / glSize.width - 1.0, 1.0 - 2.0 * uiPoint.y / glSize.height, zClip, 1.0};
    double gl[4];
    for (int r = 0; r < 4; ++r)
        gl[r] = inverse[r] * clip[0] + inverse[4 + r] * clip[1] + inverse[8 + r] * clip[2] + inverse[12 + r] * clip[3];
    // Dividing by w undoes the perspective divide.
    return CCPoint(static_cast<float>(gl[0] / gl[3]), static_cast<float>(gl[1] / gl[3]));
}

CCPoint CCDirector::convertToUI(const CCPoint& glPoint) {
    double transform[16];
    glToClipTransformInDouble(transform);
    double clip[4];
    // glPoint is taken as (x, y, 0, 1), so the z column transform[8 + r] drops out.
    for (int r = 0; r < 4; ++r) clip[r] = transform[r] * glPoint.x + transform[4 + r] * glPoint.y + transform[12 + r];
    const double cx = clip[0] / clip[3];
    const double cy = clip[1] / clip[3];
    const CCSize glSize = m_obWinSizeInPoints;
    return CCPoint(static_cast<float>(glSize.width * (cx * 0.5 + 0.5)),
                   static_cast<float>(glSize.height * (0.5 - cy * 0.5)));
}

CCSize CCDirector::getWinSizeInPixels() const {
    // Example: 480x320 points at a factor of 2 gives 960x640 pixels.
    return CCSize(m_obWinSizeInPoints.width * m_fContentScaleFactor,
                  m_obWinSizeInPoints.height * m_fContentScaleFactor);
}

void CCDirector::setContentScaleFactor(float scaleFactor) {
    // An unchanged factor returns early. Any other factor rebuilds the stats labels.
    if (scaleFactor == m_fContentScaleFactor) return;
    m_fContentScaleFactor = scaleFactor;
    createStatsLabel();
}

}  // namespace e2d
