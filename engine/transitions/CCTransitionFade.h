// Transitions through a colour layer: a fade out to a colour and back in, and a
// cross-fade between images of the two scenes.
#pragma once

#include "base/ccTypes.h"
#include "transitions/CCTransition.h"

namespace e2d {

// The window fades to a colour over the first half and from it over the second;
// the scenes swap at the middle.
class CCTransitionFade : public CCTransitionScene {
public:
    CCTransitionFade();

    // Autoreleased; null when init fails.
    static CCTransitionFade* create(float duration, CCScene* scene, const ccColor3B& color);
    // Through black.
    static CCTransitionFade* create(float duration, CCScene* scene);
    // The colour is kept with alpha 0: the layer starts transparent.
    virtual bool initWithDuration(float t, CCScene* scene, const ccColor3B& color);
    bool initWithDuration(float t, CCScene* scene) override;

    void onEnter() override;
    // Removes the colour layer (without cleanup) after the base exit.
    void onExit() override;

    const ccColor4B& getColor() const { return m_tColor; }

protected:
    ccColor4B m_tColor;
};

// The out scene's image fades away over the in scene's image. When the images
// cannot be made, the transition finishes at once.
class CCTransitionCrossFade : public CCTransitionScene {
public:
    static CCTransitionCrossFade* create(float t, CCScene* scene);
    // Draws nothing: only the two images are seen.
    void draw() override;
    void onEnter() override;
    // Removes the image layer (without cleanup), then the base exit.
    void onExit() override;
};

}  // namespace e2d
