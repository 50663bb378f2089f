// CCGLProgram: one GLES2 program from a vertex and a fragment shader, with the
// engine's shader prelude, fixed attribute locations, the built-in uniforms and a
// per-location cache of the last value sent so that unchanged uploads make no GL call.
#pragma once

#include "base/CCObject.h"
#include "gl/ccGLStateCache.h"

struct tHashUniformEntry;

namespace e2d {

// Built-in uniform slots, in the order of their locations.
enum {
    kCCUniformPMatrix,
    kCCUniformMVMatrix,
    kCCUniformMVPMatrix,
    kCCUniformTime,
    kCCUniformSinTime,
    kCCUniformCosTime,
    kCCUniformRandom01,
    kCCUniformSampler,
    kCCUniform_MAX,
};

// Keys of the built-in programs in the shader cache.
#define kCCShader_PositionTextureColor "ShaderPositionTextureColor"
#define kCCShader_PositionTextureColorAlphaTest "ShaderPositionTextureColorAlphaTest"
#define kCCShader_PositionColor "ShaderPositionColor"
#define kCCShader_PositionTexture "ShaderPositionTexture"
#define kCCShader_PositionTexture_uColor "ShaderPositionTexture_uColor"
#define kCCShader_PositionTextureA8Color "ShaderPositionTextureA8Color"
#define kCCShader_Position_uColor "ShaderPosition_uColor"
#define kCCShader_PositionLengthTexureColor "ShaderPositionLengthTextureColor"
#define kCCShader_ControlSwitch "Shader_ControlSwitch"

// Uniform names.
#define kCCUniformPMatrix_s "CC_PMatrix"
#define kCCUniformMVMatrix_s "CC_MVMatrix"
#define kCCUniformMVPMatrix_s "CC_MVPMatrix"
#define kCCUniformTime_s "CC_Time"
#define kCCUniformSinTime_s "CC_SinTime"
#define kCCUniformCosTime_s "CC_CosTime"
#define kCCUniformRandom01_s "CC_Random01"
#define kCCUniformSampler_s "CC_Texture0"
#define kCCUniformAlphaTestValue "CC_alpha_value"

// Attribute names.
#define kCCAttributeNameColor "a_color"
#define kCCAttributeNamePosition "a_position"
#define kCCAttributeNameTexCoord "a_texCoord"

class CCGLProgram : public CCObject {
public:
    // Seconds the time uniforms are computed from (the director's frame count times
    // its animation interval); asked only by programs that use a time uniform.
    typedef float (*TimeSource)();

    CCGLProgram();
    // Deletes the GL program (and shaders left by a failed compilation); frees the cache.
    ~CCGLProgram() override;

    // Compiles the non-null sources with the prelude and attaches them; false when a
    // compilation fails (reported through the engine log hook).
    bool initWithVertexShaderByteArray(const GLchar* vShaderByteArray, const GLchar* fShaderByteArray);
    // The same from two files found through the file utilities.
    bool initWithVertexShaderFilename(const char* vShaderFilename, const char* fShaderFilename);
    // Binds an attribute name to a location; call before link.
    void addAttribute(const char* attributeName, GLuint index);
    // Links and deletes the shaders; false when GL refuses the link.
    bool link();
    // Reads the built-in locations, makes the program current, CC_Texture0 = unit 0.
    void updateUniforms();
    // Makes the program current through the state cache.
    void use();
    // glGetUniformLocation on this program.
    GLint getUniformLocationForName(const char* name);

    // Uniform uploads: each makes its GL call only when the value differs from the
    // one last sent to that location of this program; location -1 sends nothing.
    void setUniformLocationWith1i(GLint location, GLint i1);
    void setUniformLocationWith2i(GLint location, GLint i1, GLint i2);
    void setUniformLocationWith3i(GLint location, GLint i1, GLint i2, GLint i3);
    void setUniformLocationWith4i(GLint location, GLint i1, GLint i2, GLint i3, GLint i4);
    void setUniformLocationWith2iv(GLint location, GLint* ints, unsigned int numberOfArrays);
    void setUniformLocationWith3iv(GLint location, GLint* ints, unsigned int numberOfArrays);
    void setUniformLocationWith4iv(GLint location, GLint* ints, unsigned int numberOfArrays);
    void setUniformLocationWith1f(GLint location, GLfloat f1);
    void setUniformLocationWith2f(GLint location, GLfloat f1, GLfloat f2);
    void setUniformLocationWith3f(GLint location, GLfloat f1, GLfloat f2, GLfloat f3);
    void setUniformLocationWith4f(GLint location, GLfloat f1, GLfloat f2, GLfloat f3, GLfloat f4);
    void setUniformLocationWith2fv(GLint location, GLfloat* floats, unsigned int numberOfArrays);
    void setUniformLocationWith3fv(GLint location, GLfloat* floats, unsigned int numberOfArrays);
    void setUniformLocationWith4fv(GLint location, GLfloat* floats, unsigned int numberOfArrays);
    void setUniformLocationWithMatrix4fv(GLint location, GLfloat* matrixArray, unsigned int numberOfMatrices);

    // Uploads projection, model-view and their product, and the time and random
    // built-ins the program uses.
    void setUniformsForBuiltins();

    // GL info logs; null when empty, else characters of an autoreleased CCString.
    const char* vertexShaderLog();
    const char* fragmentShaderLog();
    const char* programLog();

    // Forgets the GL names (without deleting them) and the uniform cache, for
    // after the GL context was lost.
    void reset();

    GLuint getProgram() const { return m_uProgram; }
    GLint getUniformLocation(int builtin) const { return m_uUniforms[builtin]; }

    // Installs the time source of every program (null gives 0).
    static void setTimeSource(TimeSource source);

private:
    bool compileShader(GLuint* shader, GLenum type, const GLchar* source);
    bool updateUniformLocation(GLint location, const GLvoid* data, unsigned int bytes);
    // Sends count vectors of width components through send when they changed.
    template <typename T>
    void sendVector(GLint location, const T* values, unsigned int width, unsigned int count,
                    void (*send)(GLint, GLsizei, const T*));
    const char* logForObject(GLuint object, bool isProgram);
    void deleteShaders();
    void freeUniformCache();

    GLuint m_uProgram;
    GLuint m_uVertShader;
    GLuint m_uFragShader;
    GLint m_uUniforms[kCCUniform_MAX];
    struct tHashUniformEntry* m_pHashForUniforms;
    bool m_bUsesTime;
};

}  // namespace e2d
