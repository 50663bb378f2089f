// CCCamera: a node's optional look-at camera, applied after the node's own
// transform while no grid effect is active on the node.
#pragma once

#include "base/CCObject.h"
#include "kmmath/kmMat4.h"

namespace e2d {

class CCCamera : public CCObject {
public:
    CCCamera();

    // Eye (0, 0, FLT_EPSILON), centre (0, 0, 0), up (0, 1, 0), identity look-at.
    void init();
    void restore();
    // "<CCCamera | center = (%.2f,%.2f,%.2f)>", held by an autoreleased string.
    const char* description();

    // Rebuilds the look-at matrix when dirty, then multiplies it onto the current matrix.
    void locate();

    void setEyeXYZ(float fEyeX, float fEyeY, float fEyeZ);
    void setCenterXYZ(float fCenterX, float fCenterY, float fCenterZ);
    void setUpXYZ(float fUpX, float fUpY, float fUpZ);
    void getEyeXYZ(float* pEyeX, float* pEyeY, float* pEyeZ) const;
    void getCenterXYZ(float* pCenterX, float* pCenterY, float* pCenterZ) const;
    void getUpXYZ(float* pUpX, float* pUpY, float* pUpZ) const;

    bool isDirty() const { return m_bDirty; }
    void setDirty(bool bValue) { m_bDirty = bValue; }

    // The default eye's distance from the centre: FLT_EPSILON.
    static float getZEye();

private:
    float m_fEyeX, m_fEyeY, m_fEyeZ;
    float m_fCenterX, m_fCenterY, m_fCenterZ;
    float m_fUpX, m_fUpY, m_fUpZ;
    bool m_bDirty;
    kmMat4 m_lookupMatrix;
};

}  // namespace e2d
