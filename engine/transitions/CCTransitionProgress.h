// Progress transitions: one scene is captured into a render texture and shown
// through a progress timer whose percentage runs from one value to another, so
// that the captured scene is swept away (or grows in) radially or as a bar.
#pragma once

#include "transitions/CCTransition.h"

namespace e2d {

class CCRenderTexture;

// Tag of the animated node the progress transitions add as their child.
constexpr int kCCSceneRadial = 0xC001;

class CCTransitionProgress : public CCTransitionScene {
public:
    CCTransitionProgress();

    // Autoreleased; null when init fails.
    static CCTransitionProgress* create(float t, CCScene* scene);

    // The node to animate over the captured scene (autoreleased); null here, so
    // the plain transition only waits out its duration before handing over.
    virtual CCNode* progressTimerNodeWithRenderTexture(CCRenderTexture* texture);
    // Chooses from, to and the scene captured: the out scene, 100 to 0 here.
    virtual void setupTransition();
    // In scene on top: false.
    void sceneOrder() override;
    // Captures the scene and starts the node; without a render texture the
    // transition finishes at once.
    void onEnter() override;
    // Removes the animated node with cleanup, then the base exit.
    void onExit() override;

protected:
    float m_fTo;
    float m_fFrom;
    CCScene* m_pSceneToBeModified;  // not retained: one of the two scenes
};

// A pie sweeping the out scene away counter-clockwise about the centre.
class CCTransitionProgressRadialCCW : public CCTransitionProgress {
public:
    static CCTransitionProgressRadialCCW* create(float t, CCScene* scene);
    CCNode* progressTimerNodeWithRenderTexture(CCRenderTexture* texture) override;
};

// The same, clockwise.
class CCTransitionProgressRadialCW : public CCTransitionProgress {
public:
    static CCTransitionProgressRadialCW* create(float t, CCScene* scene);
    CCNode* progressTimerNodeWithRenderTexture(CCRenderTexture* texture) override;
};

// A bar wiping the out scene towards the right edge.
class CCTransitionProgressHorizontal : public CCTransitionProgress {
public:
    static CCTransitionProgressHorizontal* create(float t, CCScene* scene);
    CCNode* progressTimerNodeWithRenderTexture(CCRenderTexture* texture) override;
};

// A bar wiping the out scene towards the bottom edge.
class CCTransitionProgressVertical : public CCTransitionProgress {
public:
    static CCTransitionProgressVertical* create(float t, CCScene* scene);
    CCNode* progressTimerNodeWithRenderTexture(CCRenderTexture* texture) override;
};

// The captured in scene grows from the centre over the out scene.
class CCTransitionProgressInOut : public CCTransitionProgress {
public:
    static CCTransitionProgressInOut* create(float t, CCScene* scene);
    CCNode* progressTimerNodeWithRenderTexture(CCRenderTexture* texture) override;
    // In scene on top: false.
    void sceneOrder() override;
    // The in scene is captured, 0 to 100.
    void setupTransition() override;
};

// The captured out scene shrinks into the centre.
class CCTransitionProgressOutIn : public CCTransitionProgress {
public:
    static CCTransitionProgressOutIn* create(float t, CCScene* scene);
    CCNode* progressTimerNodeWithRenderTexture(CCRenderTexture* texture) override;
};

}  // namespace e2d
