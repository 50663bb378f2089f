// CCShaderCache: the registry of linked programs by key; its shared instance
// builds the nine built-in programs on first use.
#pragma once

#include "base/CCObject.h"

namespace e2d {

class CCDictionary;
class CCGLProgram;

class CCShaderCache : public CCObject {
public:
    CCShaderCache();
    ~CCShaderCache() override;

    // The shared cache, built with the default programs on first call.
    static CCShaderCache* sharedShaderCache();
    // Releases the shared cache and every program it holds.
    static void purgeSharedShaderCache();

    bool init();
    // Builds and registers the nine built-in programs.
    void loadDefaultShaders();
    // Resets and rebuilds the first eight built-in programs in place (same objects,
    // new GL names), after the GL context was rebuilt.
    void reloadDefaultShaders();
    // The program registered under key, or null.
    CCGLProgram* programForKey(const char* key);
    // Registers (retains) program under key, releasing any previous one.
    void addProgram(CCGLProgram* program, const char* key);

private:
    void loadDefaultShader(CCGLProgram* program, int kind);

    CCDictionary* m_pPrograms;
};

}  // namespace e2d
