// CCConfiguration: the engine's record of the GL implementation's capabilities and
// a small key-value table of settings read through typed getters.
#pragma once

#include <string>

#include "base/CCObject.h"
#include "gl/CCGL.h"

namespace e2d {

class CCDictionary;

class CCConfiguration : public CCObject {
public:
    // The shared instance, created with the four fixed settings on first call.
    static CCConfiguration* sharedConfiguration();
    // Releases the shared instance; the next request builds a fresh one.
    static void purgeSharedConfiguration();

    ~CCConfiguration() override;

    // Creates the settings table with the four fixed keys; true.
    bool init();
    // Reads the current context's strings, limits and extensions into the fields and
    // the table (again on every call) and logs the GPU information. Enums the
    // context does not offer are not sent.
    void readGLCapabilities();

    // The name occurs in the extension string; false before readGLCapabilities.
    bool hasGLExtension(const char* name) const;
    int getMaxTextureSize() const { return m_nMaxTextureSize; }
    int getMaxModelviewStackDepth() const { return m_nMaxModelviewStackDepth; }
    int getMaxTextureUnits() const { return m_nMaxTextureUnits; }
    int getMaxSamplesAllowed() const { return m_nMaxSamplesAllowed; }
    bool supportsPVRTC() const { return m_bSupportsPVRTC; }
    // Always false: ETC textures are decoded by the engine itself.
    bool supportsETC() const { return false; }
    bool supportsNPOT() const { return m_bSupportsNPOT; }
    bool supportsBGRA8888() const { return m_bSupportsBGRA8888; }
    bool supportsDiscardFramebuffer() const { return m_bSupportsDiscardFramebuffer; }
    bool supportsShareableVAO() const { return m_bSupportsShareableVAO; }

    // Text of a CCString value; defaultValue when absent or of another type.
    const char* stringValueForKey(const char* key, const char* defaultValue) const;
    // A CCBool value, or a CCString read as a boolean; defaultValue otherwise.
    bool boolValueForKey(const char* key, bool defaultValue) const;
    // A CCDouble, a CCInteger or a CCString read as a number; defaultValue otherwise.
    double numberValueForKey(const char* key, double defaultValue) const;
    // Stores value (retained) under key.
    void setObject(const char* key, CCObject* value);
    // The value under key, or null.
    CCObject* getObject(const char* key) const;

private:
    CCConfiguration();

    GLint m_nMaxTextureSize;
    GLint m_nMaxModelviewStackDepth;
    bool m_bSupportsPVRTC;
    bool m_bSupportsETC;
    bool m_bSupportsNPOT;
    bool m_bSupportsBGRA8888;
    bool m_bSupportsDiscardFramebuffer;
    bool m_bSupportsShareableVAO;
    GLint m_nMaxSamplesAllowed;
    GLint m_nMaxTextureUnits;
    std::string m_strGlExtensions;  // copy of GL_EXTENSIONS; outlives the context
    bool m_bReadGLCapabilities;
    CCDictionary* m_pValueDict;
};

}  // namespace e2d
