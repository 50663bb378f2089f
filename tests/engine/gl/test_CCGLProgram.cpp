// CCGLProgram: compilation results, the uniform value cache and the built-ins.
#include <cmath>

#include "GLTestContext.h"
#include "TempDir.h"
#include "gl/CCGLProgram.h"
#include "kmmath/kmGLMatrix.h"

using namespace e2d;
using rztest::GLTest;
using rztest::LogHookCapture;

namespace {

// The vertex source uses CC_MVPMatrix without declaring it, and the built-in matrix test below
// still expects a location of zero or more for that uniform.
const char* const kVert =
    "attribute vec4 a_position;\n"
    "void main() { gl_Position = CC_MVPMatrix * a_position; }\n";
// Both uniforms feed gl_FragColor, so the linker keeps them active and each gets a real location;
// a uniform the shader never reads could get -1 instead. One is float and one is int, so the cache
// is tested through both kinds of setter.
const char* const kFrag =
    "uniform vec4 u_color;\n"
    "uniform ivec2 u_pair;\n"
    "void main() { gl_FragColor = u_color + vec4(float(u_pair.x + u_pair.y)); }\n";
// Only this fragment reads the time built-ins, so a program built from it has time locations and
// one built from kFrag does not.
const char* const kTimeFrag = "void main() { gl_FragColor = CC_Time + CC_SinTime + CC_CosTime; }\n";

// A linked program of the two sources; null when any step fails.
CCGLProgram* Build(const char* vert, const char* frag) {
    CCGLProgram* program = new CCGLProgram();
    // Autoreleased before any step can fail, so the early null returns leave nothing to release by
    // hand.
    program->autorelease();
    if (!program->initWithVertexShaderByteArray(vert, frag)) return nullptr;
    // GL applies an attribute binding only when the program links, so this must come before
    // link().
    program->addAttribute(kCCAttributeNamePosition, kCCVertexAttrib_Position);
    if (!program->link()) return nullptr;
    // Fills the built-in locations that getUniformLocation answers in the tests below.
    program->updateUniforms();
    return program;
}

// Counts each call of CountingTime, which always answers 2.0, so a test can tell whether the
// program asked for the time at all.
int s_timeQueries = 0;
float CountingTime() {
    ++s_timeQueries;
    return 2.0f;
}

}  // namespace

TEST_F(GLTest, ProgramUniformCacheSendsOnlyChangedValues) {
    CCGLProgram* program = Build(kVert, kFrag);
    ASSERT_TRUE(program);
    GLint color = program->getUniformLocationForName("u_color");
    GLint pair = program->getUniformLocationForName("u_pair");
    ASSERT_GE(color, 0);
    ASSERT_GE(pair, 0);
    // Zeroes the call counters so that only the setter calls below are counted.
    glcount::reset();

    program->setUniformLocationWith4f(color, 1, 0, 0, 1);
    // The second call has the same value, so it is answered from the cache and the count stays at
    // 1.
    program->setUniformLocationWith4f(color, 1, 0, 0, 1);
    EXPECT_EQ(1u, glcount::calls("glUniform4f"));
    program->setUniformLocationWith4f(color, 0, 1, 0, 1);
    EXPECT_EQ(2u, glcount::calls("glUniform4f"));
    GLfloat sent[4] = {0, 0, 0, 0};
    glGetUniformfv(program->getProgram(), color, sent);
    // Green was 0 and is now 1, so this confirms GL holds the second value that was sent.
    EXPECT_EQ(1.0f, sent[1]);

    // The same bytes through the vector form of the same size are already cached.
    GLfloat same[4] = {0, 1, 0, 1};
    program->setUniformLocationWith4fv(color, same, 1);
    // The cached entry was written by glUniform4f, and a matching 4fv call of the same size is
    // skipped as well.
    EXPECT_EQ(0u, glcount::calls("glUniform4fv"));

    program->setUniformLocationWith2i(pair, 3, 4);
    // The second, equal pair is skipped, so glUniform2i is called once.
    program->setUniformLocationWith2i(pair, 3, 4);
    EXPECT_EQ(1u, glcount::calls("glUniform2i"));

    // Location -1 is never sent.
    program->setUniformLocationWith1f(-1, 5.0f);
    EXPECT_EQ(0u, glcount::calls("glUniform1f"));
    // Nothing was sent for -1, so GL reported no error either.
    EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), glGetError());
}

TEST_F(GLTest, ProgramCachesArePerProgramAndClearedByReset) {
    CCGLProgram* first = Build(kVert, kFrag);
    CCGLProgram* second = Build(kVert, kFrag);
    ASSERT_TRUE(first && second);
    GLint color = first->getUniformLocationForName("u_color");
    // The two programs share their sources and so their locations; this is what lets a
    // per-location cache shared between programs show up here.
    ASSERT_EQ(color, second->getUniformLocationForName("u_color"));
    first->use();
    first->setUniformLocationWith4f(color, 1, 1, 1, 1);
    second->use();
    // Reset after first's call, so only the call from second is counted.
    glcount::reset();
    second->setUniformLocationWith4f(color, 1, 1, 1, 1);
    EXPECT_EQ(1u, glcount::calls("glUniform4f")) << "same location in another program is not cached";

    // After a reset and a rebuild on the same object the value is sent again.
    GLuint oldName = first->getProgram();
    first->reset();
    // After reset the object holds no GL program, which gives a name of 0.
    EXPECT_EQ(0u, first->getProgram());
    ASSERT_TRUE(first->initWithVertexShaderByteArray(kVert, kFrag));
    first->addAttribute(kCCAttributeNamePosition, kCCVertexAttrib_Position);
    ASSERT_TRUE(first->link());
    first->updateUniforms();
    // The rebuilt object gets a new GL name, and the value the cache held for the old name is not
    // reused.
    EXPECT_NE(oldName, first->getProgram());
    glcount::reset();
    first->setUniformLocationWith4f(first->getUniformLocationForName("u_color"), 1, 1, 1, 1);
    EXPECT_EQ(1u, glcount::calls("glUniform4f"));
    // The object no longer holds oldName after reset, so the test deletes that program itself.
    glDeleteProgram(oldName);
}

TEST_F(GLTest, ProgramBuiltinMatricesUploadOnlyWhenChanged) {
    CCGLProgram* program = Build(kVert, kFrag);
    ASSERT_TRUE(program);
    // kFrag never reads CC_Time, so its location is -1. The time test relies on this to skip
    // asking for the time.
    EXPECT_EQ(-1, program->getUniformLocation(kCCUniformTime));
    ASSERT_GE(program->getUniformLocation(kCCUniformMVPMatrix), 0);
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLLoadIdentity();
    // Elements 12 and 13 of the column-major MVP matrix hold the x and y translation, which are
    // checked below as 3 and 4.
    kmGLTranslatef(3, 4, 0);
    glcount::reset();
    program->setUniformsForBuiltins();
    unsigned long first = glcount::calls("glUniformMatrix4fv");
    EXPECT_GE(first, 1u);
    program->setUniformsForBuiltins();
    // Neither matrix stack changed, so the second call uploads nothing.
    EXPECT_EQ(first, glcount::calls("glUniformMatrix4fv")) << "unchanged matrices make no call";

    GLfloat mvp[16];
    glGetUniformfv(program->getProgram(), program->getUniformLocation(kCCUniformMVPMatrix), mvp);
    EXPECT_EQ(3.0f, mvp[12]);
    EXPECT_EQ(4.0f, mvp[13]);
    kmGLTranslatef(1, 0, 0);
    program->setUniformsForBuiltins();
    // The extra translation changes the model-view matrix, so the MVP matrix is uploaded again.
    EXPECT_GT(glcount::calls("glUniformMatrix4fv"), first);
    // Puts the model-view stack back to identity for the tests that follow.
    kmGLLoadIdentity();
}

TEST_F(GLTest, ProgramAsksForTimeOnlyWhenItUsesIt) {
    // The counting source is installed before either program is built or used.
    CCGLProgram::setTimeSource(&CountingTime);
    s_timeQueries = 0;
    CCGLProgram* plain = Build(kVert, kFrag);
    ASSERT_TRUE(plain);
    plain->setUniformsForBuiltins();
    // plain has no time locations, so setUniformsForBuiltins never asks for the time.
    EXPECT_EQ(0, s_timeQueries);

    CCGLProgram* timed = Build(kVert, kTimeFrag);
    ASSERT_TRUE(timed);
    timed->setUniformsForBuiltins();
    // There are three time uniforms, but the source is asked only once per call.
    EXPECT_EQ(1, s_timeQueries);
    GLfloat time[4];
    glGetUniformfv(timed->getProgram(), timed->getUniformLocation(kCCUniformTime), time);
    EXPECT_FLOAT_EQ(0.2f, time[0]);
    EXPECT_FLOAT_EQ(2.0f, time[1]);
    EXPECT_FLOAT_EQ(4.0f, time[2]);
    // With t = 2, CC_Time is (t/10, t, 2t, 4t), which gives (0.2, 2, 4, 8).
    EXPECT_FLOAT_EQ(8.0f, time[3]);
    GLfloat sine[4];
    glGetUniformfv(timed->getProgram(), timed->getUniformLocation(kCCUniformSinTime), sine);
    // The w component of CC_SinTime is sin(t), which is sin(2) here.
    EXPECT_FLOAT_EQ(sinf(2.0f), sine[3]);
    // Removes the counting source so that later tests do not use it.
    CCGLProgram::setTimeSource(nullptr);
}

TEST_F(GLTest, ProgramCompileFailureIsReportedAndSurvived) {
    LogHookCapture hook;
    CCGLProgram* program = new CCGLProgram();
    EXPECT_FALSE(program->initWithVertexShaderByteArray(kVert, "void main() { this is not GLSL }"));
    ASSERT_EQ(1u, hook.lines().size());
    // The failure logs exactly one line with this text.
    EXPECT_EQ("CCGLProgram::compileShader() fail", hook.lines()[0]);
    const char* log = program->fragmentShaderLog();
    ASSERT_TRUE(log);
    // The fragment log still holds the compiler's message after init failed.
    EXPECT_NE(std::string::npos, std::string(log).find("error")) << log;
    program->release();  // deletes the program and the shaders the failure left

    // A program whose info log is empty answers null.
    CCGLProgram* fresh = new CCGLProgram();
    ASSERT_TRUE(fresh->initWithVertexShaderByteArray(kVert, kFrag));
    // No link has run yet, so the program's info log is empty.
    EXPECT_EQ(nullptr, fresh->programLog());
    fresh->release();
}

TEST_F(GLTest, ProgramLinkFailureIsReported) {
    // The fragment stage reads a varying the vertex stage never writes.
    CCGLProgram* program = new CCGLProgram();
    // Each stage compiles on its own, so init succeeds and the mismatch only shows at link.
    ASSERT_TRUE(program->initWithVertexShaderByteArray(
        kVert, "varying vec4 v_missing;\nvoid main() { gl_FragColor = v_missing; }\n"));
    EXPECT_FALSE(program->link());
    // After the failed link, the program log is not empty.
    EXPECT_TRUE(program->programLog());
    program->release();
}

TEST_F(GLTest, ProgramFromShaderFiles) {
    rztest::TempDir dir;
    std::string vert = dir.write("shaders/quad.vsh", kVert);
    std::string frag = dir.write("shaders/quad.fsh", kFrag);
    CCGLProgram* program = new CCGLProgram();
    // Both paths are full paths under the temporary directory, as returned by write.
    ASSERT_TRUE(program->initWithVertexShaderFilename(vert.c_str(), frag.c_str()));
    program->addAttribute(kCCAttributeNamePosition, kCCVertexAttrib_Position);
    EXPECT_TRUE(program->link());
    program->updateUniforms();
    EXPECT_GE(program->getUniformLocationForName("u_color"), 0);
    program->release();

    // A missing file compiles as no stage at all: the link then fails, reported.
    CCGLProgram* missing = new CCGLProgram();
    EXPECT_TRUE(missing->initWithVertexShaderFilename((dir / "none.vsh").c_str(), frag.c_str()));
    // With no vertex stage the link fails, unlike the complete program above.
    EXPECT_FALSE(missing->link());
    missing->release();
}
