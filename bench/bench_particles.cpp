// Particles on the offscreen EGL view: ten gravity systems of 1,000 particles each
// in one batch node, stepped by the scheduler and drawn by the director's main loop,
// against a node that integrates the same number of particles in a plain loop and
// streams their quads through one atlas with the same shader and blending.
#include <cmath>
#include <cstdlib>
#include <vector>

#include "OffscreenDirector.h"
#include "RatioReporter.h"
#include "base/CCAutoreleasePool.h"
#include "gl/CCGLProgram.h"
#include "gl/CCShaderCache.h"
#include "gl/ccGLStateCache.h"
#include "nodes/CCScene.h"
#include "particles/CCParticleBatchNode.h"
#include "particles/CCParticleSystemQuad.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureAtlas.h"

using namespace e2d;

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 960;
// 10 x 1000 = 10000 particles in all. That number sizes the batch node and the reference atlas,
// and it is the item count per frame.
constexpr int kSystems = 10;
constexpr unsigned kParticles = 1000;
// The emission rate kParticles / kLife is 500 a second with lives of about 2 s, so each system
// holds about 1000 live particles once filled.
constexpr float kLife = 2.0f;
// Untimed frames that let the emitters reach that steady count before measuring starts.
constexpr int kWarmFrames = 150;

CCTexture2D* makeTexture() {
    // 8 x 8 RGBA with every byte 255, so opaque white. The caller owns the one reference from new
    // and releases it after the run.
    std::vector<unsigned char> rgba(8 * 8 * 4, 255);
    CCTexture2D* texture = new CCTexture2D();
    texture->initWithData(rgba.data(), kCCTexture2DPixelFormat_RGBA8888, 8, 8, CCSize(8, 8));
    return texture;
}

// System i sits at x = 64 + 56i (64 to 568 inside the 640-wide view) and at y 200, 250 or 300 by i
// % 3; both benchmarks use it.
CCPoint placeOf(int i) { return CCPoint(64.0f + 56.0f * i, 200.0f + 50.0f * (i % 3)); }

// PlainParticles::spawn and update copy these settings by hand. Changing one here means changing
// it there, or the two benchmarks stop doing the same work.
CCParticleSystemQuad* makeSystem(CCTexture2D* texture, int i) {
    CCParticleSystemQuad* ps = CCParticleSystemQuad::createWithTotalParticles(kParticles);
    ps->setTexture(texture);
    ps->setDuration(kCCParticleDurationInfinity);
    ps->setLife(kLife);
    ps->setLifeVar(0.5f);
    ps->setEmissionRate(kParticles / kLife);
    ps->setGravity(CCPoint(0, -50));
    ps->setSpeed(120);
    ps->setSpeedVar(40);
    ps->setAngle(90);
    ps->setAngleVar(30);
    ps->setRadialAccel(5);
    ps->setTangentialAccel(3);
    ps->setStartSize(6);
    ps->setEndSize(2);
    ps->setStartColor(ccc4f(1, 0.6f, 0.2f, 1));
    ps->setEndColor(ccc4f(0.2f, 0.2f, 0.8f, 0));
    ps->setPosition(placeOf(i));
    return ps;
}

// The reference: the same particles in plain arrays, integrated and written as quads
// into one atlas each frame; dead ones are born again at once.
class PlainParticles : public CCNode {
public:
    explicit PlainParticles(CCTexture2D* texture) : m_vecParticles(kSystems * kParticles) {
        m_pAtlas = CCTextureAtlas::createWithTexture(texture, kSystems * kParticles);
        // Held by this node: retained here and released in the destructor.
        m_pAtlas->retain();
        // Makes all 10000 quads count, so drawQuads draws every one without further bookkeeping.
        m_pAtlas->increaseTotalQuadsWith(kSystems * kParticles);
        ccV3F_C4B_T2F_Quad* quads = m_pAtlas->getQuads();
        for (unsigned i = 0; i < kSystems * kParticles; ++i) {
            // The texture coordinates cover the whole texture and never change; update rewrites
            // only vertices and colours.
            quads[i].bl.texCoords = {0, 1};
            quads[i].br.texCoords = {1, 1};
            quads[i].tl.texCoords = {0, 0};
            quads[i].tr.texCoords = {1, 0};
            spawn(m_vecParticles[i], static_cast<int>(i / kParticles));
            // Scales each first life by a random fraction, so particles start at spread ages
            // instead of all dying on the same frame.
            m_vecParticles[i].ttl *= static_cast<float>(std::rand()) / RAND_MAX;
        }
        setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor));
    }
    ~PlainParticles() override { m_pAtlas->release(); }
    void onEnter() override {
        // Scheduled in onEnter, so update runs each frame while the node is in the running scene.
        scheduleUpdateWithPriority(1);
        CCNode::onEnter();
    }
    void update(float dt) override {
        ccV3F_C4B_T2F_Quad* quads = m_pAtlas->getQuads();
        for (unsigned i = 0; i < m_vecParticles.size(); ++i) {
            Particle& p = m_vecParticles[i];
            p.ttl -= dt;
            // Respawn comes before integration, so a reborn particle moves away from its emitter
            // in the same frame.
            if (p.ttl <= 0) spawn(p, static_cast<int>(i / kParticles));
            const float len = std::sqrt(p.x * p.x + p.y * p.y);
            // A unit vector from the emitter. At the emitter itself it is zero, which leaves only
            // gravity.
            const float rx = len > 0 ? p.x / len : 0, ry = len > 0 ? p.y / len : 0;
            // Radial accel 5 acts along (rx, ry), tangential 3 along (-ry, rx) and gravity -50 on
            // y, in Euler steps. At (0, 10), dx changes by -3 dt and dy by (5 - 50) dt = -45 dt.
            p.dx += (rx * 5 - ry * 3) * dt;
            p.dy += (ry * 5 + rx * 3 - 50) * dt;
            p.x += p.dx * dt;
            p.y += p.dy * dt;
            for (int c = 0; c < 4; ++c) p.colour[c] += p.delta[c] * dt;
            p.size += p.deltaSize * dt;
            const CCPoint at = placeOf(static_cast<int>(i / kParticles));
            // The quad is a square of side size, centred on the emitter plus the particle's
            // offset.
            const float cx = at.x + p.x, cy = at.y + p.y, half = p.size * 0.5f;
            ccColor4B colour;
            GLubyte* bytes = &colour.r;
            // Colours move toward the end colour and can pass below zero within a step, so
            // negatives are clamped before the byte conversion.
            for (int c = 0; c < 4; ++c) bytes[c] = static_cast<GLubyte>(p.colour[c] < 0 ? 0 : p.colour[c] * 255);
            ccV3F_C4B_T2F_Quad& q = quads[i];
            q.bl.vertices = {cx - half, cy - half, 0};
            q.br.vertices = {cx + half, cy - half, 0};
            q.tl.vertices = {cx - half, cy + half, 0};
            q.tr.vertices = {cx + half, cy + half, 0};
            q.bl.colors = q.br.colors = q.tl.colors = q.tr.colors = colour;
        }
    }
    void draw() override {
        // Sets the GL state, program, built-in matrices and alpha blending itself, then sends all
        // quads in one draw.
        ccGLEnable(static_cast<ccGLServerState>(m_eGLServerState));
        m_pShaderProgram->use();
        m_pShaderProgram->setUniformsForBuiltins();
        ccGLBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        m_pAtlas->drawQuads();
    }

private:
    struct Particle {
        float x, y, dx, dy, ttl, size, deltaSize;
        float colour[4], delta[4];
    };
    // Uniform in [-1, 1].
    static float rnd() { return 2.0f * static_cast<float>(std::rand()) / RAND_MAX - 1.0f; }
    // The system index is unused: all systems share the same settings, and update places each one
    // by placeOf.
    static void spawn(Particle& p, int) {
        p.ttl = kLife + 0.5f * rnd();
        // The angle is 60 to 120 degrees, converted to radians, and the speed 80 to 160, matching
        // makeSystem's 90 ± 30 and 120 ± 40.
        const float a = (90 + 30 * rnd()) * 0.017453292f, s = 120 + 40 * rnd();
        p.x = p.y = 0;
        p.dx = std::cos(a) * s;
        p.dy = std::sin(a) * s;
        p.size = 6;
        // Size and colour change at rates that reach their end values as ttl runs out. With ttl 2,
        // size falls by 2 a second, from 6 to 2.
        p.deltaSize = (2 - 6) / p.ttl;
        const float start[4] = {1, 0.6f, 0.2f, 1}, end[4] = {0.2f, 0.2f, 0.8f, 0};
        for (int c = 0; c < 4; ++c) {
            p.colour[c] = start[c];
            p.delta[c] = (end[c] - start[c]) / p.ttl;
        }
    }

    std::vector<Particle> m_vecParticles;
    CCTextureAtlas* m_pAtlas;
};

// Runs the scene, warms up, then measures one frame per iteration; every frame
// moves all the particles.
void runFrames(benchmark::State& state, rzbench::COffscreenDirector& director, CCScene* scene) {
    CCDirector::sharedDirector()->runWithScene(scene);
    // Warm-up frames are not timed; each timed iteration is one frame.
    for (int i = 0; i < kWarmFrames; ++i) director.frame();
    for (auto _ : state) director.frame();
    // Called after the timed loop, outside the measurement.
    director.finish();
    state.SetItemsProcessed(state.iterations() * kSystems * kParticles);
}

void Particles_Batch10x1000(benchmark::State& state) {
    rzbench::COffscreenDirector director(kWidth, kHeight);
    if (!director.ok()) return state.SkipWithError("no EGL context");
    // Both benchmarks seed rand with 1, so each run draws the same sequence.
    std::srand(1);
    CCTexture2D* texture = makeTexture();
    CCScene* scene = CCScene::create();
    // Has capacity for all particles; the systems added below use the same texture.
    CCParticleBatchNode* batch = CCParticleBatchNode::createWithTexture(texture, kSystems * kParticles);
    scene->addChild(batch);
    for (int i = 0; i < kSystems; ++i) batch->addChild(makeSystem(texture, i));
    runFrames(state, director, scene);
    texture->release();
}

void Particles_Reference_PlainLoop10x1000(benchmark::State& state) {
    rzbench::COffscreenDirector director(kWidth, kHeight);
    if (!director.ok()) return state.SkipWithError("no EGL context");
    std::srand(1);
    CCTexture2D* texture = makeTexture();
    CCScene* scene = CCScene::create();
    PlainParticles* plain = new PlainParticles(texture);
    scene->addChild(plain);
    // addChild retains the node, so releasing the reference from new leaves the scene as its only
    // owner.
    plain->release();
    runFrames(state, director, scene);
    texture->release();
}

void PrintSummary(const rzbench::CRatioReporter& r) {
    r.TimeRatio("Particles_Batch10x1000", "Particles_Reference_PlainLoop10x1000", "(aim <= 1.5)");
}

}  // namespace

BENCHMARK(Particles_Batch10x1000)->Unit(benchmark::kMillisecond);
BENCHMARK(Particles_Reference_PlainLoop10x1000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    const int rc = rzbench::RunWithRatios(argc, argv, PrintSummary);
    // Frees objects still left in the autorelease pools after all benchmarks.
    CCPoolManager::purgePoolManager();
    return rc;
}
