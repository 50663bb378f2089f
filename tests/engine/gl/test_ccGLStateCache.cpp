// The GL state cache makes a GL call only when the state it is asked for changes.
#include "GLTestContext.h"

using namespace e2d;
using rztest::GLTest;

namespace {

GLuint Compile(GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

// A linked program (only linked programs can be made current).
GLuint MakeProgram() {
    GLuint program = glCreateProgram();
    GLuint vert = Compile(GL_VERTEX_SHADER, "void main() { gl_Position = vec4(0.0); }");
    GLuint frag = Compile(GL_FRAGMENT_SHADER, "void main() { gl_FragColor = vec4(1.0); }");
    glAttachShader(program, vert);
    glAttachShader(program, frag);
    glLinkProgram(program);
    glDeleteShader(vert);
    glDeleteShader(frag);
    return program;
}

}  // namespace

TEST_F(GLTest, StateCacheUseProgramCallsGLOnlyOnChange) {
    GLuint a = MakeProgram();
    GLuint b = MakeProgram();
    glcount::reset();
    ccGLUseProgram(a);
    ccGLUseProgram(a);
    EXPECT_EQ(1u, glcount::calls("glUseProgram"));
    ccGLUseProgram(b);
    EXPECT_EQ(2u, glcount::calls("glUseProgram"));
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(static_cast<GLint>(b), current);

    ccGLInvalidateStateCache();
    ccGLUseProgram(b);
    EXPECT_EQ(3u, glcount::calls("glUseProgram"));

    // Deleting the current program forgets it: the same name set again reaches GL.
    ccGLDeleteProgram(b);
    ccGLUseProgram(a);
    ccGLDeleteProgram(a);
    GLuint c = MakeProgram();
    glcount::reset();
    ccGLUseProgram(c);
    EXPECT_EQ(1u, glcount::calls("glUseProgram"));
    ccGLDeleteProgram(c);
}

TEST_F(GLTest, StateCacheBlendPairs) {
    ccGLBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_EQ(1u, glcount::calls("glBlendFunc"));
    EXPECT_EQ(1u, glcount::calls("glEnable"));
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    ccGLBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_EQ(1u, glcount::calls("glBlendFunc"));

    // (GL_ONE, GL_ZERO) switches blending off instead of setting a function.
    ccGLBlendFunc(GL_ONE, GL_ZERO);
    EXPECT_EQ(1u, glcount::calls("glBlendFunc"));
    EXPECT_EQ(1u, glcount::calls("glDisable"));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));

    ccGLBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_EQ(2u, glcount::calls("glBlendFunc"));
    GLint src = 0;
    glGetIntegerv(GL_BLEND_SRC_RGB, &src);
    EXPECT_EQ(GL_SRC_ALPHA, src);
}

TEST_F(GLTest, StateCacheVertexAttribs) {
    struct Step {
        unsigned int flags;
        unsigned long enables;   // glEnableVertexAttribArray calls made by this step
        unsigned long disables;  // glDisableVertexAttribArray calls made by this step
        bool enabled[3];         // GL's state afterwards
    };
    const Step steps[] = {
        {kCCVertexAttribFlag_PosColorTex, 3, 0, {true, true, true}},
        {kCCVertexAttribFlag_PosColorTex, 0, 0, {true, true, true}},
        {kCCVertexAttribFlag_Position, 0, 2, {true, false, false}},
        {kCCVertexAttribFlag_Position | kCCVertexAttribFlag_TexCoords, 1, 0, {true, false, true}},
        {kCCVertexAttribFlag_None, 0, 2, {false, false, false}},
    };
    for (const Step& step : steps) {
        glcount::reset();
        ccGLEnableVertexAttribs(step.flags);
        EXPECT_EQ(step.enables, glcount::calls("glEnableVertexAttribArray")) << "flags " << step.flags;
        EXPECT_EQ(step.disables, glcount::calls("glDisableVertexAttribArray")) << "flags " << step.flags;
        for (GLuint i = 0; i < 3; ++i) {
            GLint enabled = -1;
            glGetVertexAttribiv(i, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
            EXPECT_EQ(step.enabled[i], enabled != 0) << "flags " << step.flags << " attribute " << i;
        }
    }
}

TEST_F(GLTest, StateCacheEnableVertexAttribsUnbindsVertexArrayObject) {
    const CCGLExtensionProcs& procs = ccGLExtensions();
    if (!procs.genVertexArrays) GTEST_SKIP() << "context without GL_OES_vertex_array_object";
    GLuint vao = 0;
    procs.genVertexArrays(1, &vao);
    ccGLBindVAO(vao);
    ccGLBindVAO(vao);
    EXPECT_EQ(1u, glcount::calls("glBindVertexArrayOES"));
    GLint bound = 0;
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING_OES, &bound);
    EXPECT_EQ(static_cast<GLint>(vao), bound);

    ccGLEnableVertexAttribs(kCCVertexAttribFlag_Position);
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING_OES, &bound);
    EXPECT_EQ(0, bound);
    EXPECT_EQ(2u, glcount::calls("glBindVertexArrayOES"));
    procs.deleteVertexArrays(1, &vao);
}

TEST_F(GLTest, StateCacheTextures) {
    GLuint names[2] = {0, 0};
    glGenTextures(2, names);
    glcount::reset();
    ccGLBindTexture2D(names[0]);
    ccGLBindTexture2D(names[0]);
    EXPECT_EQ(1u, glcount::calls("glBindTexture"));
    ccGLBindTexture2DN(1, names[0]);  // another unit keeps its own entry
    EXPECT_EQ(2u, glcount::calls("glBindTexture"));
    GLint active = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    EXPECT_EQ(GL_TEXTURE1, active);

    // Deleting the texture of unit 0 makes the next bind of that name reach GL (which
    // makes a new texture of the name).
    ccGLDeleteTexture(names[0]);
    GLuint again = names[0];
    ccGLBindTexture2D(again);
    EXPECT_EQ(3u, glcount::calls("glBindTexture"));
    GLint bound = 0;
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<GLint>(again), bound);

    // A unit beyond the cached sixteen is bound directly every time.
    glcount::reset();
    ccGLBindTexture2DN(kCCMaxActiveTexture, names[1]);
    ccGLBindTexture2DN(kCCMaxActiveTexture, names[1]);
    EXPECT_EQ(2u, glcount::calls("glBindTexture"));
    glDeleteTextures(2, names);
}
