// The particle system's scene-file loader.
#pragma once

#include "ccb/CCNodeLoaderRGBA.h"
#include "particles/CCParticleSystemQuad.h"

namespace e2d {
namespace extension {

// The emitter's settings: mode, position variance, gravity, rate, duration, count, the
// value-and-variance pairs, start and end colours with their variances, "blendFunc"
// and "texture" (when present).
class CCParticleSystemQuadLoader : public CCNodeLoader {
public:
    // Built through the newAutoreleasedLoader helper, like every other loader shown here.
    static CCParticleSystemQuadLoader* loader() { return newAutoreleasedLoader<CCParticleSystemQuadLoader>(); }

protected:
    // Makes the emitter node that the property handlers below then configure.
    CCNode* createCCNode(CCNode* pParent, CCBReader* pCCBReader) override;
    void onHandlePropTypeIntegerLabeled(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                        int pIntegerLabeled, CCBReader* pCCBReader) override;
    void onHandlePropTypePoint(CCNode* pNode, CCNode* pParent, const char* pPropertyName, CCPoint pPoint,
                               CCBReader* pCCBReader) override;
    void onHandlePropTypeFloat(CCNode* pNode, CCNode* pParent, const char* pPropertyName, float pFloat,
                               CCBReader* pCCBReader) override;
    // Takes plain integer settings; labelled integer choices arrive through the handler above
    // instead.
    void onHandlePropTypeInteger(CCNode* pNode, CCNode* pParent, const char* pPropertyName, int pInteger,
                                 CCBReader* pCCBReader) override;
    // The value arrives as a pointer rather than one float, so the override reads a
    // value-and-variance pair from it.
    void onHandlePropTypeFloatVar(CCNode* pNode, CCNode* pParent, const char* pPropertyName, float* pFloatVar,
                                  CCBReader* pCCBReader) override;
    // Colours arrive as a pointer too, so a colour and its variance can come in one call.
    void onHandlePropTypeColor4FVar(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                    ccColor4F* pCCColor4FVar, CCBReader* pCCBReader) override;
    void onHandlePropTypeBlendFunc(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                   ccBlendFunc pCCBlendFunc, CCBReader* pCCBReader) override;
    // Texture is one of the settings taken only when the file has it, so the emitter may keep its
    // own.
    void onHandlePropTypeTexture(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                 CCTexture2D* pCCTexture2D, CCBReader* pCCBReader) override;
};

}  // namespace extension
}  // namespace e2d
