// The particle system's loader (see CCParticleSystemQuadLoader.h).
#include "ccb/CCParticleSystemQuadLoader.h"

#include <cstring>

namespace e2d {
namespace extension {

namespace {

// The value-and-variance names and their setter pairs, in the order they are tried.
struct FloatVarSetters {
    // The property name, compared with strcmp, so exact and case-sensitive.
    const char* pszName;
    // Setter of the value, given the first float of the pair.
    void (CCParticleSystem::*pValue)(float);
    // Setter of the variance, given the second float.
    void (CCParticleSystem::*pVariance)(float);
};

// The names are distinct, so the order of the entries changes only how long the scan takes.
const FloatVarSetters kFloatVars[] = {
    {"life", &CCParticleSystem::setLife, &CCParticleSystem::setLifeVar},
    {"startSize", &CCParticleSystem::setStartSize, &CCParticleSystem::setStartSizeVar},
    {"endSize", &CCParticleSystem::setEndSize, &CCParticleSystem::setEndSizeVar},
    {"startSpin", &CCParticleSystem::setStartSpin, &CCParticleSystem::setStartSpinVar},
    {"endSpin", &CCParticleSystem::setEndSpin, &CCParticleSystem::setEndSpinVar},
    {"angle", &CCParticleSystem::setAngle, &CCParticleSystem::setAngleVar},
    {"speed", &CCParticleSystem::setSpeed, &CCParticleSystem::setSpeedVar},
    {"tangentialAccel", &CCParticleSystem::setTangentialAccel, &CCParticleSystem::setTangentialAccelVar},
    {"radialAccel", &CCParticleSystem::setRadialAccel, &CCParticleSystem::setRadialAccelVar},
    {"startRadius", &CCParticleSystem::setStartRadius, &CCParticleSystem::setStartRadiusVar},
    {"endRadius", &CCParticleSystem::setEndRadius, &CCParticleSystem::setEndRadiusVar},
    {"rotatePerSecond", &CCParticleSystem::setRotatePerSecond, &CCParticleSystem::setRotatePerSecondVar},
};

}  // namespace

// A fresh CCParticleSystemQuad from its create; its properties then reach the handlers below.
CCNode* CCParticleSystemQuadLoader::createCCNode(CCNode*, CCBReader*) { return CCParticleSystemQuad::create(); }

void CCParticleSystemQuadLoader::onHandlePropTypeIntegerLabeled(CCNode* pNode, CCNode* pParent,
                                                                const char* pPropertyName, int pIntegerLabeled,
                                                                CCBReader* pCCBReader) {
    // Nodes that are not particle systems skip every name here and go straight to the base
    // handler, which logs them.
    CCParticleSystem* pSystem = dynamic_cast<CCParticleSystem*>(pNode);
    // "emitterMode" receives the labeled integer unchanged.
    if (pSystem && std::strcmp(pPropertyName, "emitterMode") == 0) return pSystem->setEmitterMode(pIntegerLabeled);
    CCNodeLoader::onHandlePropTypeIntegerLabeled(pNode, pParent, pPropertyName, pIntegerLabeled, pCCBReader);
}

void CCParticleSystemQuadLoader::onHandlePropTypePoint(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                       CCPoint pPoint, CCBReader* pCCBReader) {
    // "posVar" and "gravity" are claimed; other points, such as "anchorPoint", go to the base.
    if (CCParticleSystem* pSystem = dynamic_cast<CCParticleSystem*>(pNode)) {
        if (std::strcmp(pPropertyName, "posVar") == 0) return pSystem->setPosVar(pPoint);
        if (std::strcmp(pPropertyName, "gravity") == 0) return pSystem->setGravity(pPoint);
    }
    CCNodeLoader::onHandlePropTypePoint(pNode, pParent, pPropertyName, pPoint, pCCBReader);
}

void CCParticleSystemQuadLoader::onHandlePropTypeFloat(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                       float pFloat, CCBReader* pCCBReader) {
    if (CCParticleSystem* pSystem = dynamic_cast<CCParticleSystem*>(pNode)) {
        // Only these two floats are claimed; other float names become custom properties in the
        // base.
        if (std::strcmp(pPropertyName, "emissionRate") == 0) return pSystem->setEmissionRate(pFloat);
        if (std::strcmp(pPropertyName, "duration") == 0) return pSystem->setDuration(pFloat);
    }
    CCNodeLoader::onHandlePropTypeFloat(pNode, pParent, pPropertyName, pFloat, pCCBReader);
}

void CCParticleSystemQuadLoader::onHandlePropTypeInteger(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                         int pInteger, CCBReader* pCCBReader) {
    CCParticleSystem* pSystem = dynamic_cast<CCParticleSystem*>(pNode);
    // A claimed "totalParticles" never falls through: 500 sets 500 particles, while -1 sets
    // nothing and becomes neither a tag nor a custom property.
    if (pSystem && std::strcmp(pPropertyName, "totalParticles") == 0) {
        // A negative count (a damaged file) is no count: the system keeps its own.
        if (pInteger >= 0) pSystem->setTotalParticles(static_cast<unsigned int>(pInteger));
        return;
    }
    // Other integers reach the base, where "tag" is set and any other name becomes a custom
    // property.
    CCNodeLoader::onHandlePropTypeInteger(pNode, pParent, pPropertyName, pInteger, pCCBReader);
}

void CCParticleSystemQuadLoader::onHandlePropTypeFloatVar(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                          float* pFloatVar, CCBReader* pCCBReader) {
    if (CCParticleSystem* pSystem = dynamic_cast<CCParticleSystem*>(pNode)) {
        // Worked example: "speed" with the pair 100 and 20 calls setSpeed(100) and then
        // setSpeedVar(20).
        for (const FloatVarSetters& setters : kFloatVars) {
            if (std::strcmp(pPropertyName, setters.pszName) != 0) continue;
            // A null pair leaves the system unchanged but still ends the search.
            if (pFloatVar) {
                (pSystem->*setters.pValue)(pFloatVar[0]);
                (pSystem->*setters.pVariance)(pFloatVar[1]);
            }
            // Returning here, with or without a pair, keeps a claimed name out of the base, which
            // would log it.
            return;
        }
    }
    // Names not in the table, and nodes of other classes, are logged by the base.
    CCNodeLoader::onHandlePropTypeFloatVar(pNode, pParent, pPropertyName, pFloatVar, pCCBReader);
}

void CCParticleSystemQuadLoader::onHandlePropTypeColor4FVar(CCNode* pNode, CCNode* pParent,
                                                            const char* pPropertyName, ccColor4F* pCCColor4FVar,
                                                            CCBReader* pCCBReader) {
    if (CCParticleSystem* pSystem = dynamic_cast<CCParticleSystem*>(pNode)) {
        // Both colours use index 0 for the value and index 1 for the variance; a null array sets
        // nothing.
        const bool bStart = std::strcmp(pPropertyName, "startColor") == 0;
        if (bStart || std::strcmp(pPropertyName, "endColor") == 0) {
            if (pCCColor4FVar && bStart) {
                pSystem->setStartColor(pCCColor4FVar[0]);
                pSystem->setStartColorVar(pCCColor4FVar[1]);
            } else if (pCCColor4FVar) {
                pSystem->setEndColor(pCCColor4FVar[0]);
                pSystem->setEndColorVar(pCCColor4FVar[1]);
            }
            // Either colour name ends here, so the base never logs it.
            return;
        }
    }
    CCNodeLoader::onHandlePropTypeColor4FVar(pNode, pParent, pPropertyName, pCCColor4FVar, pCCBReader);
}

void CCParticleSystemQuadLoader::onHandlePropTypeBlendFunc(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                           ccBlendFunc pCCBlendFunc, CCBReader* pCCBReader) {
    CCParticleSystem* pSystem = dynamic_cast<CCParticleSystem*>(pNode);
    // The blend function is set as read; other blend names are logged by the base.
    if (pSystem && std::strcmp(pPropertyName, "blendFunc") == 0) return pSystem->setBlendFunc(pCCBlendFunc);
    CCNodeLoader::onHandlePropTypeBlendFunc(pNode, pParent, pPropertyName, pCCBlendFunc, pCCBReader);
}

void CCParticleSystemQuadLoader::onHandlePropTypeTexture(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                         CCTexture2D* pCCTexture2D, CCBReader* pCCBReader) {
    CCParticleSystem* pSystem = dynamic_cast<CCParticleSystem*>(pNode);
    if (pSystem && std::strcmp(pPropertyName, "texture") == 0) {
        // A null texture keeps the system's current one, and the name is still claimed.
        if (pCCTexture2D) pSystem->setTexture(pCCTexture2D);
        return;
    }
    // Other names, or a node of another class, reach the base, which logs them.
    CCNodeLoader::onHandlePropTypeTexture(pNode, pParent, pPropertyName, pCCTexture2D, pCCBReader);
}

}  // namespace extension
}  // namespace e2d
