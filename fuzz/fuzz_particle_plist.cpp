// Fuzzes the particle property-list reader: plist bytes in, a quad particle
// system out (embedded images decoded into textures on an offscreen GL view),
// then a few frames of emission and drawing.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "base/CCAutoreleasePool.h"
#include "base/CCDictionary.h"
#include "base/CCString.h"
#include "particles/CCParticleSystemQuad.h"
#include "platform/CCGLSurfaceView.h"
#include "support/CCPlistReader.h"
#include "textures/CCTextureCache.h"

namespace {
e2d::CCGLSurfaceView* s_pView = nullptr;
// Enough particles to exercise the arrays without making each input slow.
constexpr int kMostParticles = 5000;
}  // namespace

// fontconfig keeps unreachable blocks from its first font match (the
// placeholder texture of a missing image renders text); they are not ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::freopen("/dev/null", "w", stdout);
    e2d::CCGLViewOptions options;
    options.width = 32;
    options.height = 32;
    s_pView = e2d::CCGLSurfaceView::create(options);
    if (s_pView == nullptr) {
        std::fprintf(stderr, "fuzz_particle_plist: no GL context; reading keys only\n");
        return 0;
    }
    // The placeholder of a missing image renders text: the font lookup keeps
    // process-wide caches, made here once rather than inside a run.
    e2d::CCTextureCache::sharedTextureCache()->addImage("fuzz-missing.png");
    e2d::CCTextureCache::sharedTextureCache()->removeAllTextures();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    e2d::CCPlistNode root;
    if (!e2d::CCPlistReader::parse(reinterpret_cast<const char*>(data), size, root, "fuzz") ||
        root.eKind != e2d::CCPlistNode::kDict) {
        return 0;
    }
    e2d::CCDictionary* dict = e2d::CCPlistReader::toDictionary(root);
    if (dict->valueForKey("maxParticles")->intValue() > kMostParticles) {
        dict->setObject(e2d::CCString::create("5000"), "maxParticles");
    }
    if (s_pView == nullptr) {
        dict->removeObjectForKey("textureFileName");
        dict->removeObjectForKey("textureImageData");
    }
    e2d::CCParticleSystemQuad* system = new e2d::CCParticleSystemQuad();
    if (system->initWithDictionary(dict, "")) {
        for (int i = 0; i < 3; ++i) {
            system->update(0.1f);
            if (s_pView != nullptr) system->visit();
        }
        if (system->getParticleCount() > system->getTotalParticles()) std::abort();
    }
    system->release();
    dict->release();
    e2d::CCTextureCache::sharedTextureCache()->removeAllTextures();
    e2d::CCPoolManager::sharedPoolManager()->pop();
    return 0;
}
