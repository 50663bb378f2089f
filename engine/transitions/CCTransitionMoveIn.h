// Transitions that move the in scene in from one side over the still out scene.
#pragma once

#include "transitions/CCTransition.h"

namespace e2d {

// From the left.
class CCTransitionMoveInL : public CCTransitionScene, public CCTransitionEaseScene {
public:
    static CCTransitionMoveInL* create(float t, CCScene* scene);
    // Places the in scene off the window on its side: (-w, 0) here.
    virtual void initScenes();
    // MoveTo (0, 0) over the duration (autoreleased).
    virtual CCActionInterval* action();
    // EaseOut with rate 2.
    CCActionInterval* easeActionWithAction(CCActionInterval* action) override;
    void onEnter() override;
};

// From the right: (w, 0).
class CCTransitionMoveInR : public CCTransitionMoveInL {
public:
    static CCTransitionMoveInR* create(float t, CCScene* scene);
    void initScenes() override;
};

// From the top: (0, h).
class CCTransitionMoveInT : public CCTransitionMoveInL {
public:
    static CCTransitionMoveInT* create(float t, CCScene* scene);
    void initScenes() override;
};

// From the bottom: (0, -h).
class CCTransitionMoveInB : public CCTransitionMoveInL {
public:
    static CCTransitionMoveInB* create(float t, CCScene* scene);
    void initScenes() override;
};

}  // namespace e2d
