// Transitions that slide both scenes together: the in scene pushes the out scene
// off the window on the opposite side.
#pragma once

#include "transitions/CCTransition.h"

namespace e2d {

// From the left; the out scene is drawn over the in scene.
class CCTransitionSlideInL : public CCTransitionScene, public CCTransitionEaseScene {
public:
    static CCTransitionSlideInL* create(float t, CCScene* scene);
    // In scene on top: false.
    void sceneOrder() override;
    // Places the in scene at its start, beside the window.
    virtual void initScenes();
    // MoveBy the start's opposite over the duration (autoreleased; one per scene).
    virtual CCActionInterval* action();
    // EaseOut with rate 2.
    CCActionInterval* easeActionWithAction(CCActionInterval* action) override;
    void onEnter() override;

protected:
    // Where the in scene starts: (-(w - 0.5), 0) here. The half point keeps the
    // two scenes' edges overlapping.
    virtual CCPoint slideStart();
};

// From the right; the in scene is drawn on top.
class CCTransitionSlideInR : public CCTransitionSlideInL {
public:
    static CCTransitionSlideInR* create(float t, CCScene* scene);
    void sceneOrder() override;

protected:
    CCPoint slideStart() override;
};

// From the top; the out scene is drawn on top.
class CCTransitionSlideInT : public CCTransitionSlideInL {
public:
    static CCTransitionSlideInT* create(float t, CCScene* scene);
    void sceneOrder() override;

protected:
    CCPoint slideStart() override;
};

// From the bottom; the in scene is drawn on top.
class CCTransitionSlideInB : public CCTransitionSlideInL {
public:
    static CCTransitionSlideInB* create(float t, CCScene* scene);
    void sceneOrder() override;

protected:
    CCPoint slideStart() override;
};

}  // namespace e2d
