// CCRenderTexture: drawing into a texture through a framebuffer of its own.
#include "misc/CCRenderTexture.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "actions/CCGridBase.h"
#include "base/CCArray.h"
#include "base/ccUtils.h"
#include "director/CCDirector.h"
#include "gl/CCConfiguration.h"
#include "kmmath/kmGLMatrix.h"
#include "kmmath/kmMat4.h"
#include "platform/CCCommon.h"
#include "sprites/CCSprite.h"
#include "support/CCFileUtils.h"
#include "support/CCImage.h"

namespace e2d {

namespace {

// True for a relative name without ".." components.
bool isConfinedName(const std::string& name) {
    // Empty and absolute names are refused before any component is looked at.
    if (name.empty() || name[0] == '/') return false;
    size_t start = 0;
    // Each '/'-separated component is checked. Using <= lets the last component, even an empty one
    // after a trailing slash, be tested; start then passes the size and the loop ends. Only a
    // component exactly ".." fails, so "a/../b" is refused but "..x" is allowed.
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0) return false;
        start = end + 1;
    }
    return true;
}

}  // namespace

CCRenderTexture::CCRenderTexture()
    : m_pSprite(nullptr),
      m_uFBO(0),
      m_uDepthRenderBufffer(0),
      m_nOldFBO(0),
      m_pTexture(nullptr),
      m_pTextureCopy(nullptr),
      m_pUITextureImage(nullptr),
      m_ePixelFormat(kCCTexture2DPixelFormat_RGBA8888),
      m_uClearFlags(0),
      m_sClearColor(ccc4f(0, 0, 0, 0)),
      m_fClearDepth(0),
      m_nClearStencil(0),
      m_bAutoDraw(false),
      m_bDrawing(false) {}

CCRenderTexture::~CCRenderTexture() {
    if (m_pSprite) m_pSprite->release();
    if (m_pTexture) m_pTexture->release();
    if (m_pTextureCopy) m_pTextureCopy->release();
    if (m_uFBO) glDeleteFramebuffers(1, &m_uFBO);
    if (m_uDepthRenderBufffer) glDeleteRenderbuffers(1, &m_uDepthRenderBufffer);
    delete m_pUITextureImage;
}

CCRenderTexture* CCRenderTexture::create(int w, int h) {
    return create(w, h, kCCTexture2DPixelFormat_RGBA8888, 0);
}

CCRenderTexture* CCRenderTexture::create(int w, int h, CCTexture2DPixelFormat eFormat) {
    return create(w, h, eFormat, 0);
}

CCRenderTexture* CCRenderTexture::create(int w, int h, CCTexture2DPixelFormat eFormat, GLuint uDepthStencilFormat) {
    CCRenderTexture* pRet = new CCRenderTexture();
    if (!pRet->initWithWidthAndHeight(w, h, eFormat, uDepthStencilFormat)) {
        delete pRet;
        return nullptr;
    }
    pRet->autorelease();
    return pRet;
}

bool CCRenderTexture::initWithWidthAndHeight(int w, int h, CCTexture2DPixelFormat eFormat, GLuint uDepthStencilFormat) {
    // A nonzero framebuffer name means init already ran, and a second call is refused.
    if (m_uFBO) return false;  // made once
    const double scale = CCDirector::sharedDirector()->getContentScaleFactor();
    // Points become pixels here. Example: w 100 at scale 2 gives 200 pixels. Zero or negative
    // sizes, and anything under one pixel, are refused.
    const double fw = double(w) * scale, fh = double(h) * scale;
    if (!(fw >= 1 && fh >= 1)) return false;
    // Sizes past any texture stop at 1e9 pixels, which the limit check below refuses.
    const int pw = static_cast<int>(std::min(fw, 1e9)), ph = static_cast<int>(std::min(fh, 1e9));
    // The current binding is recorded so it can be restored at the end of setup.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &m_nOldFBO);

    unsigned int powW = unsigned(pw), powH = unsigned(ph);
    if (!CCConfiguration::sharedConfiguration()->supportsNPOT()) {
        // Without NPOT support the storage is rounded up, e.g. 200 x 100 becomes 256 x 128, while
        // the content size passed below stays 200 x 100.
        powW = ccNextPOT(powW);
        powH = ccNextPOT(powH);
    }
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    if (powW > unsigned(maxSize) || powH > unsigned(maxSize)) {
        CCLog("CCRenderTexture: %u x %u is beyond the largest texture (%d)", powW, powH, int(maxSize));
        return false;
    }
    // Four bytes per pixel, zero-filled, as the starting pixels of both textures. It is deleted
    // once both have been made from it.
    unsigned char* data = new (std::nothrow) unsigned char[size_t(powW) * powH * 4];
    if (!data) return false;
    std::memset(data, 0, size_t(powW) * powH * 4);
    m_ePixelFormat = eFormat;

    CCTexture2D* pTexture = new CCTexture2D();
    if (!pTexture->initWithData(data, eFormat, powW, powH, CCSize(float(pw), float(ph)))) {
        pTexture->release();
        delete[] data;
        return false;
    }
    GLint oldRBO = 0;
    // Saved so the depth buffer setup below leaves the previous renderbuffer bound, as restored at
    // 588.
    glGetIntegerv(GL_RENDERBUFFER_BINDING, &oldRBO);
    if (CCConfiguration::sharedConfiguration()->hasGLExtension("GL_QCOM")) {
        m_pTextureCopy = new CCTexture2D();
        m_pTextureCopy->initWithData(data, eFormat, powW, powH, CCSize(float(pw), float(ph)));
    }
    delete[] data;

    glGenFramebuffers(1, &m_uFBO);
    glBindFramebuffer(GL_FRAMEBUFFER, m_uFBO);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, pTexture->getName(), 0);
    if (uDepthStencilFormat != 0) {
        glGenRenderbuffers(1, &m_uDepthRenderBufffer);
        glBindRenderbuffer(GL_RENDERBUFFER, m_uDepthRenderBufffer);
        glRenderbufferStorage(GL_RENDERBUFFER, uDepthStencilFormat, GLsizei(powW), GLsizei(powH));
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_uDepthRenderBufffer);
        // For this combined format the same renderbuffer is also attached as the stencil
        // attachment.
        if (uDepthStencilFormat == GL_DEPTH24_STENCIL8_OES) {
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_uDepthRenderBufffer);
        }
    }
    // Status is read before the old bindings are restored. That way a failing init still leaves
    // the framebuffer and renderbuffer bindings as they were, while m_uFBO keeps the name for the
    // destructor.
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(oldRBO));
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(m_nOldFBO));
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        CCLog("CCRenderTexture: the framebuffer is not complete (0x%x)", unsigned(status));
        pTexture->release();
        return false;
    }

    pTexture->setAliasTexParameters();
    m_pTexture = pTexture;  // keeps the reference of new: the sprite may be replaced
    setSprite(CCSprite::createWithTexture(m_pTexture));
    // The negative Y scale flips the sprite vertically to show the framebuffer's rows, which
    // OpenGL stores starting from the bottom.
    m_pSprite->setScaleY(-1);
    m_pSprite->setBlendFunc(ccBlendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA});
    m_bAutoDraw = false;
    // The sprite is both a child and m_pSprite; draw skips it and visit draws it directly.
    addChild(m_pSprite);
    return true;
}

void CCRenderTexture::setSprite(CCSprite* pSprite) {
    // A sprite for which reaches(this) holds is refused, leaving the current sprite in place.
    if (pSprite && pSprite->reaches(this)) {
        CCLog("CCRenderTexture::setSprite: the sprite draws the render texture itself; not set");
        return;
    }
    if (pSprite) pSprite->retain();
    if (m_pSprite) m_pSprite->release();
    m_pSprite = pSprite;
}

void CCRenderTexture::appendDrawnNodes(std::vector<const CCNode*>& out) const {
    if (m_pSprite) out.push_back(m_pSprite);
}

void CCRenderTexture::begin() {
    // Nesting is refused, so the single saved framebuffer and the pushed matrices pair with
    // exactly one endToLua.
    if (!m_pTexture || m_bDrawing) {
        CCLog("CCRenderTexture: begin %s", m_pTexture ? "while already drawing" : "without a texture");
        return;
    }
    m_bDrawing = true;
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLPushMatrix();
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLPushMatrix();

    CCDirector* pDirector = CCDirector::sharedDirector();
    // The director's projection is set again inside the pushed state, which endToLua's pops
    // discard.
    pDirector->setProjection(pDirector->getProjection());

    const CCSize texSize = m_pTexture->getContentSizeInPixels();
    const CCSize winSize = pDirector->getWinSizeInPixels();
    glViewport(0, 0, GLsizei(texSize.width), GLsizei(texSize.height));
    // Example: a 960-wide window and a 480-wide texture give widthRatio 2 and x bounds -0.5..0.5,
    // so drawing keeps the window's scale in the smaller viewport.
    const float widthRatio = winSize.width / texSize.width;
    const float heightRatio = winSize.height / texSize.height;
    kmMat4 orthoMatrix;
    kmMat4Ortho(&orthoMatrix, -1.0f / widthRatio, 1.0f / widthRatio, -1.0f / heightRatio, 1.0f / heightRatio, -1, 1);
    kmGLMultMatrix(&orthoMatrix);

    // Recorded on each begin, because the bound framebuffer may differ from the one seen at init;
    // endToLua rebinds it.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &m_nOldFBO);
    glBindFramebuffer(GL_FRAMEBUFFER, m_uFBO);
    if (m_pTextureCopy) {
        // With the copy texture present, it is attached and cleared of colour and depth, and then
        // the main texture is attached again before drawing.
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_pTextureCopy->getName(), 0);
        clearBuffers(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, ccc4f(0, 0, 0, 0), 0, 0);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_pTexture->getName(), 0);
    }
}

void CCRenderTexture::clearBuffers(GLbitfield flags, const ccColor4F& colour, float depth, int stencil) {
    // Only the clear values for the buffers in flags are read and put back. Example: a colour-only
    // clear leaves the depth and stencil clear values untouched.
    GLfloat oldColour[4] = {0, 0, 0, 0};
    GLfloat oldDepth = 0;
    GLint oldStencil = 0;
    if (flags & GL_COLOR_BUFFER_BIT) {
        glGetFloatv(GL_COLOR_CLEAR_VALUE, oldColour);
        glClearColor(colour.r, colour.g, colour.b, colour.a);
    }
    if (flags & GL_DEPTH_BUFFER_BIT) {
        glGetFloatv(GL_DEPTH_CLEAR_VALUE, &oldDepth);
        glClearDepthf(depth);
    }
    if (flags & GL_STENCIL_BUFFER_BIT) {
        glGetIntegerv(GL_STENCIL_CLEAR_VALUE, &oldStencil);
        glClearStencil(stencil);
    }
    glClear(flags);
    if (flags & GL_COLOR_BUFFER_BIT) glClearColor(oldColour[0], oldColour[1], oldColour[2], oldColour[3]);
    if (flags & GL_DEPTH_BUFFER_BIT) glClearDepthf(oldDepth);
    if (flags & GL_STENCIL_BUFFER_BIT) glClearStencil(oldStencil);
}

void CCRenderTexture::beginWithClear(float r, float g, float b, float a) {
    begin();
    // The clear happens only if begin succeeded, so a refused begin never clears another
    // framebuffer.
    if (m_bDrawing) clearBuffers(GL_COLOR_BUFFER_BIT, ccc4f(r, g, b, a), 0, 0);
}

void CCRenderTexture::beginWithClear(float r, float g, float b, float a, float depthValue) {
    begin();
    if (m_bDrawing) clearBuffers(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, ccc4f(r, g, b, a), depthValue, 0);
}

void CCRenderTexture::beginWithClear(float r, float g, float b, float a, float depthValue, int stencilValue) {
    begin();
    if (m_bDrawing) {
        clearBuffers(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT, ccc4f(r, g, b, a), depthValue,
                     stencilValue);
    }
}

void CCRenderTexture::endToLua() {
    // Without a matching begin this does nothing, so the saved framebuffer and the matrix stacks
    // are not touched twice.
    if (!m_bDrawing) return;
    m_bDrawing = false;
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(m_nOldFBO));
    CCDirector::sharedDirector()->setViewport();
    // The projection and modelview matrices are popped in the same modes begin pushed them.
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLPopMatrix();
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLPopMatrix();
}

void CCRenderTexture::clear(float r, float g, float b, float a) {
    beginWithClear(r, g, b, a);
    endToLua();
}

void CCRenderTexture::clearDepth(float depthValue) {
    begin();
    if (m_bDrawing) clearBuffers(GL_DEPTH_BUFFER_BIT, ccc4f(0, 0, 0, 0), depthValue, 0);
    endToLua();
}

void CCRenderTexture::clearStencil(int stencilValue) {
    // No begin here, so this acts on whatever framebuffer is currently bound.
    clearBuffers(GL_STENCIL_BUFFER_BIT, ccc4f(0, 0, 0, 0), 0, stencilValue);
}

void CCRenderTexture::visit() {
    if (!m_bVisible) return;
    kmGLPushMatrix();
    // The grid is retained for the whole draw, and afterDraw runs only if it is still active when
    // the draw finishes.
    CCGridBase* pGrid = (m_pGrid && m_pGrid->isActive()) ? m_pGrid : nullptr;
    if (pGrid) {
        pGrid->retain();
        pGrid->beforeDraw();
        transformAncestors();
    }
    transform();
    // Only the sprite is visited here; the other children reach the texture through draw, and only
    // when auto draw is on.
    if (m_pSprite) m_pSprite->visit();
    draw();
    if (pGrid) {
        if (pGrid->isActive()) pGrid->afterDraw(this);
        pGrid->release();
    }
    kmGLPopMatrix();
    m_uOrderOfArrival = 0;
}

void CCRenderTexture::draw() {
    if (!m_bAutoDraw || !m_pTexture) return;
    begin();
    if (!m_bDrawing) return;
    // The stored flags and values clear the texture before each automatic draw; with flags 0 the
    // previous contents remain.
    if (m_uClearFlags) clearBuffers(m_uClearFlags, m_sClearColor, m_fClearDepth, m_nClearStencil);
    sortAllChildren();
    if (m_pChildren) {
        // Held: a child's visit may remove children.
        m_pChildren->retain();
        for (unsigned int i = 0; i < m_pChildren->count(); ++i) {
            CCNode* pChild = static_cast<CCNode*>(m_pChildren->objectAtIndex(i));
            // The sprite is skipped because it shows this very texture, which is the target of the
            // drawing.
            if (pChild != m_pSprite) pChild->visit();
        }
        m_pChildren->release();
    }
    endToLua();
}

CCImage* CCRenderTexture::newCCImage(bool flipImage) {
    // Refused while drawing, because the begin below would be refused and the read would hit
    // another framebuffer.
    if (!m_pTexture || m_bDrawing) return nullptr;
    const CCSize size = m_pTexture->getContentSizeInPixels();
    const int width = static_cast<int>(size.width), height = static_cast<int>(size.height);
    if (width <= 0 || height <= 0) return nullptr;
    const size_t rowBytes = size_t(width) * 4;
    std::vector<unsigned char> buffer(rowBytes * size_t(height));
    begin();
    // A pack alignment of 1 makes each returned row exactly width * 4 bytes, matching rowBytes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, buffer.data());
    endToLua();
    std::vector<unsigned char> flipped;
    if (flipImage) {
        flipped.resize(buffer.size());
        for (int i = 0; i < height; ++i) {
            // Row i takes row height-1-i, so rows that OpenGL returns starting from the bottom end
            // up top-down. Example: with height 3, row 0 comes from row 2.
            std::memcpy(&flipped[size_t(i) * rowBytes], &buffer[size_t(height - i - 1) * rowBytes], rowBytes);
        }
    }
    std::vector<unsigned char>& chosen = flipImage ? flipped : buffer;
    CCImage* pImage = new CCImage();
    // The image takes raw RGBA at 8 bits per component. On failure it is deleted and null is
    // returned, as for a missing texture.
    if (!pImage->initWithImageData(chosen.data(), int(chosen.size()), CCImage::kFmtRawData, width, height, 8)) {
        delete pImage;
        return nullptr;
    }
    return pImage;
}

bool CCRenderTexture::saveToFile(const char* szFilePath) {
    if (!szFilePath) return false;
    CCImage* pImage = newCCImage(true);
    if (!pImage) return false;
    // The path is used as given, with false for the second argument; the other overload passes
    // true.
    const bool ok = pImage->saveToFile(szFilePath, false);
    delete pImage;
    return ok;
}

bool CCRenderTexture::saveToFile(const char* name, int) {
    if (!name || !isConfinedName(name)) {
        CCLog("CCRenderTexture: refused to save to \"%s\"", name ? name : "");
        return false;
    }
    CCImage* pImage = newCCImage(true);
    if (!pImage) return false;
    // Only names that passed the check above are appended to the writable path, so the file stays
    // under that directory.
    const std::string path = CCFileUtils::sharedFileUtils()->getWritablePath() + name;
    const bool ok = pImage->saveToFile(path.c_str(), true);
    delete pImage;
    return ok;
}

}  // namespace e2d
