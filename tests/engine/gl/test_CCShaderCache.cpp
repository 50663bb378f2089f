// The shader cache: the nine built-in programs link on this GL, and the registry's
// replace and reload rules.
#include <cstring>

#include "GLTestContext.h"
#include "gl/CCGLProgram.h"

using namespace e2d;
using rztest::GLTest;

namespace {

// One row per built-in program key, listing what that program must expose once linked.
struct BuiltinCase {
    const char* key;
    const char* attributes[3];  // names bound by the loader, null-padded
    const char* uniform;        // a uniform of the program's own, or null
};

// Nine rows. The reload test depends on this order, since it expects the first eight to be rebuilt
// and the last one, the switch-mask program, to be left as it is.
const BuiltinCase kBuiltins[] = {
    {kCCShader_PositionTextureColor, {"a_position", "a_color", "a_texCoord"}, "CC_Texture0"},
    {kCCShader_PositionTextureColorAlphaTest, {"a_position", "a_color", "a_texCoord"}, "CC_alpha_value"},
    {kCCShader_PositionColor, {"a_position", "a_color", nullptr}, nullptr},
    {kCCShader_PositionTexture, {"a_position", "a_texCoord", nullptr}, "CC_Texture0"},
    {kCCShader_PositionTexture_uColor, {"a_position", "a_texCoord", nullptr}, "u_color"},
    {kCCShader_PositionTextureA8Color, {"a_position", "a_color", "a_texCoord"}, "CC_Texture0"},
    {kCCShader_Position_uColor, {"a_position", nullptr, nullptr}, "u_pointSize"},
    {kCCShader_PositionLengthTexureColor, {"a_position", "a_color", nullptr}, nullptr},
    {kCCShader_ControlSwitch, {"a_position", "a_color", "a_texCoord"}, "u_mask"},
};

// Gives the fixed slot for an attribute name. Any name other than the two checked falls to the
// position slot, which in this table can only be a_position.
GLint ExpectedLocation(const char* attribute) {
    if (strcmp(attribute, "a_color") == 0) return kCCVertexAttrib_Color;
    if (strcmp(attribute, "a_texCoord") == 0) return kCCVertexAttrib_TexCoords;
    return kCCVertexAttrib_Position;
}

}  // namespace

TEST_F(GLTest, ShaderCacheBuiltinsLinkWithFixedAttributeLocations) {
    CCShaderCache* cache = CCShaderCache::sharedShaderCache();
    for (const BuiltinCase& builtin : kBuiltins) {
        CCGLProgram* program = cache->programForKey(builtin.key);
        ASSERT_TRUE(program) << builtin.key;
        GLuint name = program->getProgram();
        ASSERT_NE(0u, name) << builtin.key;
        GLint linked = GL_FALSE;
        // The link status is read from GL itself, not from the wrapper.
        glGetProgramiv(name, GL_LINK_STATUS, &linked);
        EXPECT_EQ(GL_TRUE, linked) << builtin.key;
        // Every built-in program must expose the MVP matrix.
        EXPECT_GE(program->getUniformLocation(kCCUniformMVPMatrix), 0) << builtin.key;
        for (const char* attribute : builtin.attributes) {
            // Null entries are only padding in the three-slot array.
            if (!attribute) continue;
            EXPECT_EQ(ExpectedLocation(attribute), glGetAttribLocation(name, attribute))
                << builtin.key << " " << attribute;
        }
        if (builtin.uniform) {
            EXPECT_GE(program->getUniformLocationForName(builtin.uniform), 0) << builtin.key;
        }
    }
    // The disc program's coordinate attribute is spelt a_texcoord, so a_texCoord
    // binds nothing and the linker places it.
    CCGLProgram* disc = cache->programForKey(kCCShader_PositionLengthTexureColor);
    // The linker picks this location, so the test checks only that it exists.
    EXPECT_GE(glGetAttribLocation(disc->getProgram(), "a_texcoord"), 0);
    EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), glGetError());
}

TEST_F(GLTest, ShaderCacheRegistry) {
    CCShaderCache* cache = CCShaderCache::sharedShaderCache();
    EXPECT_EQ(nullptr, cache->programForKey("NoSuchProgram"));
    // A null key answers null, just as an unknown key does.
    EXPECT_EQ(nullptr, cache->programForKey(nullptr));

    CCGLProgram* first = new CCGLProgram();
    CCGLProgram* second = new CCGLProgram();
    cache->addProgram(first, "Custom");
    // The cache retains the program it is given, which raises the count from 1 to 2.
    EXPECT_EQ(2u, first->retainCount());
    cache->addProgram(second, "Custom");
    // Adding a second program under the same key releases the first one, bringing its count back
    // to 1.
    EXPECT_EQ(1u, first->retainCount()) << "the replaced program is released";
    EXPECT_EQ(second, cache->programForKey("Custom"));
    first->release();
    // Only the test's own references are released here; second is still held by the cache under
    // "Custom".
    second->release();
}

TEST_F(GLTest, ShaderCacheReloadRebuildsEightInPlace) {
    CCShaderCache* cache = CCShaderCache::sharedShaderCache();
    std::vector<CCGLProgram*> before;
    std::vector<GLuint> names;
    for (const BuiltinCase& builtin : kBuiltins) {
        before.push_back(cache->programForKey(builtin.key));
        names.push_back(before.back()->getProgram());
    }
    // The program objects are kept and each one is rebuilt in place.
    cache->reloadDefaultShaders();
    for (size_t i = 0; i < before.size(); ++i) {
        CCGLProgram* after = cache->programForKey(kBuiltins[i].key);
        EXPECT_EQ(before[i], after) << kBuiltins[i].key;
        // The first eight rows are the programs reloadDefaultShaders rebuilds; row nine,
        // kCCShader_ControlSwitch, is not among them.
        if (i < 8) {
            EXPECT_NE(names[i], after->getProgram()) << kBuiltins[i].key << " gets a new GL program";
            GLint linked = GL_FALSE;
            glGetProgramiv(after->getProgram(), GL_LINK_STATUS, &linked);
            EXPECT_EQ(GL_TRUE, linked) << kBuiltins[i].key;
            glDeleteProgram(names[i]);  // the old context's programs are not deleted by reset
        } else {
            EXPECT_EQ(names[i], after->getProgram()) << "the switch-mask program is not reloaded";
        }
    }
}
