// CCEGLViewProtocol: frame and design sizes, resolution policies, and points to
// pixels for the viewport and scissor.
#include "platform/CCEGLViewProtocol.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "director/CCDirector.h"
#include "gl/CCGL.h"
#include "platform/CCCommon.h"

namespace e2d {

CCEGLViewProtocol::CCEGLViewProtocol()
    : m_pDelegate(nullptr), m_fScaleX(1.0f), m_fScaleY(1.0f), m_eResolutionPolicy(kResolutionUnKnown) {
    memset(m_szViewName, 0, sizeof(m_szViewName));
}

CCEGLViewProtocol::~CCEGLViewProtocol() {}

const CCSize& CCEGLViewProtocol::getFrameSize() const { return m_obScreenSize; }

namespace {

bool isFinitePositive(float v) { return std::isfinite(v) && v > 0.0f; }

// Pixel rectangle of a rectangle in design points (x * scale + origin): false when a
// value is not finite or lies beyond the integers GL takes.
bool toPixels(float x, float y, float w, float h, float fScaleX, float fScaleY, const CCPoint& origin, GLint out[4]) {
    const float values[4] = {x * fScaleX + origin.x, y * fScaleY + origin.y, w * fScaleX, h * fScaleY};
    for (int i = 0; i < 4; ++i) {
        if (!std::isfinite(values[i]) || std::fabs(double(values[i])) > double(std::numeric_limits<GLint>::max()))
            return false;
        out[i] = static_cast<GLint>(values[i]);
    }
    return true;
}

// Logs, the first time only, a box refused by the call.
void reportRefusedBox(bool& rbReported, const char* pszCall, float x, float y, float w, float h) {
    if (rbReported) return;
    rbReported = true;
    CCLog("CCEGLViewProtocol::%s: %g, %g, %g x %g is no box in pixels GL takes; refused", pszCall, double(x),
          double(y), double(w), double(h));
}

}  // namespace

void CCEGLViewProtocol::setFrameSize(float width, float height) {
    if (!isFinitePositive(width) || !isFinitePositive(height)) {
        CCLog("CCEGLViewProtocol::setFrameSize: %g x %g is no size; the frame stays %g x %g", double(width),
              double(height), double(m_obScreenSize.width), double(m_obScreenSize.height));
        return;
    }
    m_obDesignResolutionSize = m_obScreenSize = CCSizeMake(width, height);
}

const CCSize& CCEGLViewProtocol::getDesignResolutionSize() const { return m_obDesignResolutionSize; }

void CCEGLViewProtocol::setDesignResolutionSize(float width, float height, ResolutionPolicy resolutionPolicy) {
    CCSize design(width, height);
    float fScaleX = m_obScreenSize.width / width;
    float fScaleY = m_obScreenSize.height / height;
    switch (resolutionPolicy) {
        case kResolutionNoBorder: fScaleX = fScaleY = std::max(fScaleX, fScaleY); break;
        case kResolutionShowAll: fScaleX = fScaleY = std::min(fScaleX, fScaleY); break;
        case kResolutionFixedHeight:
            fScaleX = fScaleY;
            design.width = ceilf(m_obScreenSize.width / fScaleX);
            break;
        case kResolutionFixedWidth:
            fScaleY = fScaleX;
            design.height = ceilf(m_obScreenSize.height / fScaleY);
            break;
        default: break;
    }
    // A size, or the scales it gives, not finite and positive would reach GL as a
    // viewport or texture far beyond what it takes.
    // (scales of 0 stand until a frame size comes, as before one is set)
    if (!isFinitePositive(width) || !isFinitePositive(height) || !isFinitePositive(design.width) ||
        !isFinitePositive(design.height) || !std::isfinite(fScaleX) || !std::isfinite(fScaleY) || fScaleX < 0 ||
        fScaleY < 0) {
        CCLog("CCEGLViewProtocol::setDesignResolutionSize: %g x %g is no size for a %g x %g frame; the design stays "
              "%g x %g",
              double(width), double(height), double(m_obScreenSize.width), double(m_obScreenSize.height),
              double(m_obDesignResolutionSize.width), double(m_obDesignResolutionSize.height));
        return;
    }
    m_obDesignResolutionSize = design;
    m_fScaleX = fScaleX;
    m_fScaleY = fScaleY;
    float viewPortW = m_obDesignResolutionSize.width * m_fScaleX;
    float viewPortH = m_obDesignResolutionSize.height * m_fScaleY;
    m_obViewPortRect.setRect((m_obScreenSize.width - viewPortW) / 2, (m_obScreenSize.height - viewPortH) / 2, viewPortW,
                             viewPortH);
    m_eResolutionPolicy = resolutionPolicy;
    refreshDirector();
}

CCSize CCEGLViewProtocol::getVisibleSize() const {
    if (m_eResolutionPolicy == kResolutionNoBorder) {
        return CCSizeMake(m_obScreenSize.width / m_fScaleX, m_obScreenSize.height / m_fScaleY);
    }
    return m_obDesignResolutionSize;
}

CCPoint CCEGLViewProtocol::getVisibleOrigin() const {
    if (m_eResolutionPolicy == kResolutionNoBorder) {
        CCSize visible = getVisibleSize();
        return CCPointMake((m_obDesignResolutionSize.width - visible.width) / 2,
                           (m_obDesignResolutionSize.height - visible.height) / 2);
    }
    return CCPointZero;
}

void CCEGLViewProtocol::setTouchDelegate(EGLTouchDelegate* pDelegate) { m_pDelegate = pDelegate; }

void CCEGLViewProtocol::setViewPortInPoints(float x, float y, float w, float h) {
    GLint box[4];
    static bool s_bReported = false;  // a drawing pass may ask every frame
    // (GL takes a viewport of no pixels, and draws nothing there)
    const bool bOk =
        toPixels(x, y, w, h, m_fScaleX, m_fScaleY, m_obViewPortRect.origin, box) && box[2] >= 0 && box[3] >= 0;
    if (!bOk) return reportRefusedBox(s_bReported, "setViewPortInPoints", x, y, w, h);
    glViewport(box[0], box[1], box[2], box[3]);
}

void CCEGLViewProtocol::setScissorInPoints(float x, float y, float w, float h) {
    GLint box[4];
    static bool s_bReported = false;  // a clipping node may ask every frame
    if (!toPixels(x, y, w, h, m_fScaleX, m_fScaleY, m_obViewPortRect.origin, box)) {
        return reportRefusedBox(s_bReported, "setScissorInPoints", x, y, w, h);
    }
    glScissor(box[0], box[1], box[2], box[3]);
}

bool CCEGLViewProtocol::isScissorEnabled() { return glIsEnabled(GL_SCISSOR_TEST) != GL_FALSE; }

CCRect CCEGLViewProtocol::getScissorRect() {
    GLfloat box[4] = {0, 0, 0, 0};
    glGetFloatv(GL_SCISSOR_BOX, box);
    return CCRect((box[0] - m_obViewPortRect.origin.x) / m_fScaleX, (box[1] - m_obViewPortRect.origin.y) / m_fScaleY,
                  box[2] / m_fScaleX, box[3] / m_fScaleY);
}

void CCEGLViewProtocol::setViewName(const char* pszViewName) {
    if (!pszViewName || !*pszViewName) return;
    // The last byte stays the terminator, so the field always reads as text.
    strncpy(m_szViewName, pszViewName, sizeof(m_szViewName) - 1);
    m_szViewName[sizeof(m_szViewName) - 1] = '\0';
}

CCPoint CCEGLViewProtocol::toDesignPoint(float x, float y) const {
    return CCPointMake((x - m_obViewPortRect.origin.x) / m_fScaleX, (y - m_obViewPortRect.origin.y) / m_fScaleY);
}

void CCEGLViewProtocol::refreshDirector() {
    if (CCDirector::hasSharedDirector()) CCDirector::sharedDirector()->updateWinSize(m_obDesignResolutionSize);
}

}  // namespace e2d
