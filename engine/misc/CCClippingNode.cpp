// The clipping node: the stencil drawn into one stencil bit per nesting level,
// then the children drawn where the bits of all levels are set.
#include "misc/CCClippingNode.h"

#include <cstdio>

#include "base/CCArray.h"
#include "director/CCDirector.h"
#include "gl/CCDrawingPrimitives.h"
#include "gl/CCGLProgram.h"
#include "gl/CCShaderCache.h"
#include "kmmath/kmGLMatrix.h"
#include "platform/CCCommon.h"
#include "sprites/ccCreate.h"

namespace e2d {

int CCClippingNode::s_nStencilBits = -1;
int CCClippingNode::s_nLayer = -1;

namespace {

// Gives the node and all its descendants the program.
void applyProgramToTree(CCNode* node, CCGLProgram* program) {
    node->setShaderProgram(program);
    CCObject* child = nullptr;
    CCARRAY_FOREACH(node->getChildren(), child) {
        applyProgramToTree(static_cast<CCNode*>(child), program);
    }
}

}  // namespace

CCClippingNode::CCClippingNode()
    : m_pStencil(nullptr), m_fAlphaThreshold(0), m_bInverted(false), m_bForwarding(false) {}

CCClippingNode::~CCClippingNode() { CC_SAFE_RELEASE(m_pStencil); }

CCClippingNode* CCClippingNode::create() {
    return ccCreateWith<CCClippingNode>([](CCClippingNode* p) { return p->init(); });
}

CCClippingNode* CCClippingNode::create(CCNode* pStencil) {
    return ccCreateWith<CCClippingNode>([&](CCClippingNode* p) { return p->init(pStencil); });
}

bool CCClippingNode::init() { return init(nullptr); }

bool CCClippingNode::init(CCNode* pStencil) {
    setStencil(pStencil);
    m_fAlphaThreshold = 1;
    m_bInverted = false;
    if (s_nStencilBits == -1) {
        GLint bits = 0;
        glGetIntegerv(GL_STENCIL_BITS, &bits);
        s_nStencilBits = bits;
    }
    return true;
}

void CCClippingNode::setStencil(CCNode* pStencil) {
    CC_SAFE_RETAIN(pStencil);
    CC_SAFE_RELEASE(m_pStencil);
    m_pStencil = pStencil;
}

// Without a stencil nothing is forwarded. A stencil that leads back here (the node
// itself, an ancestor, a clipping node whose stencil is this one) gets the call
// once: the call coming back round is not forwarded again.
void CCClippingNode::forwardToStencil(void (CCNode::*pfnCall)()) {
    if (!m_pStencil || m_bForwarding) return;
    CCNode* pStencil = m_pStencil;
    pStencil->retain();  // a script handler in the call may replace the stencil
    m_bForwarding = true;
    (pStencil->*pfnCall)();
    m_bForwarding = false;
    pStencil->release();
}

void CCClippingNode::onEnter() {
    CCNode::onEnter();
    forwardToStencil(&CCNode::onEnter);
}

void CCClippingNode::onEnterTransitionDidFinish() {
    CCNode::onEnterTransitionDidFinish();
    forwardToStencil(&CCNode::onEnterTransitionDidFinish);
}

void CCClippingNode::onExitTransitionDidStart() {
    forwardToStencil(&CCNode::onExitTransitionDidStart);
    CCNode::onExitTransitionDidStart();
}

void CCClippingNode::onExit() {
    forwardToStencil(&CCNode::onExit);
    CCNode::onExit();
}

void CCClippingNode::visit() {
    if (s_nStencilBits < 1) {
        CCNode::visit();
        return;
    }
    if (!m_pStencil || !m_pStencil->isVisible()) {
        if (m_bInverted) CCNode::visit();
        return;
    }
    if (s_nLayer + 1 == s_nStencilBits) {
        static bool s_bWarned = false;
        if (!s_bWarned) {
            char warning[200] = {0};
            std::snprintf(warning, sizeof(warning),
                          "Nesting more than %d stencils is not supported. Everything will be drawn without stencil "
                          "for this node and its childs.",
                          s_nStencilBits);
            CCLog("%s", warning);
            s_bWarned = true;
        }
        CCNode::visit();
        return;
    }
    visitClipped();
}

void CCClippingNode::visitClipped() {
    ++s_nLayer;
    const GLint mask = s_nLayer >= 32 ? 0 : GLint(1u << s_nLayer);
    const GLint maskAndBelow = mask | (mask - 1);

    // The stencil state of the enclosing level, put back at the end.
    const GLboolean wasEnabled = glIsEnabled(GL_STENCIL_TEST);
    GLint writeMask = ~0, func = GL_ALWAYS, ref = 0, valueMask = ~0;
    GLint fail = GL_KEEP, passDepthFail = GL_KEEP, passDepthPass = GL_KEEP;
    glGetIntegerv(GL_STENCIL_WRITEMASK, &writeMask);
    glGetIntegerv(GL_STENCIL_FUNC, &func);
    glGetIntegerv(GL_STENCIL_REF, &ref);
    glGetIntegerv(GL_STENCIL_VALUE_MASK, &valueMask);
    glGetIntegerv(GL_STENCIL_FAIL, &fail);
    glGetIntegerv(GL_STENCIL_PASS_DEPTH_FAIL, &passDepthFail);
    glGetIntegerv(GL_STENCIL_PASS_DEPTH_PASS, &passDepthPass);

    glEnable(GL_STENCIL_TEST);
    glStencilMask(GLuint(mask));
    glClear(GL_STENCIL_BUFFER_BIT);

    GLboolean depthWriteMask = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWriteMask);
    glDepthMask(GL_FALSE);

    // This level's bit everywhere: 0, or 1 when inverted; the colour buffer untouched.
    glStencilFunc(GL_NEVER, mask, GLuint(mask));
    glStencilOp(m_bInverted ? GL_REPLACE : GL_ZERO, GL_KEEP, GL_KEEP);
    const CCSize win = CCDirector::sharedDirector()->getWinSize();
    ccDrawSolidRect(CCPoint(0, 0), CCPoint(win.width, win.height), ccc4f(1, 1, 1, 1));

    // Where the stencil draws: 1, or 0 when inverted.
    glStencilFunc(GL_NEVER, mask, GLuint(mask));
    glStencilOp(m_bInverted ? GL_ZERO : GL_REPLACE, GL_KEEP, GL_KEEP);
    if (m_fAlphaThreshold < 1) {
        CCGLProgram* program = CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColorAlphaTest);
        if (program) {
            const GLint location = glGetUniformLocation(program->getProgram(), kCCUniformAlphaTestValue);
            program->use();
            program->setUniformLocationWith1f(location, m_fAlphaThreshold);
            applyProgramToTree(m_pStencil, program);
        }
    }
    kmGLPushMatrix();
    transform();
    m_pStencil->visit();
    kmGLPopMatrix();

    glDepthMask(depthWriteMask);

    // Draw only where this level's bit and those of the enclosing levels are set.
    glStencilFunc(GL_EQUAL, maskAndBelow, GLuint(maskAndBelow));
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    CCNode::visit();

    glStencilFunc(GLenum(func), ref, GLuint(valueMask));
    glStencilOp(GLenum(fail), GLenum(passDepthFail), GLenum(passDepthPass));
    glStencilMask(GLuint(writeMask));
    if (!wasEnabled) glDisable(GL_STENCIL_TEST);

    --s_nLayer;
}

}  // namespace e2d
