// Shader programs for scripts (see CCGLProgramProxy.h).
#include "extends/CCGLProgramProxy.h"

#include "platform/CCCommon.h"

namespace e2d {

namespace {

// Names and slots bound to every program before it is linked; these match the places described in
// the header.
const struct {
    const char* pszName;
    GLuint uIndex;
} kAttributes[] = {{"a_position", 0}, {"a_color", 1}, {"a_texCoord", 2}};

}  // namespace

// finish takes over the reference from new: on failure it releases that reference and returns
// null, and on success it autoreleases it.
CCGLProgram* CCGLProgramProxy::finish(CCGLProgram* pProgram, bool bCompiled) {
    // A program that failed is given up here rather than handed to a script that
    // would draw with it.
    if (!bCompiled) {
        CCLog("CCGLProgramProxy: the shaders did not compile; no program");
        pProgram->release();
        return nullptr;
    }
    // The attributes are bound before the link, because GL applies attribute bindings only when a
    // program is linked.
    for (const auto& attribute : kAttributes) pProgram->addAttribute(attribute.pszName, attribute.uIndex);
    if (!pProgram->link()) {
        CCLog("CCGLProgramProxy: the program did not link; no program");
        pProgram->release();
        return nullptr;
    }
    // Built-in uniform locations exist only after a successful link, which is why this step comes
    // after link.
    pProgram->updateUniforms();
    pProgram->autorelease();
    return pProgram;
}

CCGLProgram* CCGLProgramProxy::create(const char* vShaderByteArray, const char* fShaderByteArray) {
    CCGLProgram* pProgram = new CCGLProgram();
    // A missing source short-circuits before init, so bCompiled is false and finish releases the
    // empty program.
    const bool bCompiled = vShaderByteArray && fShaderByteArray &&
                           pProgram->initWithVertexShaderByteArray(vShaderByteArray, fShaderByteArray);
    return finish(pProgram, bCompiled);
}

CCGLProgram* CCGLProgramProxy::initWithVertexShaderFilename(const char* vShaderFilename,
                                                            const char* fShaderFilename) {
    CCGLProgram* pProgram = new CCGLProgram();
    const bool bCompiled = vShaderFilename && fShaderFilename &&
                           pProgram->initWithVertexShaderFilename(vShaderFilename, fShaderFilename);
    return finish(pProgram, bCompiled);
}

// A null program or null name makes the call do nothing, without raising an error.
void CCGLProgramProxy::addAttribute(CCGLProgram* pProgram, const char* attributeName, unsigned int index) {
    if (pProgram && attributeName) pProgram->addAttribute(attributeName, index);
}

int CCGLProgramProxy::getUniformLocationForName(CCGLProgram* pProgram, const char* name) {
    // A null argument gives -1, the same value GL uses for a uniform that is not found.
    return pProgram && name ? pProgram->getUniformLocationForName(name) : -1;
}

void CCGLProgramProxy::setUniformLocationWith1f(CCGLProgram* pProgram, int location, float value) {
    if (!pProgram) return;
    // GL uniform setters act on the current program, so this program is made current first and the
    // value lands in it.
    pProgram->use();
    pProgram->setUniformLocationWith1f(location, value);
}

}  // namespace e2d
