// The colour layer and the gradient: corner vertices and colours, and the draw
// of one strip of four vertices with position and colour attributes.
#include "layers/CCLayerColor.h"

#include <cmath>

#include "director/CCDirector.h"
#include "gl/CCGLProgram.h"
#include "gl/CCShaderCache.h"
#include "gl/ccGLStateCache.h"
#include "platform/CCCommon.h"
#include "sprites/ccCreate.h"

namespace e2d {

// ===== colour layer =====

CCLayerColor::CCLayerColor() : m_pSquareVertices{}, m_pSquareColors{}, m_tBlendFunc(kCCBlendFuncPremultiplied) {}

CCLayerColor* CCLayerColor::create() {
    return ccCreateWith<CCLayerColor>([](CCLayerColor* p) { return p->init(); });
}

CCLayerColor* CCLayerColor::create(const ccColor4B& color, float width, float height) {
    return ccCreateWith<CCLayerColor>([&](CCLayerColor* p) { return p->initWithColor(color, width, height); });
}

CCLayerColor* CCLayerColor::create(const ccColor4B& color) {
    return ccCreateWith<CCLayerColor>([&](CCLayerColor* p) { return p->initWithColor(color); });
}

bool CCLayerColor::init() {
    CCSize s = CCDirector::sharedDirector()->getWinSize();
    return initWithColor(ccc4(0, 0, 0, 0), s.width, s.height);
}

// Sets the colour fields directly rather than through setColor and then calls the virtual
// updateColor once. Called from a gradient, that runs the gradient's version, which is why the
// gradient stores its end values before calling here.
bool CCLayerColor::initWithColor(const ccColor4B& color, float width, float height) {
    CCLayer::init();
    m_tBlendFunc = kCCBlendFuncStraight;
    _displayedColor.r = _realColor.r = color.r;
    _displayedColor.g = _realColor.g = color.g;
    _displayedColor.b = _realColor.b = color.b;
    _displayedOpacity = _realOpacity = color.a;
    // Zeroed because setContentSize writes only the far coordinates: corner 0 must stay at the
    // origin, corner 1 on the x axis and corner 2 on the y axis.
    for (ccVertex2F& v : m_pSquareVertices) v = {0, 0};
    updateColor();
    setContentSize(CCSize(width, height));
    setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionColor));
    return true;
}

bool CCLayerColor::initWithColor(const ccColor4B& color) {
    CCSize s = CCDirector::sharedDirector()->getWinSize();
    return initWithColor(color, s.width, s.height);
}

// For 100 by 50 the corners become (0,0), (100,0), (0,50), (100,50); the strip draws triangles
// 0-1-2 and 1-2-3, which together cover the rectangle.
void CCLayerColor::setContentSize(const CCSize& size) {
    m_pSquareVertices[1].x = size.width;
    m_pSquareVertices[2].y = size.height;
    m_pSquareVertices[3].x = size.width;
    m_pSquareVertices[3].y = size.height;
    CCLayerRGBA::setContentSize(size);
}

void CCLayerColor::changeWidthAndHeight(float w, float h) { setContentSize(CCSize(w, h)); }

void CCLayerColor::changeWidth(float w) { setContentSize(CCSize(w, m_obContentSize.height)); }

void CCLayerColor::changeHeight(float h) { setContentSize(CCSize(m_obContentSize.width, h)); }

// Uses the displayed colour and opacity, not the real ones, mapping each byte to 0..1: red 255
// with opacity 128 gives r 1.0 and a about 0.502 on every corner.
void CCLayerColor::updateColor() {
    for (ccColor4F& c : m_pSquareColors) {
        c = ccc4f(_displayedColor.r / 255.0f, _displayedColor.g / 255.0f, _displayedColor.b / 255.0f,
                  _displayedOpacity / 255.0f);
    }
}

void CCLayerColor::setColor(const ccColor3B& color) {
    CCLayerRGBA::setColor(color);
    updateColor();
}

void CCLayerColor::setOpacity(unsigned char opacity) {
    CCLayerRGBA::setOpacity(opacity);
    updateColor();
}

// Whether drawing the strip would leave every pixel, depth and stencil value as it
// is: all corners fully transparent, blended by their alpha through the engine's own
// colour program, with no depth or stencil test to write. A transparent layer (the
// cross-fade's, or one that only takes touches) then costs no fill.
bool CCLayerColor::drawsNothing() const {
    for (const ccColor4F& c : m_pSquareColors) {
        if (c.a != 0.0f) return false;
    }
    // With source alpha and one minus source alpha, a fragment of alpha 0 gives src*0 + dst*1 =
    // dst, leaving the pixel unchanged; a function with a destination factor of zero would change
    // pixels even at alpha 0.
    if (m_tBlendFunc.src != GL_SRC_ALPHA || m_tBlendFunc.dst != GL_ONE_MINUS_SRC_ALPHA) return false;
    // Only the stock position-colour program is relied on to output the vertex colour; another
    // program could write something else.
    if (m_pShaderProgram != CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionColor)) return false;
    // Queried from GL on every call, since an enabled depth or stencil test could write its buffer
    // even when the colour stays the same.
    return !glIsEnabled(GL_DEPTH_TEST) && !glIsEnabled(GL_STENCIL_TEST);
}

void CCLayerColor::draw() {
    if (m_pShaderProgram == nullptr || drawsNothing()) return;
    ccGLEnable(static_cast<ccGLServerState>(m_eGLServerState));
    m_pShaderProgram->use();
    m_pShaderProgram->setUniformsForBuiltins();
    ccGLEnableVertexAttribs(kCCVertexAttribFlag_Position | kCCVertexAttribFlag_Color);
    // Stride 0 means tightly packed arrays, read from the members at draw time: two floats per
    // corner for positions and four for colours.
    glVertexAttribPointer(kCCVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, 0, m_pSquareVertices);
    glVertexAttribPointer(kCCVertexAttrib_Color, 4, GL_FLOAT, GL_FALSE, 0, m_pSquareColors);
    ccGLBlendFunc(m_tBlendFunc.src, m_tBlendFunc.dst);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    CC_INCREMENT_GL_DRAWS(1);
}

// ===== gradient =====

CCLayerGradient::CCLayerGradient()
    : m_endColor(ccBLACK),
      m_cStartOpacity(255),
      m_cEndOpacity(255),
      m_AlongVector(0, -1),
      m_bCompressedInterpolation(true) {}

CCLayerGradient* CCLayerGradient::create() {
    return ccCreateWith<CCLayerGradient>([](CCLayerGradient* p) { return p->init(); });
}

CCLayerGradient* CCLayerGradient::create(const ccColor4B& start, const ccColor4B& end) {
    return ccCreateWith<CCLayerGradient>([&](CCLayerGradient* p) { return p->initWithColor(start, end); });
}

CCLayerGradient* CCLayerGradient::create(const ccColor4B& start, const ccColor4B& end, const CCPoint& v) {
    return ccCreateWith<CCLayerGradient>([&](CCLayerGradient* p) { return p->initWithColor(start, end, v); });
}

bool CCLayerGradient::init() { return initWithColor(ccc4(0, 0, 0, 255), ccc4(0, 0, 0, 255)); }

bool CCLayerGradient::initWithColor(const ccColor4B& start, const ccColor4B& end) {
    return initWithColor(start, end, CCPoint(0, -1));
}

// The end colour and both opacities are stored before the base initialiser because its updateColor
// call reads them. The start colour goes down with alpha 255, so the layer's own opacity starts as
// a multiplier of 1.
bool CCLayerGradient::initWithColor(const ccColor4B& start, const ccColor4B& end, const CCPoint& v) {
    m_endColor = ccc3(end.r, end.g, end.b);
    m_cEndOpacity = end.a;
    m_cStartOpacity = start.a;
    m_AlongVector = CCPoint(0, -1);
    if (isUsableVector(v, "initWithColor")) m_AlongVector = v;
    m_bCompressedInterpolation = true;
    return CCLayerColor::initWithColor(ccc4(start.r, start.g, start.b, 255));
}

void CCLayerGradient::updateColor() {
    // The base first fills every corner with the flat displayed colour; a zero-length vector
    // returns with that fill.
    CCLayerColor::updateColor();
    // hypot: huge components keep their direction instead of overflowing.
    const float h = std::hypot(m_AlongVector.x, m_AlongVector.y);
    if (h == 0) return;
    const float c = 1.4142135f;
    CCPoint u(m_AlongVector.x / h, m_AlongVector.y / h);
    // Scales u so that |u.x| + |u.y| equals c: (0,-1) becomes (0,-1.414), while the diagonal
    // (0.707,0.707) already sums to 1.414 and keeps k at 1.
    if (m_bCompressedInterpolation) {
        const float k = c / (std::fabs(u.x) + std::fabs(u.y));
        u = CCPoint(u.x * k, u.y * k);
    }
    const float o = _displayedOpacity / 255.0f;
    const ccColor4F S = ccc4f(_displayedColor.r / 255.0f, _displayedColor.g / 255.0f, _displayedColor.b / 255.0f,
                              m_cStartOpacity * o / 255.0f);
    const ccColor4F E =
        ccc4f(m_endColor.r / 255.0f, m_endColor.g / 255.0f, m_endColor.b / 255.0f, m_cEndOpacity * o / 255.0f);
    // t[k] is the start colour's weight at corner k. For the default (0,-1) compressed to
    // (0,-1.414), t is 0, 0, 1, 1, so top corners 2 and 3 take the start colour. Uncompressed, t
    // is about 0.146, 0.146, 0.854, 0.854, and neither colour is reached exactly.
    const float t[4] = {(c + u.x + u.y) / (2 * c), (c - u.x + u.y) / (2 * c), (c + u.x - u.y) / (2 * c),
                        (c - u.x - u.y) / (2 * c)};
    for (int k = 0; k < 4; ++k) {
        m_pSquareColors[k] = ccc4f(E.r + (S.r - E.r) * t[k], E.g + (S.g - E.g) * t[k], E.b + (S.b - E.b) * t[k],
                                   E.a + (S.a - E.a) * t[k]);
    }
}

void CCLayerGradient::setEndColor(const ccColor3B& color) {
    m_endColor = color;
    updateColor();
}

void CCLayerGradient::setStartOpacity(unsigned char o) {
    m_cStartOpacity = o;
    updateColor();
}

void CCLayerGradient::setEndOpacity(unsigned char o) {
    m_cEndOpacity = o;
    updateColor();
}

// A NaN or infinite component would make h non-finite and every corner colour NaN, which the
// zero-length check in updateColor does not catch.
bool CCLayerGradient::isUsableVector(const CCPoint& v, const char* call) {
    if (std::isfinite(v.x) && std::isfinite(v.y)) return true;
    CCLog("CCLayerGradient::%s: the vector (%g, %g) has a component that is not a finite number; refused", call,
          double(v.x), double(v.y));
    return false;
}

void CCLayerGradient::setVector(const CCPoint& var) {
    if (!isUsableVector(var, "setVector")) return;
    m_AlongVector = var;
    updateColor();
}

void CCLayerGradient::setCompressedInterpolation(bool compress) {
    m_bCompressedInterpolation = compress;
    updateColor();
}

}  // namespace e2d
