// CCES2Renderer: the framebuffer objects behind the GL view. Offscreen it owns the
// default framebuffer (an RGBA8 colour renderbuffer and a depth, or packed
// depth-stencil, renderbuffer); on a window surface the surface's own framebuffer
// (name 0) is the default one. Needs a current context.
#pragma once

#include "gl/CCGL.h"

namespace e2d {

class CCES2Renderer {
public:
    // depthFormat: 0 (none), GL_DEPTH_COMPONENT16 or GL_DEPTH24_STENCIL8_OES.
    // samples > 0 asks for multisampling, which this renderer does not offer (it
    // needs GL_APPLE_framebuffer_multisample, which Mesa lacks): logged, drawn
    // without. null on failure.
    static CCES2Renderer* create(GLenum depthFormat, GLenum pixelFormat, bool onWindowSurface, int samples);
    // Deletes the framebuffers and renderbuffers it created.
    ~CCES2Renderer();

    // Gives the buffers storage of width x height pixels; false (logged) when the
    // framebuffer is incomplete. On a window surface only the size is recorded.
    bool resize(int width, int height);
    // Binds the default framebuffer.
    void bindDefaultFramebuffer();

    int getBackingWidth() const { return m_nBackingWidth; }
    int getBackingHeight() const { return m_nBackingHeight; }
    GLuint getDefaultFramebuffer() const { return m_uDefaultFramebuffer; }
    GLuint getColorRenderbuffer() const { return m_uColorRenderbuffer; }
    GLuint getDepthRenderbuffer() const { return m_uDepthBuffer; }
    GLenum getDepthFormat() const { return m_eDepthFormat; }
    bool isMultiSampling() const { return m_bMultiSampling; }

private:
    CCES2Renderer(GLenum depthFormat, GLenum pixelFormat, bool onWindowSurface);
    static void checkGLError(const char* where, int line);

    int m_nBackingWidth;
    int m_nBackingHeight;
    bool m_bMultiSampling;
    bool m_bWindowSurface;
    GLenum m_eDepthFormat;
    GLenum m_ePixelFormat;
    GLuint m_uDefaultFramebuffer;
    GLuint m_uColorRenderbuffer;
    GLuint m_uDepthBuffer;
};

}  // namespace e2d
