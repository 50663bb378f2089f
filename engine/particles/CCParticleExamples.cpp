// The particle presets: one table row of emitter settings each, and the shared
// built-in particle image.
#include "particles/CCParticleExamples.h"

#include "director/CCDirector.h"
#include "support/CCImage.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"

namespace e2d {

namespace {

// Texture cache key of the built-in particle image.
const char* const kFirePngKey = "__firePngData";

// A white disc with a blurred edge: a 32 x 32 RGBA PNG.
const unsigned char kFirePng[] = {
#include "particles/ccFirePng.inc"
};

// x = fx * width + ox, y = fy * height + oy (window size in points).
struct PresetPoint {
    // For example, Fire's position {0.5, 0, 0, 60} in a 480 x 320 window gives (240, 60).
    float fx, ox, fy, oy;
};

// These are RGBA in 0 to 1: the start and end colours, each with a variance applied per channel.
struct PresetColours {
    ccColor4F start, startVar, end, endVar;
};

struct PresetGravity {
    float x, y;
};

// The fields are filled by aggregate initialisation, so kPresets rows must keep exactly this field
// order. count is the total that init asks for.
struct PresetSettings {
    unsigned int count;
    float duration;
    PresetGravity gravity;
    float speed, speedVar;
    float radial, radialVar;
    // When bTangential is false, the tangential acceleration is not set and keeps whatever
    // initWithTotalParticles left. bPosVar does the same for the position variance.
    bool bTangential;
    float tangential, tangentialVar;
    float angle, angleVar;
    PresetPoint position;
    bool bPosVar;
    PresetPoint posVar;
    float life, lifeVar;
    float startSize, startSizeVar;
    float rateMultiplier, rateDivisor, rateFixed;  // rate = total * multiplier / divisor + fixed
    PresetColours colours;
    bool bAdditive;
    bool bAdditiveFirst;  // set before everything else, so the texture leaves the blend alone
};

// kCentre is the window's centre, and kNoVar gives a zero variance.
constexpr PresetPoint kCentre = {0.5f, 0, 0.5f, 0};
constexpr PresetPoint kNoVar = {0, 0, 0, 0};
constexpr ccColor4F kClear = {0, 0, 0, 0};
constexpr ccColor4F kBlack = {0, 0, 0, 1};

// This table is indexed by tCCParticlePreset, so its rows must stay in the enum's order. Rate
// examples: Fire gives 250 * 1 / 3 + 0 ≈ 83.3 per second, and Snow gives 700 * 0 / 1 + 10 = 10.
constexpr PresetSettings kPresets[] = {
    // Fire
    {250, -1, {0, 0}, 60, 20, 0, 0, false, 0, 0, 90, 10, {0.5f, 0, 0, 60}, true, {0, 40, 0, 20}, 3, 0.25f,
     54, 10, 1, 3, 0, {{0.76f, 0.25f, 0.12f, 1}, kClear, kBlack, kClear}, true, false},
    // Fireworks
    {1500, -1, {0, -90}, 180, 50, 0, 0, false, 0, 0, 90, 20, kCentre, false, kNoVar, 3.5f, 1, 8, 2, 1, 3.5f, 0,
     {{0.5f, 0.5f, 0.5f, 1}, {0.5f, 0.5f, 0.5f, 0.1f}, {0.1f, 0.1f, 0.1f, 0.2f}, {0.1f, 0.1f, 0.1f, 0.2f}}, false,
     false},
    // Sun
    {350, -1, {0, 0}, 20, 5, 0, 0, false, 0, 0, 90, 360, kCentre, true, kNoVar, 1, 0.5f, 30, 10, 1, 1, 0,
     {{0.76f, 0.25f, 0.12f, 1}, kClear, kBlack, kClear}, true, true},
    // Galaxy
    {200, -1, {0, 0}, 60, 10, -80, 0, true, 80, 0, 90, 360, kCentre, true, kNoVar, 4, 1, 37, 10, 0.25f, 1, 0,
     {{0.12f, 0.25f, 0.76f, 1}, kClear, kBlack, kClear}, true, false},
    // Flower
    {250, -1, {0, 0}, 80, 10, -60, 0, true, 15, 0, 90, 360, kCentre, true, kNoVar, 4, 1, 30, 10, 0.25f, 1, 0,
     {{0.5f, 0.5f, 0.5f, 1}, {0.5f, 0.5f, 0.5f, 0.5f}, kBlack, kClear}, true, false},
    // Meteor
    {150, -1, {-200, 200}, 15, 5, 0, 0, true, 0, 0, 90, 360, kCentre, true, kNoVar, 2, 1, 60, 10, 0.5f, 1, 0,
     {{0.2f, 0.4f, 0.7f, 1}, {0, 0, 0.2f, 0.1f}, kBlack, kClear}, true, false},
    // Spiral
    {500, -1, {0, 0}, 150, 0, -380, 0, true, 45, 0, 90, 0, kCentre, true, kNoVar, 12, 0, 20, 0, 1, 12, 0,
     {{0.5f, 0.5f, 0.5f, 1}, {0.5f, 0.5f, 0.5f, 0}, {0.5f, 0.5f, 0.5f, 1}, {0.5f, 0.5f, 0.5f, 0}}, false, false},
    // Explosion
    {700, 0.1f, {0, 0}, 70, 40, 0, 0, true, 0, 0, 90, 360, kCentre, true, kNoVar, 5, 2, 15, 10, 1, 0.1f, 0,
     {{0.7f, 0.1f, 0.2f, 1}, {0.5f, 0.5f, 0.5f, 0}, {0.5f, 0.5f, 0.5f, 0}, {0.5f, 0.5f, 0.5f, 0}}, false, false},
    // Smoke
    {200, -1, {0, 0}, 25, 10, 0, 0, false, 0, 0, 90, 5, {0.5f, 0, 0, 0}, true, {0, 20, 0, 0}, 4, 1, 60, 10,
     0.25f, 1, 0, {{0.8f, 0.8f, 0.8f, 1}, {0.02f, 0.02f, 0.02f, 0}, kBlack, kClear}, false, false},
    // Snow
    {700, -1, {0, -1}, 5, 1, 0, 1, true, 0, 1, -90, 5, {0.5f, 0, 1, 10}, true, {0.5f, 0, 0, 0}, 45, 15, 10, 5, 0,
     1, 10, {{1, 1, 1, 1}, kClear, {1, 1, 1, 0}, kClear}, false, false},
    // Rain
    {1000, -1, {10, -10}, 130, 30, 0, 1, true, 0, 1, -90, 5, {0.5f, 0, 1, 0}, true, {0.5f, 0, 0, 0}, 4.5f, 0, 4,
     2, 0, 1, 20, {{0.7f, 0.8f, 1, 1}, kClear, {0.7f, 0.8f, 1, 0.5f}, kClear}, false, false},
};

// x = fx * width + ox and y = fy * height + oy, as described above.
CCPoint pointIn(const PresetPoint& p, const CCSize& win) {
    return CCPoint(p.fx * win.width + p.ox, p.fy * win.height + p.oy);
}

}  // namespace

// There is no bounds check, so preset must be one of the enum values.
unsigned int ccParticlePresetCount(tCCParticlePreset preset) { return kPresets[preset].count; }

// The image is decoded at most once per cache entry: a cached texture is returned first. Otherwise
// the embedded PNG is decoded, added under the key and the image released. The result is null if
// decoding fails.
CCTexture2D* ccParticlePresetTexture() {
    CCTextureCache* pCache = CCTextureCache::sharedTextureCache();
    if (CCTexture2D* pCached = pCache->textureForKey(kFirePngKey)) return pCached;
    CCImage* pImage = new CCImage();
    CCTexture2D* pTexture = nullptr;
    if (pImage->initWithImageData(const_cast<unsigned char*>(kFirePng), sizeof(kFirePng), CCImage::kFmtPng)) {
        pTexture = pCache->addUIImage(pImage, kFirePngKey);
    }
    pImage->release();
    return pTexture;
}

void ccApplyParticlePreset(CCParticleSystemQuad* system, tCCParticlePreset preset) {
    const PresetSettings& s = kPresets[preset];
    // For the Sun preset, additive blending is set before the texture, so updateBlendFunc sees a
    // non-premultiplied blend and leaves it.
    if (s.bAdditive && s.bAdditiveFirst) system->setBlendAdditive(true);
    // The total is read from the system, so the rate follows any count passed to
    // initWithTotalParticles.
    const float total = static_cast<float>(system->getTotalParticles());
    const CCSize win = CCDirector::sharedDirector()->getWinSize();

    system->setDuration(s.duration);
    system->setEmitterMode(kCCParticleModeGravity);
    system->setGravity(CCPoint(s.gravity.x, s.gravity.y));
    system->setRadialAccel(s.radial);
    system->setRadialAccelVar(s.radialVar);
    if (s.bTangential) {
        system->setTangentialAccel(s.tangential);
        system->setTangentialAccelVar(s.tangentialVar);
    }
    system->setSpeed(s.speed);
    system->setSpeedVar(s.speedVar);
    system->setAngle(s.angle);
    system->setAngleVar(s.angleVar);
    system->setPosition(pointIn(s.position, win));
    if (s.bPosVar) system->setPosVar(pointIn(s.posVar, win));
    system->setLife(s.life);
    system->setLifeVar(s.lifeVar);
    system->setStartSize(s.startSize);
    system->setStartSizeVar(s.startSizeVar);
    // With the end size equal to the start size, initParticle gives each particle a size change of
    // 0.
    system->setEndSize(kCCParticleStartSizeEqualToEndSize);
    system->setEmissionRate(total * s.rateMultiplier / s.rateDivisor + s.rateFixed);
    system->setStartColor(s.colours.start);
    system->setStartColorVar(s.colours.startVar);
    system->setEndColor(s.colours.end);
    system->setEndColorVar(s.colours.endVar);
    // If the image cannot be made, the system keeps its current texture.
    if (CCTexture2D* pTexture = ccParticlePresetTexture()) system->setTexture(pTexture);
    // For the other presets, the blend is set after the texture and overrides what updateBlendFunc
    // chose.
    if (!s.bAdditiveFirst) system->setBlendAdditive(s.bAdditive);
}

}  // namespace e2d
