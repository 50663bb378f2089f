// CCGLProgram: compilation with the prelude, linking, built-in uniforms and the
// per-location uniform value cache.
#include "gl/CCGLProgram.h"

#include <uthash.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/CCString.h"
#include "kmmath/kmGLMatrix.h"
#include "platform/CCCommon.h"
#include "support/CCFileUtils.h"

// One cache node per uniform location of a program, kept in a uthash table keyed on location.
// value is a malloc'd copy of length bytes, and is null while length is 0.
struct tHashUniformEntry {
    GLvoid* value;        // copy of the bytes last sent
    unsigned int length;  // their size
    GLint location;       // key
    UT_hash_handle hh;
};

namespace e2d {

namespace {

const char* const kVertexPrecision = "precision highp float;\n";
const char* const kFragmentPrecision = "precision mediump float;\n";
const char* const kBuiltinUniforms =
    "uniform mat4 CC_PMatrix;\n"
    "uniform mat4 CC_MVMatrix;\n"
    "uniform mat4 CC_MVPMatrix;\n"
    "uniform vec4 CC_Time;\n"
    "uniform vec4 CC_SinTime;\n"
    "uniform vec4 CC_CosTime;\n"
    "uniform vec4 CC_Random01;\n"
    "//CC INCLUDES END\n\n";

// Indexed by the kCCUniform enum, so this order must match the enum's: updateUniforms stores each
// name's location in the slot of the same index.
const char* const kBuiltinNames[kCCUniform_MAX] = {
    kCCUniformPMatrix_s, kCCUniformMVMatrix_s, kCCUniformMVPMatrix_s, kCCUniformTime_s,
    kCCUniformSinTime_s, kCCUniformCosTime_s,  kCCUniformRandom01_s,  kCCUniformSampler_s,
};

// One source for every program; setTimeSource replaces it for all of them at once.
CCGLProgram::TimeSource s_timeSource = nullptr;

}  // namespace

CCGLProgram::CCGLProgram()
    : m_uProgram(0), m_uVertShader(0), m_uFragShader(0), m_pHashForUniforms(nullptr), m_bUsesTime(false) {
    // Every slot reads 0 until updateUniforms stores the real locations, or -1 for names the
    // program lacks.
    memset(m_uUniforms, 0, sizeof(m_uUniforms));
}

CCGLProgram::~CCGLProgram() {
    // Shaders are still held here only when link never ran. The program goes through
    // ccGLDeleteProgram, so the state cache forgets it if it was current.
    deleteShaders();
    if (m_uProgram) ccGLDeleteProgram(m_uProgram);
    freeUniformCache();
}

void CCGLProgram::setTimeSource(TimeSource source) { s_timeSource = source; }

// ----- building -----

bool CCGLProgram::initWithVertexShaderByteArray(const GLchar* vShaderByteArray, const GLchar* fShaderByteArray) {
    m_uProgram = glCreateProgram();
    m_uVertShader = m_uFragShader = 0;
    // A null source skips that stage. A failed compilation returns at once, before either shader
    // is attached.
    if (vShaderByteArray && !compileShader(&m_uVertShader, GL_VERTEX_SHADER, vShaderByteArray)) {
        return false;
    }
    if (fShaderByteArray && !compileShader(&m_uFragShader, GL_FRAGMENT_SHADER, fShaderByteArray)) {
        return false;
    }
    if (m_uVertShader) glAttachShader(m_uProgram, m_uVertShader);
    if (m_uFragShader) glAttachShader(m_uProgram, m_uFragShader);
    // Emptied so that values cached for an earlier program under the same locations cannot
    // suppress uploads to this one.
    freeUniformCache();
    return true;
}

bool CCGLProgram::initWithVertexShaderFilename(const char* vShaderFilename, const char* fShaderFilename) {
    CCFileUtils* files = CCFileUtils::sharedFileUtils();
    std::string vPath = files->fullPathForFilename(vShaderFilename);
    std::string fPath = files->fullPathForFilename(fShaderFilename);
    CCString* vSource = CCString::createWithContentsOfFile(vPath.c_str());
    CCString* fSource = CCString::createWithContentsOfFile(fPath.c_str());
    // A file that cannot be read gives a null CCString, which drops that stage just as a null
    // source would.
    return initWithVertexShaderByteArray(vSource ? vSource->getCString() : nullptr,
                                         fSource ? fSource->getCString() : nullptr);
}

bool CCGLProgram::compileShader(GLuint* shader, GLenum type, const GLchar* source) {
    const GLchar* sources[] = {
        type == GL_VERTEX_SHADER ? kVertexPrecision : kFragmentPrecision,
        kBuiltinUniforms,
        source,
    };
    *shader = glCreateShader(type);
    // GL joins the three pieces in order: the precision line, the built-in uniform declarations,
    // then the caller's source. So shader files use CC_MVPMatrix and the rest without declaring
    // them. The null length array means each piece is read up to its terminator.
    glShaderSource(*shader, 3, sources, nullptr);
    glCompileShader(*shader);
    GLint status = GL_FALSE;
    glGetShaderiv(*shader, GL_COMPILE_STATUS, &status);
    if (!status) {
        CCLogHookReport("CCGLProgram::compileShader() fail");
        return false;
    }
    return true;
}

void CCGLProgram::addAttribute(const char* attributeName, GLuint index) {
    // Bindings only take effect at the next glLinkProgram, so they must be made before link.
    glBindAttribLocation(m_uProgram, index, attributeName);
}

bool CCGLProgram::link() {
    glLinkProgram(m_uProgram);
    // The shaders are not needed once the program is linked. They are deleted here whatever the
    // link status, which leaves both names 0.
    deleteShaders();
    GLint status = GL_FALSE;
    glGetProgramiv(m_uProgram, GL_LINK_STATUS, &status);
    if (!status) {
        CCLog("CCGLProgram::link() fail: program %u", m_uProgram);
        return false;
    }
    return true;
}

void CCGLProgram::deleteShaders() {
    if (m_uVertShader) glDeleteShader(m_uVertShader);
    if (m_uFragShader) glDeleteShader(m_uFragShader);
    m_uVertShader = m_uFragShader = 0;
}

void CCGLProgram::updateUniforms() {
    for (int i = 0; i < kCCUniform_MAX; ++i) {
        m_uUniforms[i] = glGetUniformLocation(m_uProgram, kBuiltinNames[i]);
    }
    // glGetUniformLocation gives -1 for names the program does not use. This flag lets
    // setUniformsForBuiltins skip the time source and the trigonometry for programs without time
    // uniforms.
    m_bUsesTime = m_uUniforms[kCCUniformTime] != -1 || m_uUniforms[kCCUniformSinTime] != -1 ||
                  m_uUniforms[kCCUniformCosTime] != -1;
    // glUniform writes to the current program, so the program is made current before the sampler
    // is set to unit 0.
    use();
    setUniformLocationWith1i(m_uUniforms[kCCUniformSampler], 0);
}

void CCGLProgram::use() { ccGLUseProgram(m_uProgram); }

GLint CCGLProgram::getUniformLocationForName(const char* name) { return glGetUniformLocation(m_uProgram, name); }

// ----- logs -----

const char* CCGLProgram::logForObject(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram) {
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    if (length < 1) return nullptr;
    // The reported length counts the terminator. The extra zeroed byte keeps the text terminated
    // even when fewer bytes are written.
    std::vector<char> text(static_cast<size_t>(length) + 1, '\0');
    GLsizei written = 0;
    if (isProgram) {
        glGetProgramInfoLog(object, length, &written, text.data());
    } else {
        glGetShaderInfoLog(object, length, &written, text.data());
    }
    CCString* log = CCString::create(std::string(text.data()));
    // The returned characters live only as long as that autoreleased CCString.
    return log->getCString();
}

const char* CCGLProgram::vertexShaderLog() { return logForObject(m_uVertShader, false); }
const char* CCGLProgram::fragmentShaderLog() { return logForObject(m_uFragShader, false); }
const char* CCGLProgram::programLog() { return logForObject(m_uProgram, true); }

// ----- uniform cache -----

bool CCGLProgram::updateUniformLocation(GLint location, const GLvoid* data, unsigned int bytes) {
    // Negative locations, such as -1 for uniforms the program lacks, are neither cached nor sent.
    if (location < 0) return false;
    tHashUniformEntry* element = nullptr;
    HASH_FIND_INT(m_pHashForUniforms, &location, element);
    // A new entry starts with length 0 and a null value. Example: setUniformLocationWith4f(loc, 1,
    // 0, 0, 1) called twice. The first call adds the entry, allocates 16 bytes, copies them and
    // returns true, so glUniform4f runs. The second call finds equal length and equal bytes and
    // returns false, so no GL call is made.
    if (!element) {
        element = static_cast<tHashUniformEntry*>(calloc(1, sizeof(*element)));
        element->location = location;
        HASH_ADD_INT(m_pHashForUniforms, location, element);
    } else if (element->length == bytes && memcmp(element->value, data, bytes) == 0) {
        return false;
    }
    // The buffer is remade only when the size changes, for example from one 4x4 matrix (64 bytes)
    // to two (128 bytes). The comparison is bytewise, so 0.0f and -0.0f count as different values.
    if (element->length != bytes) {
        free(element->value);
        element->value = malloc(bytes ? bytes : 1);
        element->length = bytes;
    }
    // A count of 0 sends no values: nothing to keep (and no buffer was made for them).
    if (bytes > 0) memcpy(element->value, data, bytes);
    return true;
}

void CCGLProgram::freeUniformCache() {
    tHashUniformEntry* current = nullptr;
    tHashUniformEntry* tmp = nullptr;
    // HASH_ITER keeps the next node in tmp, so the current node can be unlinked and freed during
    // the walk.
    HASH_ITER(hh, m_pHashForUniforms, current, tmp) {
        HASH_DEL(m_pHashForUniforms, current);
        free(current->value);
        free(current);
    }
    m_pHashForUniforms = nullptr;
}

template <typename T>
void CCGLProgram::sendVector(GLint location, const T* values, unsigned int width, unsigned int count,
                             void (*send)(GLint, GLsizei, const T*)) {
    // The cached size is sizeof(T) * width * count. For example, three float vec2 values give 4 *
    // 2 * 3 = 24 bytes.
    if (updateUniformLocation(location, values, sizeof(T) * width * count)) {
        send(location, static_cast<GLsizei>(count), values);
    }
}

void CCGLProgram::setUniformLocationWith1i(GLint location, GLint i1) {
    if (updateUniformLocation(location, &i1, sizeof(i1))) glUniform1i(location, i1);
}

void CCGLProgram::setUniformLocationWith2i(GLint location, GLint i1, GLint i2) {
    GLint v[2] = {i1, i2};
    if (updateUniformLocation(location, v, sizeof(v))) glUniform2i(location, i1, i2);
}

void CCGLProgram::setUniformLocationWith3i(GLint location, GLint i1, GLint i2, GLint i3) {
    GLint v[3] = {i1, i2, i3};
    if (updateUniformLocation(location, v, sizeof(v))) glUniform3i(location, i1, i2, i3);
}

void CCGLProgram::setUniformLocationWith4i(GLint location, GLint i1, GLint i2, GLint i3, GLint i4) {
    GLint v[4] = {i1, i2, i3, i4};
    if (updateUniformLocation(location, v, sizeof(v))) glUniform4i(location, i1, i2, i3, i4);
}

void CCGLProgram::setUniformLocationWith2iv(GLint location, GLint* ints, unsigned int numberOfArrays) {
    sendVector(location, ints, 2, numberOfArrays, glUniform2iv);
}

void CCGLProgram::setUniformLocationWith3iv(GLint location, GLint* ints, unsigned int numberOfArrays) {
    sendVector(location, ints, 3, numberOfArrays, glUniform3iv);
}

void CCGLProgram::setUniformLocationWith4iv(GLint location, GLint* ints, unsigned int numberOfArrays) {
    sendVector(location, ints, 4, numberOfArrays, glUniform4iv);
}

void CCGLProgram::setUniformLocationWith1f(GLint location, GLfloat f1) {
    if (updateUniformLocation(location, &f1, sizeof(f1))) glUniform1f(location, f1);
}

void CCGLProgram::setUniformLocationWith2f(GLint location, GLfloat f1, GLfloat f2) {
    GLfloat v[2] = {f1, f2};
    if (updateUniformLocation(location, v, sizeof(v))) glUniform2f(location, f1, f2);
}

void CCGLProgram::setUniformLocationWith3f(GLint location, GLfloat f1, GLfloat f2, GLfloat f3) {
    GLfloat v[3] = {f1, f2, f3};
    if (updateUniformLocation(location, v, sizeof(v))) glUniform3f(location, f1, f2, f3);
}

void CCGLProgram::setUniformLocationWith4f(GLint location, GLfloat f1, GLfloat f2, GLfloat f3, GLfloat f4) {
    GLfloat v[4] = {f1, f2, f3, f4};
    if (updateUniformLocation(location, v, sizeof(v))) glUniform4f(location, f1, f2, f3, f4);
}

void CCGLProgram::setUniformLocationWith2fv(GLint location, GLfloat* floats, unsigned int numberOfArrays) {
    sendVector(location, floats, 2, numberOfArrays, glUniform2fv);
}

void CCGLProgram::setUniformLocationWith3fv(GLint location, GLfloat* floats, unsigned int numberOfArrays) {
    sendVector(location, floats, 3, numberOfArrays, glUniform3fv);
}

void CCGLProgram::setUniformLocationWith4fv(GLint location, GLfloat* floats, unsigned int numberOfArrays) {
    sendVector(location, floats, 4, numberOfArrays, glUniform4fv);
}

void CCGLProgram::setUniformLocationWithMatrix4fv(GLint location, GLfloat* matrixArray, unsigned int numberOfMatrices) {
    // Each matrix is 16 floats, 64 bytes, so numberOfMatrices 2 caches and compares 128 bytes.
    if (updateUniformLocation(location, matrixArray, sizeof(GLfloat) * 16 * numberOfMatrices)) {
        glUniformMatrix4fv(location, static_cast<GLsizei>(numberOfMatrices), GL_FALSE, matrixArray);
    }
}

// ----- built-ins -----

void CCGLProgram::setUniformsForBuiltins() {
    kmMat4 matrixP;
    kmMat4 matrixMV;
    kmMat4 matrixMVP;
    kmGLGetMatrix(KM_GL_PROJECTION, &matrixP);
    kmGLGetMatrix(KM_GL_MODELVIEW, &matrixMV);
    // matrixMVP = matrixP × matrixMV. Matrices that did not change since the last draw cost no
    // upload, because of the value cache.
    kmMat4Mul(&matrixMVP, &matrixP, &matrixMV);

    setUniformLocationWithMatrix4fv(m_uUniforms[kCCUniformPMatrix], matrixP.mat, 1);
    setUniformLocationWithMatrix4fv(m_uUniforms[kCCUniformMVMatrix], matrixMV.mat, 1);
    setUniformLocationWithMatrix4fv(m_uUniforms[kCCUniformMVPMatrix], matrixMVP.mat, 1);

    if (m_bUsesTime) {
        float t = s_timeSource ? s_timeSource() : 0.0f;
        // Example: t = 2 gives CC_Time (0.2, 2, 4, 8), CC_SinTime (0.25, 0.5, 1, sin 2) and
        // CC_CosTime (0.25, 0.5, 1, cos 2).
        setUniformLocationWith4f(m_uUniforms[kCCUniformTime], t / 10.0f, t, t * 2, t * 4);
        setUniformLocationWith4f(m_uUniforms[kCCUniformSinTime], t / 8.0f, t / 4.0f, t / 2.0f, sinf(t));
        setUniformLocationWith4f(m_uUniforms[kCCUniformCosTime], t / 8.0f, t / 4.0f, t / 2.0f, cosf(t));
    }
    if (m_uUniforms[kCCUniformRandom01] != -1) {
        // rand() returns a non-negative int, so with a 32-bit int each component times 2^-31 lies
        // in [0, 1). The values are new on each call, so the cache rarely skips this upload.
        const float scale = 1.0f / 2147483648.0f;
        setUniformLocationWith4f(m_uUniforms[kCCUniformRandom01], rand() * scale, rand() * scale, rand() * scale,
                                 rand() * scale);
    }
}

void CCGLProgram::reset() {
    // The old GL names went away with the context, so they are dropped without any glDelete call.
    // The cache is emptied so that the rebuilt program receives every value again.
    m_uVertShader = m_uFragShader = 0;
    memset(m_uUniforms, 0, sizeof(m_uUniforms));
    m_uProgram = 0;
    freeUniformCache();
}

}  // namespace e2d
