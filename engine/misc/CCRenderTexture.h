// CCRenderTexture: a node that owns a framebuffer with a texture as its colour
// buffer. Drawing between begin and endToLua goes into the texture, which a sprite
// child shows; the pixels can be read back into an image and saved as a file.
#pragma once

#include "base/ccTypes.h"
#include "gl/CCGL.h"
#include "nodes/CCNode.h"
#include "textures/CCTexture2D.h"

namespace e2d {

class CCSprite;
class CCImage;

class CCRenderTexture : public CCNode {
public:
    CCRenderTexture();
    // Releases the sprite, the texture and its copy, deletes the framebuffer and the
    // depth buffer.
    ~CCRenderTexture() override;

    // Autoreleased; sizes in points; null when the node cannot be made.
    static CCRenderTexture* create(int w, int h);
    static CCRenderTexture* create(int w, int h, CCTexture2DPixelFormat eFormat);
    static CCRenderTexture* create(int w, int h, CCTexture2DPixelFormat eFormat, GLuint uDepthStencilFormat);
    // False when the buffer cannot be allocated or the framebuffer is not complete.
    bool initWithWidthAndHeight(int w, int h, CCTexture2DPixelFormat eFormat, GLuint uDepthStencilFormat);

    // Starts drawing into the texture (matched by one endToLua, not nested).
    void begin();
    // begin, then clears colour (and depth, and stencil).
    void beginWithClear(float r, float g, float b, float a);
    void beginWithClear(float r, float g, float b, float a, float depthValue);
    void beginWithClear(float r, float g, float b, float a, float depthValue, int stencilValue);
    // Ends drawing into the texture.
    void endToLua();
    // True between begin and endToLua.
    bool isDrawing() const { return m_bDrawing; }

    void clear(float r, float g, float b, float a);
    void clearDepth(float depthValue);
    // Clears the stencil of whatever framebuffer is bound (call it inside begin).
    void clearStencil(int stencilValue);

    // +1, caller deletes: the pixels as RGBA, rows top-down when flipped; null
    // without a texture.
    CCImage* newCCImage(bool flipImage = true);
    // To the path as given: PNG (with alpha) when it contains ".png", else JPEG.
    bool saveToFile(const char* szFilePath);
    // To the writable directory followed by the name, without alpha; names that
    // are absolute or climb out with ".." are refused.
    bool saveToFile(const char* name, int format);

    CCSprite* getSprite() { return m_pSprite; }
    // Retains the new sprite, releases the old one. A sprite that draws this node
    // (an ancestor) is refused with a log line.
    void setSprite(CCSprite* pSprite);

    unsigned int getClearFlags() const { return m_uClearFlags; }
    void setClearFlags(unsigned int uClearFlags) { m_uClearFlags = uClearFlags; }
    const ccColor4F& getClearColor() const { return m_sClearColor; }
    void setClearColor(const ccColor4F& clearColor) { m_sClearColor = clearColor; }
    float getClearDepth() const { return m_fClearDepth; }
    void setClearDepth(float fClearDepth) { m_fClearDepth = fClearDepth; }
    int getClearStencil() const { return m_nClearStencil; }
    void setClearStencil(int nClearStencil) { m_nClearStencil = nClearStencil; }
    bool isAutoDraw() const { return m_bAutoDraw; }
    void setAutoDraw(bool bAutoDraw) { m_bAutoDraw = bAutoDraw; }

    // The sprite only (and the grid around it); the other children are drawn by
    // the automatic draw.
    void visit() override;
    // With auto draw on: draws the other children into the texture.
    void draw() override;

protected:
    // The sprite is drawn whether or not it is a child.
    void appendDrawnNodes(std::vector<const CCNode*>& out) const override;

private:
    // Clears the buffers of flags with the given values, keeping the clear
    // values in force.
    void clearBuffers(GLbitfield flags, const ccColor4F& colour, float depth, int stencil);

    CCSprite* m_pSprite;  // retained
    GLuint m_uFBO;
    GLuint m_uDepthRenderBufffer;
    GLint m_nOldFBO;
    CCTexture2D* m_pTexture;      // retained: the framebuffer draws into it whatever the sprite shows
    CCTexture2D* m_pTextureCopy;  // owned
    CCImage* m_pUITextureImage;   // owned
    CCTexture2DPixelFormat m_ePixelFormat;
    GLbitfield m_uClearFlags;
    ccColor4F m_sClearColor;
    float m_fClearDepth;
    int m_nClearStencil;
    bool m_bAutoDraw;
    bool m_bDrawing;
};

}  // namespace e2d
