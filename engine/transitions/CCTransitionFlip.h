// Transitions that flip the screen like a card: horizontally, vertically or at an
// angle, plain or zooming out while the card turns. The orientation picks the way
// round; see each kind for which code it tells apart.
#pragma once

#include "transitions/CCTransition.h"

namespace e2d {

// Turns about the vertical axis; right-over (1) turns the other way from any other code.
class CCTransitionFlipX : public CCTransitionSceneOriented {
public:
    // Autoreleased; null when init fails.
    static CCTransitionFlipX* create(float t, CCScene* s, tOrientation o);
    void onEnter() override;
};

// Turns about the horizontal axis; up-over (0) turns the other way from any other code.
class CCTransitionFlipY : public CCTransitionSceneOriented {
public:
    static CCTransitionFlipY* create(float t, CCScene* s, tOrientation o);
    void onEnter() override;
};

// Turns about a diagonal axis; right-over (1) as for FlipX.
class CCTransitionFlipAngular : public CCTransitionSceneOriented {
public:
    static CCTransitionFlipAngular* create(float t, CCScene* s, tOrientation o);
    void onEnter() override;
};

// FlipX, the scenes shrinking to half size at the turn.
class CCTransitionZoomFlipX : public CCTransitionSceneOriented {
public:
    static CCTransitionZoomFlipX* create(float t, CCScene* s, tOrientation o);
    void onEnter() override;
};

// FlipY, zooming.
class CCTransitionZoomFlipY : public CCTransitionSceneOriented {
public:
    static CCTransitionZoomFlipY* create(float t, CCScene* s, tOrientation o);
    void onEnter() override;
};

// FlipAngular, zooming.
class CCTransitionZoomFlipAngular : public CCTransitionSceneOriented {
public:
    static CCTransitionZoomFlipAngular* create(float t, CCScene* s, tOrientation o);
    void onEnter() override;
};

}  // namespace e2d
