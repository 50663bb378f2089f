// Test helpers for particles: designer property lists (with an image beside them
// or embedded as base64 of a gzipped PNG), a count of lit pixels, and a GL
// fixture that seeds the C generator.
#pragma once

#include <cstdlib>
#include <map>
#include <string>

#include "../sprites/SpriteFixtures.h"
#include "particles/CCParticleSystem.h"
#include "particles/CCParticleSystemQuad.h"

namespace rztest {

inline std::string Base64(const std::string& bytes) {
    static const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        const unsigned v = static_cast<unsigned char>(bytes[i]) << 16 | static_cast<unsigned char>(bytes[i + 1]) << 8 |
                           static_cast<unsigned char>(bytes[i + 2]);
        for (int s = 18; s >= 0; s -= 6) out += kAlphabet[(v >> s) & 63];
    }
    const size_t rest = bytes.size() - i;
    if (rest > 0) {
        unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        if (rest == 2) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// Keys of a plain gravity emitter: 20 particles living 2 s, white, size 8.
inline std::map<std::string, std::string> DesignerKeys() {
    return {{"maxParticles", "20"},
            {"angle", "90"},
            {"angleVariance", "0"},
            {"duration", "-1"},
            {"blendFuncSource", "770"},
            {"blendFuncDestination", "1"},
            {"startColorRed", "1"},
            {"startColorGreen", "1"},
            {"startColorBlue", "1"},
            {"startColorAlpha", "1"},
            {"finishColorRed", "1"},
            {"finishColorGreen", "1"},
            {"finishColorBlue", "1"},
            {"finishColorAlpha", "1"},
            {"startParticleSize", "8"},
            {"finishParticleSize", "-1"},
            {"sourcePositionx", "32"},
            {"sourcePositiony", "32"},
            {"sourcePositionVariancex", "4"},
            {"sourcePositionVariancey", "4"},
            {"emitterType", "0"},
            {"speed", "0"},
            {"particleLifespan", "2"}};
}

inline std::string DesignerPlist(const std::map<std::string, std::string>& keys) {
    std::string body;
    for (const auto& kv : keys) body += Key(kv.first, kv.second);
    return Plist(body);
}

// A quad system of `total` white particles of size 6 living 10 s, emitted `rate` a
// second for ever around position (within posVar); no texture yet.
inline e2d::CCParticleSystemQuad* SteadyWhiteSystem(unsigned total, float rate, const e2d::CCPoint& position,
                                                    const e2d::CCPoint& posVar) {
    e2d::CCParticleSystemQuad* ps = e2d::CCParticleSystemQuad::createWithTotalParticles(total);
    ps->setEmissionRate(rate);
    ps->setLife(10);
    ps->setDuration(-1);
    ps->setStartSize(6);
    ps->setEndSize(-1);
    ps->setStartColor(e2d::ccc4f(1, 1, 1, 1));
    ps->setEndColor(e2d::ccc4f(1, 1, 1, 1));
    ps->setPosVar(posVar);
    ps->setPosition(position);
    return ps;
}

class ParticleGLTest : public SpriteGLTest {
protected:
    void SetUp() override {
        SpriteGLTest::SetUp();
        std::srand(1);
    }
    // The bytes of a w x h PNG of one colour, made with libpng through the engine.
    std::string SolidPNG(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
        const std::string path = WritePNG(m_dir, "solid.png", w, h, RGBA(unsigned(w * h), r, g, b, a));
        std::string bytes = TempDir::read(path);
        std::filesystem::remove(path);
        return bytes;
    }
    // base64 of a gzipped PNG, as the designer tool embeds it.
    std::string EmbeddedPNG(int w, int h, uint8_t r, uint8_t g, uint8_t b) { return Base64(Gzip(SolidPNG(w, h, r, g, b))); }
    static void Step(e2d::CCParticleSystem* system, int frames, float dt) {
        for (int i = 0; i < frames; ++i) system->update(dt);
    }
    // Pixels of the view that are not black.
    static int LitPixels() {
        std::vector<unsigned char> px(kWidth * kHeight * 4);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        int lit = 0;
        for (size_t i = 0; i < px.size(); i += 4) lit += (px[i] | px[i + 1] | px[i + 2]) != 0;
        return lit;
    }
};

}  // namespace rztest
