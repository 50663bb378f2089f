// CCGrabber: a framebuffer that redirects drawing into a grid's capture texture.
#pragma once

#include "base/CCObject.h"
#include "gl/CCGL.h"

namespace e2d {

class CCTexture2D;

class CCGrabber : public CCObject {
public:
    // Generates the framebuffer.
    CCGrabber();
    // Deletes the framebuffer.
    ~CCGrabber() override;

    // Attaches the texture as the colour buffer; false when the framebuffer is
    // not complete. The binding in force before is kept.
    bool grab(CCTexture2D* pTexture);
    // Binds the framebuffer and clears it to transparent black, saving the
    // binding and clear colour in force.
    void beforeRender(CCTexture2D* pTexture);
    // Restores the binding and the clear colour saved by beforeRender.
    void afterRender(CCTexture2D* pTexture);

private:
    GLuint m_FBO = 0;
    GLint m_oldFBO = 0;
    GLfloat m_oldClearColor[4] = {0, 0, 0, 0};
};

}  // namespace e2d
