// Transitions through a tiled grid: tiles of the out scene turning off or fading
// in a direction over the in scene, and the window splitting into columns or rows.
#pragma once

#include "base/CCGeometry.h"
#include "transitions/CCTransition.h"

namespace e2d {

// The out scene's tiles turn off in random order, showing the in scene below.
class CCTransitionTurnOffTiles : public CCTransitionScene, public CCTransitionEaseScene {
public:
    static CCTransitionTurnOffTiles* create(float t, CCScene* scene);
    // In scene on top: false.
    void sceneOrder() override;
    void onEnter() override;
    // The action itself.
    CCActionInterval* easeActionWithAction(CCActionInterval* action) override;
};

// The window splits into three columns sliding out, and back in with the in scene.
class CCTransitionSplitCols : public CCTransitionScene, public CCTransitionEaseScene {
public:
    static CCTransitionSplitCols* create(float t, CCScene* scene);
    // The split over half the duration: three columns here (autoreleased).
    virtual CCActionInterval* action();
    void onEnter() override;
    // EaseInOut with rate 3.
    CCActionInterval* easeActionWithAction(CCActionInterval* action) override;
};

// As SplitCols with three rows.
class CCTransitionSplitRows : public CCTransitionSplitCols {
public:
    static CCTransitionSplitRows* create(float t, CCScene* scene);
    CCActionInterval* action() override;
};

// The out scene's tiles fade out from the bottom-left towards the top-right.
class CCTransitionFadeTR : public CCTransitionScene, public CCTransitionEaseScene {
public:
    static CCTransitionFadeTR* create(float t, CCScene* scene);
    // The tile fade over the grid for the duration (autoreleased).
    virtual CCActionInterval* actionWithSize(const CCSize& size);
    // In scene on top: false.
    void sceneOrder() override;
    void onEnter() override;
    // The action itself.
    CCActionInterval* easeActionWithAction(CCActionInterval* action) override;
};

// Towards the bottom-left.
class CCTransitionFadeBL : public CCTransitionFadeTR {
public:
    static CCTransitionFadeBL* create(float t, CCScene* scene);
    CCActionInterval* actionWithSize(const CCSize& size) override;
};

// Upwards.
class CCTransitionFadeUp : public CCTransitionFadeTR {
public:
    static CCTransitionFadeUp* create(float t, CCScene* scene);
    CCActionInterval* actionWithSize(const CCSize& size) override;
};

// Downwards.
class CCTransitionFadeDown : public CCTransitionFadeTR {
public:
    static CCTransitionFadeDown* create(float t, CCScene* scene);
    CCActionInterval* actionWithSize(const CCSize& size) override;
};

// The tile grid of the tiled transitions for a window: 12 rows, and as many
// columns as the window is 12 rows wide (whole, at least 1 and at most 256).
CCSize ccTransitionTileGrid(const CCSize& winSize);

}  // namespace e2d
