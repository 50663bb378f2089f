// CCGLSurfaceView: surface set-up on EGL, frame ends and read-back.
#include "platform/CCGLSurfaceView.h"

#include <algorithm>

#include "platform/CCCommon.h"
#include "platform/CCEGLContext.h"
#include "platform/CCES2Renderer.h"
#include "platform/CCX11Window.h"

namespace e2d {

namespace {
CCGLSurfaceView* s_sharedView = nullptr;
}

CCGLSurfaceView* CCGLSurfaceView::sharedView() { return s_sharedView; }

// m_obFrame starts equal to m_obOriginalRect, so getLift is 0 until the view is moved for the
// keyboard.
CCGLSurfaceView::CCGLSurfaceView(const CCGLViewOptions& options)
    : m_pContext(nullptr),
      m_pRenderer(nullptr),
      m_pWindow(nullptr),
      m_nWidth(options.width),
      m_nHeight(options.height),
      m_eDepthFormat(GL_DEPTH_COMPONENT16),
      m_bMultiSampling(false),
      m_bKeepLastFrame(false),
      m_bHasKeptFrame(false),
      m_bIsUseUITextField(true),
      m_bHasMarkedText(false),
      m_obOriginalRect(0, 0, static_cast<float>(options.width), static_cast<float>(options.height)),
      m_obFrame(m_obOriginalRect),
      m_bHasKeyboardShowNotification(false),
      m_fShowDuration(0),
      m_bKeyboardShown(false),
      m_nNextTouchId(1) {}

CCGLSurfaceView* CCGLSurfaceView::create(const CCGLViewOptions& options) {
    // Sizes must be positive, because they size the framebuffer storage and the read-back buffers.
    if (options.width <= 0 || options.height <= 0) {
        CCLog("GL view: size %dx%d refused", options.width, options.height);
        return nullptr;
    }
    CCGLSurfaceView* view = new CCGLSurfaceView(options);
    if (!view->setupSurface(options)) {
        CCLog("OpenGL ES 2.O is required.");
        delete view;
        return nullptr;
    }
    // The view becomes the shared view only once setup has succeeded, so a failed create leaves
    // any earlier shared view in place.
    s_sharedView = view;
    return view;
}

bool CCGLSurfaceView::setupSurface(const CCGLViewOptions& options) {
    if (options.window) {
        m_pWindow = CCX11Window::create(options.width, options.height, options.title);
        if (m_pWindow) {
            // A window whose context cannot be made is deleted, and the view falls back to an
            // offscreen context.
            m_pContext =
                CCEGLContext::createForWindow(m_pWindow->getDisplay(), m_pWindow->getWindow(), options.stencil);
        }
        if (!m_pContext) {
            CCLog("GL view: no window; drawing offscreen");
            delete m_pWindow;
            m_pWindow = nullptr;
        }
    }
    if (!m_pContext) m_pContext = CCEGLContext::createOffscreen();
    if (!m_pContext) return false;
    // The extensions are loaded before the ccGLHasExtension queries below, since those queries
    // depend on them.
    ccGLLoadExtensions();

    // Without the packed depth-stencil extension the 16-bit depth format from the constructor is
    // kept, so the view has no stencil buffer.
    if (options.stencil) {
        if (ccGLHasExtension("GL_OES_packed_depth_stencil")) {
            m_eDepthFormat = GL_DEPTH24_STENCIL8_OES;
        } else {
            CCLog("GL view: GL_OES_packed_depth_stencil missing; no stencil buffer");
        }
    }
    GLenum colorFormat = GL_RGBA8_OES;
    // Only an offscreen renderer allocates the colour storage, so the RGBA8 extension matters only
    // there.
    if (!m_pContext->hasWindowSurface() && !ccGLHasExtension("GL_OES_rgb8_rgba8")) {
        CCLog("GL view: GL_OES_rgb8_rgba8 missing; colour buffer RGBA4");
        colorFormat = GL_RGBA4;
    }
    m_pRenderer = CCES2Renderer::create(m_eDepthFormat, colorFormat, m_pContext->hasWindowSurface(), options.samples);
    // A failed create or resize makes setupSurface return false, and create then deletes the whole
    // view.
    if (!m_pRenderer || !m_pRenderer->resize(options.width, options.height)) return false;
    m_bMultiSampling = m_pRenderer->isMultiSampling();
    m_pRenderer->bindDefaultFramebuffer();
    glViewport(0, 0, m_nWidth, m_nHeight);
    return true;
}

CCGLSurfaceView::~CCGLSurfaceView() {
    if (s_sharedView == this) s_sharedView = nullptr;
    // The context is made current first so that the renderer's GL deletions reach its own context.
    // The renderer goes before the context, and the context before the window.
    if (m_pContext) m_pContext->makeCurrent();
    delete m_pRenderer;
    delete m_pContext;
    delete m_pWindow;
}

CCSize CCGLSurfaceView::surfaceSize() const {
    return CCSizeMake(static_cast<float>(m_nWidth), static_cast<float>(m_nHeight));
}

bool CCGLSurfaceView::isWindow() const { return m_pContext->hasWindowSurface(); }

bool CCGLSurfaceView::makeCurrent() { return m_pContext->makeCurrent(); }

// ----- frames -----

void CCGLSurfaceView::swapBuffers() {
    // A subview may leave or join while the others draw: the list is copied.
    if (!m_vecSubviews.empty()) {
        // Iterates over a copy, and hasSubview re-checks each entry, so a subview removed during
        // another's draw is skipped and one added during the loop waits for the next frame.
        const std::vector<CCGLSubview*> subviews = m_vecSubviews;
        for (CCGLSubview* pSubview : subviews) {
            if (hasSubview(pSubview)) pSubview->drawInView(*this);
        }
    }
    // Offscreen frames end here without keeping a copy, since readPixels reads the framebuffer
    // directly.
    if (!m_pContext->hasWindowSurface()) {
        m_pContext->endOffscreenFrame();
        return;
    }
    // The frame is read before the swap because after eglSwapBuffers the back buffer's contents
    // are not guaranteed. A failed read clears m_bHasKeptFrame.
    if (m_bKeepLastFrame) m_bHasKeptFrame = ccReadFramebuffer(m_nWidth, m_nHeight, m_obKeptFrame);
    m_pContext->swapBuffers();
}

bool CCGLSurfaceView::readPixels(CCGLFrame& frame) {
    if (m_pContext->hasWindowSurface()) {
        if (!m_bHasKeptFrame) return false;
        frame = m_obKeptFrame;
        return true;
    }
    // The default framebuffer is rebound in case other drawing left a different one bound.
    m_pRenderer->bindDefaultFramebuffer();
    return ccReadFramebuffer(m_nWidth, m_nHeight, frame);
}

bool CCGLSurfaceView::saveScreenshot(const std::string& path) {
    CCGLFrame frame;
    if (!readPixels(frame)) {
        CCLog("screenshot: [%s] no frame drawn yet", path.c_str());
        return false;
    }
    return ccSaveFramePNG(frame, path);
}

bool CCGLSurfaceView::becomeFirstResponder() {
    // m_bIsUseUITextField holds the inverse of first-responder state, as isFirstResponder shows.
    m_bIsUseUITextField = false;
    return true;
}

bool CCGLSurfaceView::resignFirstResponder() {
    m_bIsUseUITextField = true;
    return true;
}

void CCGLSurfaceView::addSubview(CCGLSubview* pSubview) {
    // Null is ignored and a subview already present is not added again, so it draws once per
    // frame.
    if (pSubview && !hasSubview(pSubview)) m_vecSubviews.push_back(pSubview);
}

void CCGLSurfaceView::removeSubview(CCGLSubview* pSubview) {
    // Removes every occurrence; removing one that is absent does nothing.
    m_vecSubviews.erase(std::remove(m_vecSubviews.begin(), m_vecSubviews.end(), pSubview), m_vecSubviews.end());
}

bool CCGLSurfaceView::hasSubview(const CCGLSubview* pSubview) const {
    return std::find(m_vecSubviews.begin(), m_vecSubviews.end(), pSubview) != m_vecSubviews.end();
}

// Offscreen there are no events to poll, so it always returns true.
bool CCGLSurfaceView::pollEvents() { return m_pWindow ? m_pWindow->pollEvents(*this) : true; }

}  // namespace e2d
