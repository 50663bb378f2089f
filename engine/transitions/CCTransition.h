// CCTransitionScene: a scene the director runs between two others. It holds the
// incoming and the outgoing scene, animates them for a duration with touch
// dispatch off, and then hands the incoming scene to the director.
#pragma once

#include "nodes/CCScene.h"
#include "sprites/ccCreate.h"

namespace e2d {

class CCActionInterval;
class CCFiniteTimeAction;

// Which way an oriented transition turns. Any integer code may arrive from the
// scripts: each kind tells its own first case from every other value.
enum tOrientation : int {
    kCCTransitionOrientationLeftOver = 0,
    kCCTransitionOrientationRightOver = 1,
    kCCTransitionOrientationUpOver = 0,
    kCCTransitionOrientationDownOver = 1,
};

// Tag of the colour layer the fade and cross-fade add as their child.
constexpr int kSceneFade = static_cast<int>(0xFADEFADEu);
// Tag of the actions a transition runs on its in and out scenes, so that they can
// be told from the scenes' own actions.
constexpr int kSceneTransitionAction = static_cast<int>(0xFADE5CE0u);

class CCAction;
class CCNode;
// Runs a transition's action on one of its scenes, tagged kSceneTransitionAction.
void ccRunTransitionAction(CCNode* pScene, CCAction* pAction);

// Kinds that ease their main action.
class CCTransitionEaseScene {
public:
    virtual ~CCTransitionEaseScene() {}
    // The action to run in place of the given one (autoreleased).
    virtual CCActionInterval* easeActionWithAction(CCActionInterval* action) = 0;
};

class CCTransitionScene : public CCScene {
public:
    CCTransitionScene();
    // Releases both scenes.
    ~CCTransitionScene() override;

    // Autoreleased; null when init fails. The plain transition animates nothing:
    // it hands over when its duration has passed.
    static CCTransitionScene* create(float t, CCScene* scene);
    // Fails for a null scene and for the scene already running (it cannot leave
    // and enter at once). The out scene is the running one, or a new empty scene.
    virtual bool initWithDuration(float t, CCScene* scene);
    // The draw order: the base draws the in scene over the out scene.
    virtual void sceneOrder();

    // Both scenes in draw order (the fade layers come after, as children).
    void draw() override;
    // Touch dispatch off; the out scene starts leaving, the in scene enters. A
    // plain transition starts waiting out its duration.
    void onEnter() override;
    // Touch dispatch on; the out scene leaves, the in scene has arrived. A
    // transition put aside before its hand-over takes the in scene away too.
    void onExit() override;
    // Cleans the out scene too when the director asked for cleanup; before the
    // hand-over, the in scene as well, and the out scene when the transition
    // replaced it (a pushed one keeps it on the stack).
    void cleanup() override;
    bool isTransitionScene() const override { return true; }

    // Both scenes untransformed, the in scene shown, the out scene hidden; the
    // director gets the in scene at the next scheduler pass.
    void finish();
    // Shows the in scene, hides the out scene.
    void hideOutShowIn();

    CCScene* getInScene() const { return m_pInScene; }
    CCScene* getOutScene() const { return m_pOutScene; }
    float getDuration() const { return m_fDuration; }
    bool isInSceneOnTop() const { return m_bIsInSceneOnTop; }

protected:
    // Drawn besides the children: both scenes.
    void appendDrawnNodes(std::vector<const CCNode*>& out) const override {
        if (m_pInScene) out.push_back(m_pInScene);
        if (m_pOutScene) out.push_back(m_pOutScene);
    }

    // Unschedules itself and makes the director run the in scene.
    void setNewScene(float dt);
    // Autoreleased actions that call finish and hideOutShowIn on this transition.
    CCFiniteTimeAction* finishAction();
    CCFiniteTimeAction* hideOutShowInAction();
    // Runs finish on this transition once the duration has passed.
    void finishAfterDuration();

    CCScene* m_pInScene;   // retained
    CCScene* m_pOutScene;  // retained
    float m_fDuration;
    bool m_bIsInSceneOnTop;
    bool m_bIsSendCleanupToScene;
    bool m_bPlain;             // made by a create of the base classes: no kind drives it
    bool m_bHandedOver;        // the director was given the in scene
    bool m_bEnteredByReplace;  // the director replaced the out scene with this one
};

// The create of the kinds made from a duration and a scene.
template <class T>
T* ccCreateTransition(float t, CCScene* scene) {
    return ccCreateWith<T>([&](T* p) { return p->initWithDuration(t, scene); });
}

class CCTransitionSceneOriented : public CCTransitionScene {
public:
    CCTransitionSceneOriented() : m_eOrientation(kCCTransitionOrientationLeftOver) {}

    // Autoreleased; null when init fails. Plain, as CCTransitionScene's create.
    static CCTransitionSceneOriented* create(float t, CCScene* scene, tOrientation orientation);
    // The base init, then the orientation is kept.
    virtual bool initWithDuration(float t, CCScene* scene, tOrientation orientation);
    using CCTransitionScene::initWithDuration;

    tOrientation getOrientation() const { return m_eOrientation; }

protected:
    tOrientation m_eOrientation;
};

// The create of the oriented kinds.
template <class T>
T* ccCreateOrientedTransition(float t, CCScene* scene, tOrientation orientation) {
    return ccCreateWith<T>([&](T* p) { return p->initWithDuration(t, scene, orientation); });
}

}  // namespace e2d
