// CCTextInputField: drawn over the scene at the end of the frame, in surface
// pixels: the text (or its dots, or the placeholder in grey) left in the text
// rectangle, centred vertically and clipped to it, and the caret after the text
// while the field holds the keyboard.
#include <algorithm>
#include <cmath>

#include "gl/CCDrawingPrimitives.h"
#include "gl/CCGL.h"
#include "kmmath/kmGLMatrix.h"
#include "labels/CCLabelTTF.h"
#include "platform/CCTextInputField.h"

namespace e2d {

namespace {

constexpr float kPlaceholderGrey = 0.7f;
constexpr float kCaretWidth = 2.0f;

GLubyte toByte(float f) { return static_cast<GLubyte>(std::min(std::max(f, 0.0f), 1.0f) * 255.0f + 0.5f); }

// Pixel coordinates with y up over the whole surface, for the duration of a draw.
class SurfacePixels {
public:
    explicit SurfacePixels(const CCGLSurfaceView& view) {
        glGetIntegerv(GL_VIEWPORT, m_viewport);
        glViewport(0, 0, view.getWidth(), view.getHeight());
        kmMat4 ortho;
        kmMat4Ortho(&ortho, 0, static_cast<float>(view.getWidth()), 0, static_cast<float>(view.getHeight()), -1024,
                    1024);
        kmGLMatrixMode(KM_GL_PROJECTION);
        kmGLPushMatrix();
        kmGLLoadMatrix(&ortho);
        kmGLMatrixMode(KM_GL_MODELVIEW);
        kmGLPushMatrix();
        kmGLLoadIdentity();
    }
    ~SurfacePixels() {
        kmGLMatrixMode(KM_GL_MODELVIEW);
        kmGLPopMatrix();
        kmGLMatrixMode(KM_GL_PROJECTION);
        kmGLPopMatrix();
        kmGLMatrixMode(KM_GL_MODELVIEW);
        glViewport(m_viewport[0], m_viewport[1], m_viewport[2], m_viewport[3]);
    }

private:
    GLint m_viewport[4];
};

// The text rectangle within the surface, y up; false when nothing of it is there.
bool visiblePart(const CCRect& rect, const CCGLSurfaceView& view, CCRect& part) {
    const float w = static_cast<float>(view.getWidth()), h = static_cast<float>(view.getHeight());
    for (float v : {rect.origin.x, rect.origin.y, rect.size.width, rect.size.height}) {
        if (!std::isfinite(v)) return false;
    }
    const float left = std::max(rect.origin.x, 0.0f), right = std::min(rect.origin.x + rect.size.width, w);
    const float top = std::max(rect.origin.y, 0.0f), bottom = std::min(rect.origin.y + rect.size.height, h);
    if (right <= left || bottom <= top) return false;
    part.setRect(left, h - bottom, right - left, bottom - top);
    return true;
}

}  // namespace

void CCTextInputField::drawInView(CCGLSurfaceView& view) {
    // The field lies on the view's frame: it moves up with it.
    CCRect rect = textRect();
    rect.origin.y -= view.getLift();
    CCRect clip;
    if (m_bHidden || !visiblePart(rect, view, clip)) return;
    if (!m_pLabel) {
        m_pLabel = CCLabelTTF::create("", m_strFontName.c_str(), m_fFontSize);
        if (!m_pLabel) return;
        m_pLabel->retain();
        m_pLabel->setAnchorPoint(CCPoint(0, 0.5f));
    }
    const bool bPlaceholder = m_strText.empty();
    const ccColor4F color = bPlaceholder ? ccc4f(kPlaceholderGrey, kPlaceholderGrey, kPlaceholderGrey, 1) : m_obColor;
    // A size from a script may be anything: the text is drawn at most the surface's height.
    const float fSize = std::min(m_fFontSize, static_cast<float>(view.getHeight()));
    if (!(fSize > 0)) return;
    m_pLabel->setFontName(m_strFontName.c_str());
    m_pLabel->setFontSize(fSize);
    m_pLabel->setString(bPlaceholder ? m_strPlaceholder.c_str() : shownText().c_str());
    m_pLabel->setColor(ccc3(toByte(color.r), toByte(color.g), toByte(color.b)));
    m_pLabel->setOpacity(toByte(color.a));

    const float h = static_cast<float>(view.getHeight());
    const float left = rect.origin.x, bottom = h - (rect.origin.y + rect.size.height);
    const float middle = bottom + rect.size.height / 2;
    m_pLabel->setPosition(CCPoint(left, middle));
    SurfacePixels pixels(view);
    glEnable(GL_SCISSOR_TEST);
    glScissor(static_cast<GLint>(clip.origin.x), static_cast<GLint>(clip.origin.y),
              static_cast<GLsizei>(std::ceil(clip.size.width)), static_cast<GLsizei>(std::ceil(clip.size.height)));
    m_pLabel->visit();
    if (isFirstResponder()) {
        const float x = left + std::min(bPlaceholder ? 0.0f : m_pLabel->getContentSize().width,
                                        rect.size.width - kCaretWidth);
        const float half = std::min(fSize, rect.size.height) / 2;
        ccDrawSolidRect(CCPoint(x, middle - half), CCPoint(x + kCaretWidth, middle + half), m_obColor);
    }
    glDisable(GL_SCISSOR_TEST);
}

}  // namespace e2d
