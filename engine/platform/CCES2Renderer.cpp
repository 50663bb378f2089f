// CCES2Renderer: creation, storage and completeness of the view's framebuffer.
#include "platform/CCES2Renderer.h"

#include <cstdio>

#include "platform/CCCommon.h"

namespace e2d {

CCES2Renderer::CCES2Renderer(GLenum depthFormat, GLenum pixelFormat, bool onWindowSurface)
    : m_nBackingWidth(0),
      m_nBackingHeight(0),
      m_bMultiSampling(false),
      m_bWindowSurface(onWindowSurface),
      m_eDepthFormat(depthFormat),
      m_ePixelFormat(pixelFormat),
      m_uDefaultFramebuffer(0),
      m_uColorRenderbuffer(0),
      m_uDepthBuffer(0) {}

// Logs, without failing, when samples > 0: which message is logged depends only on whether the
// extension is present. Neither case enables multisampling, and nothing here sets
// m_bMultiSampling, so it stays false.
CCES2Renderer* CCES2Renderer::create(GLenum depthFormat, GLenum pixelFormat, bool onWindowSurface, int samples) {
    CCES2Renderer* renderer = new CCES2Renderer(depthFormat, pixelFormat, onWindowSurface);
    if (samples > 0) {
        CCLog(ccGLHasExtension("GL_APPLE_framebuffer_multisample")
                  ? "engine: multisampling is not offered by this view; drawing without it"
                  : "engine: multisampling needs GL_APPLE_framebuffer_multisample; drawing without it");
    }
    // On a window surface no objects are generated: the names stay 0, so binding "the default
    // framebuffer" later binds the surface's own framebuffer.
    if (!onWindowSurface) {
        glGenFramebuffers(1, &renderer->m_uDefaultFramebuffer);
        glGenRenderbuffers(1, &renderer->m_uColorRenderbuffer);
        if (!renderer->m_uDefaultFramebuffer || !renderer->m_uColorRenderbuffer) {
            // A nonzero framebuffer name means only the renderbuffer failed, which picks the
            // message. The renderer is deleted before returning null, so its destructor frees
            // whichever name did get created.
            CCLog(renderer->m_uDefaultFramebuffer ? "Can't create default render buffer"
                                                  : "Can't create default frame buffer");
            delete renderer;
            return nullptr;
        }
        // The colour renderbuffer gets no storage here; resize must be called before the
        // framebuffer can be complete.
        glBindFramebuffer(GL_FRAMEBUFFER, renderer->m_uDefaultFramebuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, renderer->m_uColorRenderbuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  renderer->m_uColorRenderbuffer);
    }
    checkGLError(__func__, __LINE__);
    return renderer;
}

CCES2Renderer::~CCES2Renderer() {
    // Zero names are skipped, so a window-surface renderer deletes nothing. This runs against
    // whatever context is current.
    if (m_uDefaultFramebuffer) glDeleteFramebuffers(1, &m_uDefaultFramebuffer);
    if (m_uColorRenderbuffer) glDeleteRenderbuffers(1, &m_uColorRenderbuffer);
    if (m_uDepthBuffer) glDeleteRenderbuffers(1, &m_uDepthBuffer);
    m_uDefaultFramebuffer = m_uColorRenderbuffer = m_uDepthBuffer = 0;
}

bool CCES2Renderer::resize(int width, int height) {
    m_nBackingWidth = width;
    m_nBackingHeight = height;
    CCLog("engine: surface size: %dx%d", width, height);
    // On a window surface only the size is recorded and the call always succeeds, with no
    // framebuffer check.
    if (m_bWindowSurface) return true;

    glBindFramebuffer(GL_FRAMEBUFFER, m_uDefaultFramebuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, m_uColorRenderbuffer);
    // This is the colour storage in the pixel format given at creation. Calling resize again
    // reallocates it at the new size.
    glRenderbufferStorage(GL_RENDERBUFFER, m_ePixelFormat, width, height);
    checkGLError(__func__, __LINE__);

    if (m_eDepthFormat) {
        // The depth renderbuffer is generated on the first resize only and reused afterwards. With
        // a depth format of 0 no depth buffer exists at all.
        if (!m_uDepthBuffer) glGenRenderbuffers(1, &m_uDepthBuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, m_uDepthBuffer);
        glRenderbufferStorage(GL_RENDERBUFFER, m_eDepthFormat, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_uDepthBuffer);
        // A packed depth-stencil format puts both planes in one renderbuffer, so the same name is
        // attached a second time as the stencil attachment.
        if (m_eDepthFormat == GL_DEPTH24_STENCIL8_OES) {
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_uDepthBuffer);
        }
        // Rebinds the colour renderbuffer so GL_RENDERBUFFER is left the same as when no depth
        // buffer exists.
        glBindRenderbuffer(GL_RENDERBUFFER, m_uColorRenderbuffer);
    }
    checkGLError(__func__, __LINE__);

    // This checks the framebuffer bound at the top of resize. A failing check leaves the new sizes
    // recorded anyway.
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        CCLog("Failed to make complete framebuffer object 0x%X", status);
        return false;
    }
    return true;
}

void CCES2Renderer::bindDefaultFramebuffer() { glBindFramebuffer(GL_FRAMEBUFFER, m_uDefaultFramebuffer); }

void CCES2Renderer::checkGLError(const char* where, int line) {
    GLenum error = glGetError();
    // glGetError returns and clears one error flag per call, so only the first pending error is
    // printed, and it goes to stdout rather than through CCLog.
    if (error != GL_NO_ERROR) printf("OpenGL error 0x%04X in %s %d\n", error, where, line);
}

}  // namespace e2d
