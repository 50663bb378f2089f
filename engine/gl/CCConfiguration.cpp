// CCConfiguration: the GL probe and the typed settings getters.
#include "gl/CCConfiguration.h"

#include "base/CCDictionary.h"
#include "base/CCString.h"
#include "base/CCValue.h"
#include "platform/CCCommon.h"

namespace e2d {

namespace {
// Created by sharedConfiguration on first request and set back to null by
// purgeSharedConfiguration.
CCConfiguration* s_sharedConfiguration = nullptr;

const char* GLString(GLenum name) {
    const char* text = reinterpret_cast<const char*>(glGetString(name));
    // glGetString answers null on error or when no context is current. The empty text keeps the
    // stored strings and the extension search usable.
    return text ? text : "";
}

GLint GLInteger(GLenum name) {
    // Starts at 0 because GL leaves the output untouched when a query fails, so a failed query
    // reads as 0.
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}
}  // namespace

CCConfiguration* CCConfiguration::sharedConfiguration() {
    // init runs once per instance here. readGLCapabilities is separate and needs a current GL
    // context.
    if (!s_sharedConfiguration) {
        s_sharedConfiguration = new CCConfiguration();
        s_sharedConfiguration->init();
    }
    return s_sharedConfiguration;
}

// After this the next sharedConfiguration builds a new instance, which knows no capabilities until
// readGLCapabilities runs again.
void CCConfiguration::purgeSharedConfiguration() { CC_SAFE_RELEASE_NULL(s_sharedConfiguration); }

CCConfiguration::CCConfiguration()
    : m_nMaxTextureSize(0),
      m_nMaxModelviewStackDepth(0),
      m_bSupportsPVRTC(false),
      m_bSupportsETC(false),
      m_bSupportsNPOT(false),
      m_bSupportsBGRA8888(false),
      m_bSupportsDiscardFramebuffer(false),
      m_bSupportsShareableVAO(false),
      m_nMaxSamplesAllowed(0),
      m_nMaxTextureUnits(0),
      m_bReadGLCapabilities(false),
      m_pValueDict(nullptr) {}

CCConfiguration::~CCConfiguration() { CC_SAFE_RELEASE(m_pValueDict); }

bool CCConfiguration::init() {
    // getObject and setObject both use this table, so it must exist before any setting is read or
    // stored.
    m_pValueDict = new CCDictionary();
    setObject("engine.version", CCString::create("2.2.3"));
    setObject("engine.compiled_with_profiler", CCBool::create(false));
    setObject("engine.compiled_with_gl_state_cache", CCBool::create(true));
    setObject("engine.texture.pvrv2_has_alpha_premultiplied", CCBool::create(true));
    return true;
}

void CCConfiguration::readGLCapabilities() {
    setObject("gl.vendor", CCString::create(GLString(GL_VENDOR)));
    setObject("gl.renderer", CCString::create(GLString(GL_RENDERER)));
    setObject("gl.version", CCString::create(GLString(GL_VERSION)));
    m_strGlExtensions = GLString(GL_EXTENSIONS);
    // Set before the probes below, because hasGLExtension answers false until it is true.
    m_bReadGLCapabilities = true;

    m_nMaxTextureSize = GLInteger(GL_MAX_TEXTURE_SIZE);
    // Stored as a CCInteger, so numberValueForKey("gl.max_texture_size", 0) returns it as a
    // double.
    setObject("gl.max_texture_size", CCInteger::create(m_nMaxTextureSize));
    m_nMaxTextureUnits = GLInteger(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS);
    setObject("gl.max_texture_units", CCInteger::create(m_nMaxTextureUnits));
    // The sample limit is the multisample extension's enum: asked only where it exists.
    m_nMaxSamplesAllowed = 0;
    if (ccGLHasExtension("GL_APPLE_framebuffer_multisample")) {
        m_nMaxSamplesAllowed = GLInteger(GL_MAX_SAMPLES_APPLE);
    } else {
        CCLog("CCConfiguration: GL_APPLE_framebuffer_multisample missing, max samples 0");
    }
    setObject("gl.max_samples_allowed", CCInteger::create(m_nMaxSamplesAllowed));

    m_bSupportsETC = hasGLExtension("GL_OES_compressed_ETC1_RGB8_texture");
    m_bSupportsPVRTC = hasGLExtension("GL_IMG_texture_compression_pvrtc");
    setObject("gl.supports_PVRTC", CCBool::create(m_bSupportsPVRTC));
    // Assumed true without any query.
    m_bSupportsNPOT = true;
    setObject("gl.supports_NPOT", CCBool::create(m_bSupportsNPOT));
    m_bSupportsBGRA8888 = hasGLExtension("GL_IMG_texture_format_BGRA888");
    setObject("gl.supports_BGRA8888", CCBool::create(m_bSupportsBGRA8888));
    m_bSupportsDiscardFramebuffer = hasGLExtension("GL_EXT_discard_framebuffer");
    setObject("gl.supports_discard_framebuffer", CCBool::create(m_bSupportsDiscardFramebuffer));
    m_bSupportsShareableVAO = hasGLExtension("vertex_array_object");
    setObject("gl.supports_vertex_array_object", CCBool::create(m_bSupportsShareableVAO));

    // The strings logged are read back from the table; missing ones log as empty text.
    CCLog("GL: %s | %s | %s | max texture %d, units %d, samples %d", stringValueForKey("gl.vendor", ""),
          stringValueForKey("gl.renderer", ""), stringValueForKey("gl.version", ""), m_nMaxTextureSize,
          m_nMaxTextureUnits, m_nMaxSamplesAllowed);
}

bool CCConfiguration::hasGLExtension(const char* name) const {
    if (!m_bReadGLCapabilities || !name) return false;
    // A plain substring search in the stored list. A null name, or a list not yet read, gives
    // false.
    return m_strGlExtensions.find(name) != std::string::npos;
}

// ----- settings -----

CCObject* CCConfiguration::getObject(const char* key) const {
    // A null key answers null without a lookup.
    return key ? m_pValueDict->objectForKey(std::string(key)) : nullptr;
}

void CCConfiguration::setObject(const char* key, CCObject* value) {
    // A null key or value stores nothing and leaves any old entry in place.
    if (key && value) m_pValueDict->setObject(value, std::string(key));
}

const char* CCConfiguration::stringValueForKey(const char* key, const char* defaultValue) const {
    // Only a CCString counts; a number stored under the key yields defaultValue.
    if (CCString* text = dynamic_cast<CCString*>(getObject(key))) return text->getCString();
    return defaultValue;
}

bool CCConfiguration::boolValueForKey(const char* key, bool defaultValue) const {
    CCObject* value = getObject(key);
    // Example: "gl.max_texture_size" holds a CCInteger, which this getter does not accept, so it
    // returns defaultValue for that key.
    if (CCBool* boxed = dynamic_cast<CCBool*>(value)) return boxed->getValue();
    if (CCString* text = dynamic_cast<CCString*>(value)) return text->boolValue();
    return defaultValue;
}

double CCConfiguration::numberValueForKey(const char* key, double defaultValue) const {
    CCObject* value = getObject(key);
    // Tried in order: a double directly, an integer widened, then text parsed as a number.
    if (CCDouble* number = dynamic_cast<CCDouble*>(value)) return number->getValue();
    if (CCInteger* integer = dynamic_cast<CCInteger*>(value)) return integer->getValue();
    if (CCString* text = dynamic_cast<CCString*>(value)) return text->doubleValue();
    return defaultValue;
}

}  // namespace e2d
