// CCParticleSystem: construction, emission, the per-frame particle step and
// blending. The property-list reader is in CCParticleSystemPlist.cpp.
#include "particles/CCParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "base/CCPointExtension.h"
#include "particles/CCParticleBatchNode.h"
#include "platform/CCCommon.h"
#include "textures/CCTexture2D.h"

namespace e2d {

namespace {

constexpr float kDegreesToRadians = 0.017453292f;

// A value in [-1, 1) from the process-wide C generator.
float randomMinus1To1() { return 2.0f * (static_cast<float>(std::rand()) * 4.656612873e-10f) - 1.0f; }

// The result is base plus variance times a value in [-1, 1). For example, a life of 3 with a
// variance of 0.25 gives a value in [2.75, 3.25).
float vary(float base, float variance) { return base + variance * randomMinus1To1(); }

// Each channel is varied independently and clamped to [0, 1].
ccColor4F variedColour(const ccColor4F& base, const ccColor4F& variance) {
    ccColor4F c;
    c.r = clampf(vary(base.r, variance.r), 0, 1);
    c.g = clampf(vary(base.g, variance.g), 0, 1);
    c.b = clampf(vary(base.b, variance.b), 0, 1);
    c.a = clampf(vary(base.a, variance.a), 0, 1);
    return c;
}

bool sameBlend(const ccBlendFunc& a, const ccBlendFunc& b) { return a.src == b.src && a.dst == b.dst; }

}  // namespace

// {=== Construction

CCParticleSystem::CCParticleSystem()
    : m_fElapsed(0),
      modeA(),
      modeB(),
      m_pParticles(nullptr),
      m_fEmitCounter(0),
      m_uParticleIdx(0),
      m_pBatchNode(nullptr),
      m_uAtlasIndex(0),
      m_uAllocatedParticles(0),
      m_bIsActive(true),
      m_uParticleCount(0),
      m_fDuration(0),
      m_fLife(0),
      m_fLifeVar(0),
      m_fAngle(0),
      m_fAngleVar(0),
      m_fStartSize(0),
      m_fStartSizeVar(0),
      m_fEndSize(0),
      m_fEndSizeVar(0),
      m_tStartColor(),
      m_tStartColorVar(),
      m_tEndColor(),
      m_tEndColorVar(),
      m_fStartSpin(0),
      m_fStartSpinVar(0),
      m_fEndSpin(0),
      m_fEndSpinVar(0),
      m_fEmissionRate(0),
      m_uTotalParticles(0),
      m_pTexture(nullptr),
      m_tBlendFunc(kCCBlendFuncPremultiplied),
      m_bOpacityModifyRGB(false),
      m_ePositionType(kCCPositionTypeFree),
      m_bIsAutoRemoveOnFinish(false),
      m_nEmitterMode(kCCParticleModeGravity) {}

// free matches the calloc in initWithTotalParticles, and the texture reference comes from
// setTexture.
CCParticleSystem::~CCParticleSystem() {
    std::free(m_pParticles);
    CC_SAFE_RELEASE(m_pTexture);
}

CCParticleSystem* CCParticleSystem::create(const char* plistFile) {
    CCParticleSystem* pRet = new CCParticleSystem();
    if (pRet->initWithFile(plistFile)) {
        pRet->autorelease();
        return pRet;
    }
    delete pRet;
    return nullptr;
}

CCParticleSystem* CCParticleSystem::createWithTotalParticles(unsigned int numberOfParticles) {
    CCParticleSystem* pRet = new CCParticleSystem();
    if (pRet->initWithTotalParticles(numberOfParticles)) {
        pRet->autorelease();
        return pRet;
    }
    delete pRet;
    return nullptr;
}

// The default is 150 particles.
bool CCParticleSystem::init() { return initWithTotalParticles(150); }

bool CCParticleSystem::initWithTotalParticles(unsigned int numberOfParticles) {
    if (numberOfParticles > kMaxParticles) {
        CCLog("CCParticleSystem: %u particles asked for, at most %u", numberOfParticles, kMaxParticles);
        return false;
    }
    // The previous array is freed so that a re-init does not leak it, and the counts are zeroed
    // before a possibly failing allocation.
    std::free(m_pParticles);
    m_pParticles = nullptr;
    m_uAllocatedParticles = m_uParticleCount = 0;
    // One record at least, so that the array exists even for an empty system.
    m_pParticles = static_cast<tCCParticle*>(std::calloc(numberOfParticles ? numberOfParticles : 1, sizeof(tCCParticle)));
    if (m_pParticles == nullptr) {
        CCLog("CCParticleSystem: no memory for %u particles", numberOfParticles);
        return false;
    }
    // The allocated count equals the total until something raises the total without reallocating,
    // which addParticle guards against.
    m_uTotalParticles = m_uAllocatedParticles = numberOfParticles;
    // Under a batch node, the fresh records need their per-slot atlas offsets.
    if (m_pBatchNode) numberAtlasIndexes();
    m_bIsActive = true;
    m_tBlendFunc = kCCBlendFuncPremultiplied;
    m_ePositionType = kCCPositionTypeFree;
    m_nEmitterMode = kCCParticleModeGravity;
    m_bIsAutoRemoveOnFinish = false;
    // The scheduler holds its targets: a system is scheduled while it runs (see
    // onEnter), so that one never shown is not kept alive by its update.
    if (m_bRunning) scheduleUpdateWithPriority(1);
    return true;
}

void CCParticleSystem::onEnter() {
    // A system is scheduled only after its particle array exists.
    if (m_pParticles != nullptr) scheduleUpdateWithPriority(1);
    CCNode::onEnter();
}

void CCParticleSystem::onExit() {
    unscheduleUpdate();
    CCNode::onExit();
}

void CCParticleSystem::numberAtlasIndexes() {
    // Each record's atlasIndex is its own slot, counted from the system's start in the batch
    // atlas. killParticle later swaps these offsets between slots.
    for (unsigned int i = 0; i < m_uAllocatedParticles; ++i) m_pParticles[i].atlasIndex = i;
}

// {=== Emission

bool CCParticleSystem::isFull() { return m_uParticleCount == m_uTotalParticles; }

bool CCParticleSystem::addParticle() {
    // The records beyond those allocated do not exist (a total raised without a
    // renderer that reallocates): the system counts as full there.
    if (isFull() || m_uParticleCount >= m_uAllocatedParticles) return false;
    // A new particle always takes the first slot after the live block.
    initParticle(&m_pParticles[m_uParticleCount]);
    ++m_uParticleCount;
    return true;
}

// Each value is varied once at birth. The deltas are per second, so a value reaches its end
// exactly at death: start alpha 1, end alpha 0 and a life of 2 give a deltaColor.a of -0.5.
void CCParticleSystem::initParticle(tCCParticle* p) {
    if (p == nullptr) return;
    p->timeToLive = vary(m_fLife, m_fLifeVar);
    if (p->timeToLive < 0) p->timeToLive = 0;
    p->pos.x = vary(m_tSourcePosition.x, m_tPosVar.x);
    p->pos.y = vary(m_tSourcePosition.y, m_tPosVar.y);

    const ccColor4F start = variedColour(m_tStartColor, m_tStartColorVar);
    const ccColor4F end = variedColour(m_tEndColor, m_tEndColorVar);
    const float life = p->timeToLive;
    p->color = start;
    p->deltaColor.r = (end.r - start.r) / life;
    p->deltaColor.g = (end.g - start.g) / life;
    p->deltaColor.b = (end.b - start.b) / life;
    p->deltaColor.a = (end.a - start.a) / life;

    float startSize = vary(m_fStartSize, m_fStartSizeVar);
    if (startSize < 0) startSize = 0;
    p->size = startSize;
    if (m_fEndSize == kCCParticleStartSizeEqualToEndSize) {
        p->deltaSize = 0;
    } else {
        float endSize = vary(m_fEndSize, m_fEndSizeVar);
        if (endSize < 0) endSize = 0;
        p->deltaSize = (endSize - startSize) / life;
    }

    const float startSpin = vary(m_fStartSpin, m_fStartSpinVar);
    const float endSpin = vary(m_fEndSpin, m_fEndSpinVar);
    p->rotation = startSpin;
    p->deltaRotation = (endSpin - startSpin) / life;

    // For free and relative particles, birth records the emitter's world or local position. Other
    // position types leave startPos untouched.
    if (m_ePositionType == kCCPositionTypeFree) {
        p->startPos = convertToWorldSpace(CCPointZero);
    } else if (m_ePositionType == kCCPositionTypeRelative) {
        p->startPos = m_obPosition;
    }

    // In gravity mode, the velocity is the unit vector at angle a times the varied speed. An angle
    // of 90 and a speed of 60 give (0, 60).
    const float a = vary(m_fAngle, m_fAngleVar) * kDegreesToRadians;
    if (m_nEmitterMode == kCCParticleModeGravity) {
        const CCPoint v(std::cos(a), std::sin(a));
        const float s = vary(modeA.speed, modeA.speedVar);
        p->modeA.dir = ccpMult(v, s);
        p->modeA.radialAccel = vary(modeA.radialAccel, modeA.radialAccelVar);
        p->modeA.tangentialAccel = vary(modeA.tangentialAccel, modeA.tangentialAccelVar);
        // The rotation follows the direction, converted to degrees and negated.
        if (modeA.rotationIsDir) p->rotation = -ccpToAngle(p->modeA.dir) * 57.29578f;
    } else {
        const float startRadius = vary(modeB.startRadius, modeB.startRadiusVar);
        const float endRadius = vary(modeB.endRadius, modeB.endRadiusVar);
        p->modeB.radius = startRadius;
        // In radius mode, the end radius equal to the start radius gives no radius change.
        // Otherwise the radius moves from start to end over the life.
        p->modeB.deltaRadius = modeB.endRadius == kCCParticleStartRadiusEqualToEndRadius
                                   ? 0
                                   : (endRadius - startRadius) / life;
        p->modeB.angle = a;
        p->modeB.degreesPerSecond = vary(modeB.rotatePerSecond, modeB.rotatePerSecondVar) * kDegreesToRadians;
    }
}

void CCParticleSystem::stopSystem() {
    // Live particles keep running until their life ends. Setting elapsed to the duration marks the
    // run as finished.
    m_bIsActive = false;
    m_fElapsed = m_fDuration;
    m_fEmitCounter = 0;
}

void CCParticleSystem::resetSystem() {
    m_bIsActive = true;
    m_fElapsed = 0;
    // The next update sees a life at or below zero for every live particle and kills each one.
    for (unsigned int i = 0; i < m_uParticleCount; ++i) m_pParticles[i].timeToLive = 0;
}

// {=== The per-frame step

void CCParticleSystem::update(float dt) {
    // The counter collects time and emits one particle per 1 / rate seconds. At 83.3 per second
    // (0.012 s) with dt = 1/60, one particle is emitted and about 0.0047 s carries over. A rate of
    // zero emits nothing.
    if (m_bIsActive && m_fEmissionRate != 0) {
        const float rate = 1.0f / m_fEmissionRate;
        if (m_uParticleCount < m_uTotalParticles) {
            m_fEmitCounter += dt;
            while (m_uParticleCount < m_uTotalParticles && m_fEmitCounter > rate) {
                if (!addParticle()) break;
                m_fEmitCounter -= rate;
            }
        }
        m_fElapsed += dt;
        // The duration check is skipped for an infinite duration.
        if (m_fDuration != kCCParticleDurationInfinity && m_fDuration < m_fElapsed) stopSystem();
    }

    m_uParticleIdx = 0;
    CCPoint currentPosition = CCPointZero;
    // These positions must match those taken at birth in initParticle for the same position type.
    if (m_ePositionType == kCCPositionTypeFree) {
        currentPosition = convertToWorldSpace(CCPointZero);
    } else if (m_ePositionType == kCCPositionTypeRelative) {
        currentPosition = m_obPosition;
    }

    if (m_bVisible) {
        // The index advances only for a survivor, because killParticle moves the last record into
        // the dead one's slot, and that record is then stepped in the same pass.
        while (m_uParticleIdx < m_uParticleCount) {
            tCCParticle* p = &m_pParticles[m_uParticleIdx];
            p->timeToLive -= dt;
            if (p->timeToLive > 0) {
                stepParticle(p, dt, currentPosition);
                ++m_uParticleIdx;
            } else if (killParticle(m_uParticleIdx)) {
                return;  // removed from its parent: no postStep
            }
        }
    }
    // A batched system's quads are drawn by the batch node, so postStep runs only for a system
    // that draws alone.
    if (m_pBatchNode == nullptr) postStep();
}

// Gravity mode does an Euler step: the radial unit vector from the particle's offset, its
// perpendicular and gravity sum to an acceleration that updates the velocity first, and then the
// position with the new velocity. At the origin, the radial vector stays zero.
bool CCParticleSystem::stepParticle(tCCParticle* p, float dt, const CCPoint& currentPosition) {
    if (m_nEmitterMode == kCCParticleModeGravity) {
        CCPoint radial = CCPointZero;
        if (p->pos.x != 0 || p->pos.y != 0) radial = ccpNormalize(p->pos);
        CCPoint tangential(-radial.y, radial.x);
        tangential = ccpMult(tangential, p->modeA.tangentialAccel);
        radial = ccpMult(radial, p->modeA.radialAccel);
        const CCPoint accel = ccpAdd(ccpAdd(radial, tangential), modeA.gravity);
        p->modeA.dir = ccpAdd(p->modeA.dir, ccpMult(accel, dt));
        p->pos = ccpAdd(p->pos, ccpMult(p->modeA.dir, dt));
    } else {
        p->modeB.angle += dt * p->modeB.degreesPerSecond;
        p->modeB.radius += dt * p->modeB.deltaRadius;
        // In radius mode, the particle is placed on the circle of the current radius and angle,
        // mirrored by the negation.
        p->pos.x = -(p->modeB.radius * std::cos(p->modeB.angle));
        p->pos.y = -(std::sin(p->modeB.angle) * p->modeB.radius);
    }
    p->color.r += p->deltaColor.r * dt;
    p->color.g += p->deltaColor.g * dt;
    p->color.b += p->deltaColor.b * dt;
    p->color.a += p->deltaColor.a * dt;
    // The size never drops below zero.
    p->size = std::max(0.0f, p->size + dt * p->deltaSize);
    p->rotation += dt * p->deltaRotation;

    CCPoint newPos = p->pos;
    if (m_ePositionType == kCCPositionTypeFree || m_ePositionType == kCCPositionTypeRelative) {
        // This cancels the emitter's movement since birth. If the emitter went from (100, 0) to
        // (150, 0), an offset of (10, 0) is drawn at (-40, 0), so the particle stays put.
        newPos = ccpSub(p->pos, ccpSub(currentPosition, p->startPos));
    }
    // The batch node draws in its own space, so the system's position is added here.
    if (m_pBatchNode) newPos = ccpAdd(newPos, m_obPosition);
    updateQuadWithParticle(p, newPos);
    return true;
}

// The dead particle is removed by copying the last record into its slot. Under a batch node, the
// dead quad is collapsed and its atlas offset passes to the freed last slot, which the next
// addParticle reuses. With count 3 and slot 0 (atlas 0) dying, slot 0 takes atlas 2 and slot 2
// gets atlas 0.
bool CCParticleSystem::killParticle(unsigned int index) {
    const unsigned int uDeadAtlas = m_pParticles[index].atlasIndex;
    const unsigned int uLast = m_uParticleCount - 1;
    if (index != uLast) m_pParticles[index] = m_pParticles[uLast];
    if (m_pBatchNode) {
        m_pBatchNode->disableParticle(m_uAtlasIndex + uDeadAtlas);
        m_pParticles[uLast].atlasIndex = uDeadAtlas;
    }
    --m_uParticleCount;
    // A true result tells update to stop at once, since the node may have been removed from its
    // parent.
    if (m_uParticleCount == 0 && m_bIsAutoRemoveOnFinish) {
        unscheduleUpdate();
        if (m_pParent) {
            // The parent's removal may release the last reference to this node.
            retain();
            m_pParent->removeChild(this, true);
            autorelease();
        }
        return true;
    }
    return false;
}

// A zero dt emits nothing, keeps every life unchanged and rewrites the quads at the current
// positions.
void CCParticleSystem::updateWithNoTime() { update(0.0f); }

// The base system writes no quads.
void CCParticleSystem::updateQuadWithParticle(tCCParticle*, const CCPoint&) {}

void CCParticleSystem::postStep() {}

// {=== Texture, blending, batch

void CCParticleSystem::setTexture(CCTexture2D* texture) {
    // Returning early for the same pointer avoids a release that could free a texture still in
    // use.
    if (m_pTexture == texture) return;
    CC_SAFE_RETAIN(texture);
    CC_SAFE_RELEASE(m_pTexture);
    m_pTexture = texture;
    // A new texture can change the blend function and the opacity flag.
    updateBlendFunc();
}

void CCParticleSystem::setBlendFunc(ccBlendFunc blendFunc) {
    if (sameBlend(m_tBlendFunc, blendFunc)) return;
    m_tBlendFunc = blendFunc;
    updateBlendFunc();
}

// Only the premultiplied blend is adjusted. With a premultiplied texture it sets the opacity flag,
// otherwise it changes to straight. Any other blend is left as it is with the flag off.
void CCParticleSystem::updateBlendFunc() {
    if (m_pTexture == nullptr) return;
    const bool bPremultiplied = m_pTexture->hasPremultipliedAlpha();
    m_bOpacityModifyRGB = false;
    if (sameBlend(m_tBlendFunc, kCCBlendFuncPremultiplied)) {
        if (bPremultiplied) {
            m_bOpacityModifyRGB = true;
        } else {
            m_tBlendFunc = kCCBlendFuncStraight;
        }
    }
}

bool CCParticleSystem::isBlendAdditive() { return m_tBlendFunc.src == GL_SRC_ALPHA && m_tBlendFunc.dst == GL_ONE; }

// Turning additive off picks straight for a texture without premultiplied alpha, and premultiplied
// otherwise, including when there is no texture.
void CCParticleSystem::setBlendAdditive(bool additive) {
    if (additive) {
        m_tBlendFunc = {GL_SRC_ALPHA, GL_ONE};
    } else if (m_pTexture && !m_pTexture->hasPremultipliedAlpha()) {
        m_tBlendFunc = kCCBlendFuncStraight;
    } else {
        m_tBlendFunc = kCCBlendFuncPremultiplied;
    }
}

void CCParticleSystem::setBatchNode(CCParticleBatchNode* batchNode) {
    if (m_pBatchNode == batchNode) return;
    m_pBatchNode = batchNode;
    // Joining a batch renumbers the records' atlas offsets from 0. Leaving keeps them as they are.
    if (batchNode) numberAtlasIndexes();
}

}  // namespace e2d
