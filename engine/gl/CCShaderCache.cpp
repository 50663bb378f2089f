// CCShaderCache: the built-in program table and the keyed registry.
#include "gl/CCShaderCache.h"

#include "base/CCDictionary.h"
#include "gl/CCGLProgram.h"
#include "gl/ccShaders.h"

namespace e2d {

namespace {

struct AttributeBinding {
    const char* name;
    GLuint index;
};

// One built-in program: key, sources and attribute bindings in binding order.
struct BuiltinProgram {
    const char* key;
    const GLchar* const* vert;
    const GLchar* const* frag;
    // Up to three bindings per program. Unused slots hold kNone, whose null name loadDefaultShader
    // skips.
    AttributeBinding attributes[3];
};

const AttributeBinding kPosition = {kCCAttributeNamePosition, kCCVertexAttrib_Position};
const AttributeBinding kColor = {kCCAttributeNameColor, kCCVertexAttrib_Color};
const AttributeBinding kTexCoord = {kCCAttributeNameTexCoord, kCCVertexAttrib_TexCoords};
const AttributeBinding kNone = {nullptr, 0};

// Rows are addressed by index. loadDefaultShader takes a row by kind, and reloadDefaultShaders
// rebuilds every row but the last, so the switch-mask row must stay final. The Position_uColor row
// binds the name aVertex to the position location.
const BuiltinProgram kBuiltins[] = {
    {kCCShader_PositionTextureColor,
     &ccPositionTextureColor_vert,
     &ccPositionTextureColor_frag,
     {kPosition, kColor, kTexCoord}},
    {kCCShader_PositionTextureColorAlphaTest,
     &ccPositionTextureColor_vert,
     &ccPositionTextureColorAlphaTest_frag,
     {kPosition, kColor, kTexCoord}},
    {kCCShader_PositionColor, &ccPositionColor_vert, &ccPositionColor_frag, {kPosition, kColor, kNone}},
    {kCCShader_PositionTexture, &ccPositionTexture_vert, &ccPositionTexture_frag, {kPosition, kTexCoord, kNone}},
    {kCCShader_PositionTexture_uColor,
     &ccPositionTexture_uColor_vert,
     &ccPositionTexture_uColor_frag,
     {kPosition, kTexCoord, kNone}},
    {kCCShader_PositionTextureA8Color,
     &ccPositionTextureA8Color_vert,
     &ccPositionTextureA8Color_frag,
     {kPosition, kColor, kTexCoord}},
    {kCCShader_Position_uColor,
     &ccPosition_uColor_vert,
     &ccPosition_uColor_frag,
     {{"aVertex", kCCVertexAttrib_Position}, kNone, kNone}},
    {kCCShader_PositionLengthTexureColor,
     &ccPositionColorLengthTexture_vert,
     &ccPositionColorLengthTexture_frag,
     {kPosition, kTexCoord, kColor}},
    {kCCShader_ControlSwitch, &ccPositionTextureColor_vert, &ccExSwitchMask_frag, {kPosition, kColor, kTexCoord}},
};

constexpr int kBuiltinCount = sizeof(kBuiltins) / sizeof(kBuiltins[0]);
// The switch-mask program is not rebuilt by reloadDefaultShaders.
constexpr int kReloadedCount = kBuiltinCount - 1;

CCShaderCache* s_sharedShaderCache = nullptr;

}  // namespace

CCShaderCache* CCShaderCache::sharedShaderCache() {
    // Built on first call, and init compiles and links every built-in program, so that first call
    // needs a current GL context.
    if (!s_sharedShaderCache) {
        s_sharedShaderCache = new CCShaderCache();
        s_sharedShaderCache->init();
    }
    return s_sharedShaderCache;
}

// Releases the cache and nulls the pointer, so the next sharedShaderCache call builds a fresh one.
void CCShaderCache::purgeSharedShaderCache() { CC_SAFE_RELEASE_NULL(s_sharedShaderCache); }

CCShaderCache::CCShaderCache() : m_pPrograms(nullptr) {}

CCShaderCache::~CCShaderCache() { CC_SAFE_RELEASE(m_pPrograms); }

bool CCShaderCache::init() {
    m_pPrograms = new CCDictionary();
    loadDefaultShaders();
    return true;
}

void CCShaderCache::loadDefaultShaders() {
    for (int kind = 0; kind < kBuiltinCount; ++kind) {
        CCGLProgram* program = new CCGLProgram();
        loadDefaultShader(program, kind);
        // The dictionary retains the program, so the release below drops only the creation
        // reference and leaves the dictionary as the sole owner.
        addProgram(program, kBuiltins[kind].key);
        program->release();
    }
}

void CCShaderCache::reloadDefaultShaders() {
    for (int kind = 0; kind < kReloadedCount; ++kind) {
        CCGLProgram* program = programForKey(kBuiltins[kind].key);
        // The lookup goes by key, so a program that addProgram put in place of a built-in under
        // the same key is the one that is reset and rebuilt.
        if (!program) continue;
        // reset drops the dead GL names and the uniform cache. Objects that hold this program keep
        // working, because the same object gets the new names.
        program->reset();
        loadDefaultShader(program, kind);
    }
}

void CCShaderCache::loadDefaultShader(CCGLProgram* program, int kind) {
    const BuiltinProgram& builtin = kBuiltins[kind];
    // Order matters: compile and attach, then bind the attributes (bindings apply at link), then
    // link, and only then read the uniform locations.
    program->initWithVertexShaderByteArray(*builtin.vert, *builtin.frag);
    for (const AttributeBinding& attribute : builtin.attributes) {
        if (attribute.name) program->addAttribute(attribute.name, attribute.index);
    }
    program->link();
    program->updateUniforms();
}

CCGLProgram* CCShaderCache::programForKey(const char* key) {
    // A null key gives null without touching the dictionary.
    if (!key) return nullptr;
    return static_cast<CCGLProgram*>(m_pPrograms->objectForKey(key));
}

void CCShaderCache::addProgram(CCGLProgram* program, const char* key) {
    if (!key) return;
    m_pPrograms->setObject(program, key);
}

}  // namespace e2d
