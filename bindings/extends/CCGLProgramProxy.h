// CCGLProgramProxy: shader programs for scripts, built in one call with the engine's
// three vertex attributes bound at their standard places ("a_position" 0, "a_color" 1,
// "a_texCoord" 2), and a uniform setter that makes its program current first. All
// operations are static; the programs are the engine's own.
#pragma once

#include "gl/CCGLProgram.h"

namespace e2d {

class CCGLProgramProxy {
public:
    // A new autoreleased program from two sources; NULL when a source is missing, a
    // shader does not compile or the program does not link (the program's own log
    // lines say why).
    static CCGLProgram* create(const char* vShaderByteArray, const char* fShaderByteArray);
    // The same from two shader files found through the file utilities; a new program,
    // not the initialisation of an existing one.
    static CCGLProgram* initWithVertexShaderFilename(const char* vShaderFilename, const char* fShaderFilename);

    // Binds an attribute name to an index of the program (before it is linked anew).
    static void addAttribute(CCGLProgram* pProgram, const char* attributeName, unsigned int index);
    // The uniform's location; -1 when the program has no such active uniform.
    static int getUniformLocationForName(CCGLProgram* pProgram, const char* name);
    // Makes the program current, then sets the uniform.
    static void setUniformLocationWith1f(CCGLProgram* pProgram, int location, float value);

private:
    // The steps after the sources: attributes bound, link, built-in uniforms.
    static CCGLProgram* finish(CCGLProgram* pProgram, bool bCompiled);
};

}  // namespace e2d
