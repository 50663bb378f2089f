// Transitions that zoom the scenes: rotate-and-zoom, jump-and-zoom, and the out
// scene shrinking while the in scene grows.
#pragma once

#include "transitions/CCTransition.h"

namespace e2d {

// The out scene spins and shrinks away, the in scene spins and grows back.
class CCTransitionRotoZoom : public CCTransitionScene {
public:
    // Autoreleased; null when init fails.
    static CCTransitionRotoZoom* create(float t, CCScene* scene);
    void onEnter() override;
};

// The out scene shrinks and jumps off to the left, the in scene jumps in and grows.
class CCTransitionJumpZoom : public CCTransitionScene {
public:
    static CCTransitionJumpZoom* create(float t, CCScene* scene);
    void onEnter() override;
};

// The out scene shrinks towards one side while the in scene grows from the other.
class CCTransitionShrinkGrow : public CCTransitionScene, public CCTransitionEaseScene {
public:
    static CCTransitionShrinkGrow* create(float t, CCScene* scene);
    void onEnter() override;
    // EaseOut with rate 2.
    CCActionInterval* easeActionWithAction(CCActionInterval* action) override;
};

}  // namespace e2d
