// The eleven ready-made particle effects: quad systems that configure their
// emitter in initWithTotalParticles and share one built-in particle image,
// cached in the texture cache under "__firePngData".
#pragma once

#include "particles/CCParticleSystemQuad.h"

namespace e2d {

enum tCCParticlePreset {
    kCCParticlePresetFire,
    kCCParticlePresetFireworks,
    kCCParticlePresetSun,
    kCCParticlePresetGalaxy,
    kCCParticlePresetFlower,
    kCCParticlePresetMeteor,
    kCCParticlePresetSpiral,
    kCCParticlePresetExplosion,
    kCCParticlePresetSmoke,
    kCCParticlePresetSnow,
    kCCParticlePresetRain,
};

// The preset's particle count.
unsigned int ccParticlePresetCount(tCCParticlePreset preset);
// Sets the preset's emitter parameters, texture and blending on a system whose
// initWithTotalParticles has run; the emission rate derives from its total.
void ccApplyParticlePreset(CCParticleSystemQuad* system, tCCParticlePreset preset);
// The shared particle image (decoded and cached on first use); null when it cannot be made.
CCTexture2D* ccParticlePresetTexture();

template <class T, tCCParticlePreset Preset>
class CCParticlePreset : public CCParticleSystemQuad {
public:
    // Autoreleased, or null.
    static T* create() {
        T* pRet = new T();
        if (pRet->init()) {
            pRet->autorelease();
            return pRet;
        }
        delete pRet;
        return nullptr;
    }
    bool init() override { return initWithTotalParticles(ccParticlePresetCount(Preset)); }
    bool initWithTotalParticles(unsigned int numberOfParticles) override {
        if (!CCParticleSystemQuad::initWithTotalParticles(numberOfParticles)) return false;
        ccApplyParticlePreset(this, Preset);
        return true;
    }
};

class CCParticleFire : public CCParticlePreset<CCParticleFire, kCCParticlePresetFire> {};
class CCParticleFireworks : public CCParticlePreset<CCParticleFireworks, kCCParticlePresetFireworks> {};
class CCParticleSun : public CCParticlePreset<CCParticleSun, kCCParticlePresetSun> {};
class CCParticleGalaxy : public CCParticlePreset<CCParticleGalaxy, kCCParticlePresetGalaxy> {};
class CCParticleFlower : public CCParticlePreset<CCParticleFlower, kCCParticlePresetFlower> {};
class CCParticleMeteor : public CCParticlePreset<CCParticleMeteor, kCCParticlePresetMeteor> {};
class CCParticleSpiral : public CCParticlePreset<CCParticleSpiral, kCCParticlePresetSpiral> {};
class CCParticleExplosion : public CCParticlePreset<CCParticleExplosion, kCCParticlePresetExplosion> {};
class CCParticleSmoke : public CCParticlePreset<CCParticleSmoke, kCCParticlePresetSmoke> {};
class CCParticleSnow : public CCParticlePreset<CCParticleSnow, kCCParticlePresetSnow> {};
class CCParticleRain : public CCParticlePreset<CCParticleRain, kCCParticlePresetRain> {};

}  // namespace e2d
