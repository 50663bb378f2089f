// CCParticleSystem: a node that emits particles at a rate and moves, colours,
// sizes and turns each over its life (gravity or radius emitter). It does not
// draw: every frame each live particle goes to updateQuadWithParticle, then
// postStep. Main thread only.
#pragma once

#include <string>

#include "base/CCGeometry.h"
#include "base/ccTypes.h"
#include "nodes/CCNode.h"
#include "sprites/CCProtocols.h"

namespace e2d {

class CCDictionary;
class CCParticleBatchNode;
class CCTexture2D;

enum {
    kCCParticleDurationInfinity = -1,
    kCCParticleStartSizeEqualToEndSize = -1,
    kCCParticleStartRadiusEqualToEndRadius = -1,
    kParticleDurationInfinity = kCCParticleDurationInfinity,
    kParticleStartSizeEqualToEndSize = kCCParticleStartSizeEqualToEndSize,
};

enum {
    kCCParticleModeGravity = 0,
    kCCParticleModeRadius = 1,
};

enum tCCPositionType {
    kCCPositionTypeFree = 0,
    kCCPositionTypeRelative = 1,
    kCCPositionTypeGrouped = 2,
};

enum {
    kPositionTypeFree = kCCPositionTypeFree,
    kPositionTypeGrouped = kCCPositionTypeGrouped,
};

// One particle.
struct tCCParticle {
    CCPoint pos;       // relative to the emitter's start point (gravity) or the emitter (radius)
    CCPoint startPos;  // where the emitter was at birth (free and relative types)
    ccColor4F color;
    ccColor4F deltaColor;  // per second
    float size;
    float deltaSize;
    float rotation;  // degrees
    float deltaRotation;
    float timeToLive;  // seconds left
    unsigned int atlasIndex;
    struct {
        CCPoint dir;
        float radialAccel;
        float tangentialAccel;
    } modeA;  // gravity
    struct {
        float angle;             // radians
        float degreesPerSecond;  // held in radians per second
        float radius;
        float deltaRadius;
    } modeB;  // radius
};

class CCParticleSystem : public CCNode, public CCTextureProtocol {
public:
    CCParticleSystem();
    // Frees the particles, releases the texture.
    ~CCParticleSystem() override;

    // Autoreleased system read from a particle property list, or null.
    static CCParticleSystem* create(const char* plistFile);
    static CCParticleSystem* createWithTotalParticles(unsigned int numberOfParticles);

    bool init() override;
    // Reads a particle property list (CCParticleSystemPlist.cpp).
    virtual bool initWithFile(const char* plistFile);
    virtual bool initWithDictionary(CCDictionary* dictionary);
    virtual bool initWithDictionary(CCDictionary* dictionary, const char* dirname);

    // false when full; else initialises the next record.
    bool addParticle();
    void initParticle(tCCParticle* particle);
    void stopSystem();
    // Restarts emission; live particles die at the next update.
    void resetSystem();
    bool isFull();
    void update(float dt) override;
    // The per-frame update (priority 1) runs from onEnter to onExit.
    void onEnter() override;
    void onExit() override;
    const char* getPlistFile() const { return m_sPlistFile.c_str(); }
    tCCParticle* getParticles() { return m_pParticles; }
    unsigned int getParticleIndex() const { return m_uParticleIdx; }
    float getElapsed() const { return m_fElapsed; }
    float getEmitCounter() const { return m_fEmitCounter; }
    unsigned int getAllocatedParticles() const { return m_uAllocatedParticles; }

    virtual CCParticleBatchNode* getBatchNode() { return m_pBatchNode; }
    virtual void setBatchNode(CCParticleBatchNode* batchNode);
    virtual unsigned int getAtlasIndex() { return m_uAtlasIndex; }
    virtual void setAtlasIndex(unsigned int index) { m_uAtlasIndex = index; }
    virtual unsigned int getParticleCount() { return m_uParticleCount; }
    virtual float getDuration() { return m_fDuration; }
    virtual void setDuration(float v) { m_fDuration = v; }
    virtual const CCPoint& getSourcePosition() { return m_tSourcePosition; }
    virtual void setSourcePosition(const CCPoint& v) { m_tSourcePosition = v; }
    virtual const CCPoint& getPosVar() { return m_tPosVar; }
    virtual void setPosVar(const CCPoint& v) { m_tPosVar = v; }
    virtual float getLife() { return m_fLife; }
    virtual void setLife(float v) { m_fLife = v; }
    virtual float getLifeVar() { return m_fLifeVar; }
    virtual void setLifeVar(float v) { m_fLifeVar = v; }
    virtual float getAngle() { return m_fAngle; }
    virtual void setAngle(float v) { m_fAngle = v; }
    virtual float getAngleVar() { return m_fAngleVar; }
    virtual void setAngleVar(float v) { m_fAngleVar = v; }

    // Gravity mode.
    virtual const CCPoint& getGravity() { return modeA.gravity; }
    virtual void setGravity(const CCPoint& v) { modeA.gravity = v; }
    virtual float getSpeed() { return modeA.speed; }
    virtual void setSpeed(float v) { modeA.speed = v; }
    virtual float getSpeedVar() { return modeA.speedVar; }
    virtual void setSpeedVar(float v) { modeA.speedVar = v; }
    virtual float getTangentialAccel() { return modeA.tangentialAccel; }
    virtual void setTangentialAccel(float v) { modeA.tangentialAccel = v; }
    virtual float getTangentialAccelVar() { return modeA.tangentialAccelVar; }
    virtual void setTangentialAccelVar(float v) { modeA.tangentialAccelVar = v; }
    virtual float getRadialAccel() { return modeA.radialAccel; }
    virtual void setRadialAccel(float v) { modeA.radialAccel = v; }
    virtual float getRadialAccelVar() { return modeA.radialAccelVar; }
    virtual void setRadialAccelVar(float v) { modeA.radialAccelVar = v; }
    virtual bool getRotationIsDir() { return modeA.rotationIsDir; }
    virtual void setRotationIsDir(bool v) { modeA.rotationIsDir = v; }

    // Radius mode.
    virtual float getStartRadius() { return modeB.startRadius; }
    virtual void setStartRadius(float v) { modeB.startRadius = v; }
    virtual float getStartRadiusVar() { return modeB.startRadiusVar; }
    virtual void setStartRadiusVar(float v) { modeB.startRadiusVar = v; }
    virtual float getEndRadius() { return modeB.endRadius; }
    virtual void setEndRadius(float v) { modeB.endRadius = v; }
    virtual float getEndRadiusVar() { return modeB.endRadiusVar; }
    virtual void setEndRadiusVar(float v) { modeB.endRadiusVar = v; }
    virtual float getRotatePerSecond() { return modeB.rotatePerSecond; }
    virtual void setRotatePerSecond(float v) { modeB.rotatePerSecond = v; }
    virtual float getRotatePerSecondVar() { return modeB.rotatePerSecondVar; }
    virtual void setRotatePerSecondVar(float v) { modeB.rotatePerSecondVar = v; }

    virtual bool isActive() { return m_bIsActive; }
    virtual bool isBlendAdditive();
    virtual void setBlendAdditive(bool additive);
    virtual float getStartSize() { return m_fStartSize; }
    virtual void setStartSize(float v) { m_fStartSize = v; }
    virtual float getStartSizeVar() { return m_fStartSizeVar; }
    virtual void setStartSizeVar(float v) { m_fStartSizeVar = v; }
    virtual float getEndSize() { return m_fEndSize; }
    virtual void setEndSize(float v) { m_fEndSize = v; }
    virtual float getEndSizeVar() { return m_fEndSizeVar; }
    virtual void setEndSizeVar(float v) { m_fEndSizeVar = v; }
    virtual const ccColor4F& getStartColor() { return m_tStartColor; }
    virtual void setStartColor(const ccColor4F& v) { m_tStartColor = v; }
    virtual const ccColor4F& getStartColorVar() { return m_tStartColorVar; }
    virtual void setStartColorVar(const ccColor4F& v) { m_tStartColorVar = v; }
    virtual const ccColor4F& getEndColor() { return m_tEndColor; }
    virtual void setEndColor(const ccColor4F& v) { m_tEndColor = v; }
    virtual const ccColor4F& getEndColorVar() { return m_tEndColorVar; }
    virtual void setEndColorVar(const ccColor4F& v) { m_tEndColorVar = v; }
    virtual float getStartSpin() { return m_fStartSpin; }
    virtual void setStartSpin(float v) { m_fStartSpin = v; }
    virtual float getStartSpinVar() { return m_fStartSpinVar; }
    virtual void setStartSpinVar(float v) { m_fStartSpinVar = v; }
    virtual float getEndSpin() { return m_fEndSpin; }
    virtual void setEndSpin(float v) { m_fEndSpin = v; }
    virtual float getEndSpinVar() { return m_fEndSpinVar; }
    virtual void setEndSpinVar(float v) { m_fEndSpinVar = v; }
    virtual float getEmissionRate() { return m_fEmissionRate; }
    virtual void setEmissionRate(float v) { m_fEmissionRate = v; }
    virtual unsigned int getTotalParticles() { return m_uTotalParticles; }
    // Stores the count only; the quad renderer reallocates.
    virtual void setTotalParticles(unsigned int n) { m_uTotalParticles = n; }
    CCTexture2D* getTexture() override { return m_pTexture; }
    // Retains the new texture, releases the old one, then updateBlendFunc.
    void setTexture(CCTexture2D* texture) override;
    ccBlendFunc getBlendFunc() override { return m_tBlendFunc; }
    void setBlendFunc(ccBlendFunc blendFunc) override;
    virtual bool isOpacityModifyRGB() { return m_bOpacityModifyRGB; }
    virtual void setOpacityModifyRGB(bool v) { m_bOpacityModifyRGB = v; }
    virtual int getPositionType() { return m_ePositionType; }
    virtual void setPositionType(int v) { m_ePositionType = v; }
    virtual bool isAutoRemoveOnFinish() { return m_bIsAutoRemoveOnFinish; }
    virtual void setAutoRemoveOnFinish(bool v) { m_bIsAutoRemoveOnFinish = v; }
    virtual int getEmitterMode() { return m_nEmitterMode; }
    virtual void setEmitterMode(int v) { m_nEmitterMode = v; }

    // Allocates n zero-filled particle records and resets the emitter's defaults;
    // false when the memory cannot be had.
    virtual bool initWithTotalParticles(unsigned int numberOfParticles);
    // Renderer hooks; empty here.
    virtual void updateQuadWithParticle(tCCParticle* particle, const CCPoint& newPosition);
    virtual void postStep();
    virtual void updateWithNoTime();
    virtual void updateBlendFunc();

protected:
    // The record count most systems can be asked for (about 100 MB of records).
    static constexpr unsigned int kMaxParticles = 1u << 20;

    // One particle's step; false when it died (its slot now holds the last one).
    bool stepParticle(tCCParticle* p, float dt, const CCPoint& currentPosition);
    // Removes the particle at index; true when the system removed itself.
    bool killParticle(unsigned int index);
    // Sets the particle texture from a dictionary's file name or embedded image.
    bool loadTextureFromDictionary(CCDictionary* dictionary, const std::string& dirname);
    // Numbers the records 0 .. allocated - 1 for a batch node's atlas.
    void numberAtlasIndexes();

    std::string m_sPlistFile;
    float m_fElapsed;
    struct {
        CCPoint gravity;
        float speed;
        float speedVar;
        float tangentialAccel;
        float tangentialAccelVar;
        float radialAccel;
        float radialAccelVar;
        bool rotationIsDir;
    } modeA;
    struct {
        float startRadius;
        float startRadiusVar;
        float endRadius;
        float endRadiusVar;
        float rotatePerSecond;
        float rotatePerSecondVar;
    } modeB;
    tCCParticle* m_pParticles;  // m_uAllocatedParticles records, malloc'ed
    float m_fEmitCounter;
    unsigned int m_uParticleIdx;
    CCParticleBatchNode* m_pBatchNode;  // weak
    unsigned int m_uAtlasIndex;
    unsigned int m_uAllocatedParticles;
    bool m_bIsActive;
    unsigned int m_uParticleCount;
    float m_fDuration;
    CCPoint m_tSourcePosition;
    CCPoint m_tPosVar;
    float m_fLife;
    float m_fLifeVar;
    float m_fAngle;
    float m_fAngleVar;
    float m_fStartSize;
    float m_fStartSizeVar;
    float m_fEndSize;
    float m_fEndSizeVar;
    ccColor4F m_tStartColor;
    ccColor4F m_tStartColorVar;
    ccColor4F m_tEndColor;
    ccColor4F m_tEndColorVar;
    float m_fStartSpin;
    float m_fStartSpinVar;
    float m_fEndSpin;
    float m_fEndSpinVar;
    float m_fEmissionRate;
    unsigned int m_uTotalParticles;
    CCTexture2D* m_pTexture;  // retained
    ccBlendFunc m_tBlendFunc;
    bool m_bOpacityModifyRGB;
    int m_ePositionType;
    bool m_bIsAutoRemoveOnFinish;
    int m_nEmitterMode;
};

}  // namespace e2d
