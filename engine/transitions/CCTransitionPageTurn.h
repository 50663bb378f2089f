// CCTransitionPageTurn: the out scene curls away like a page over the in scene,
// or, backwards, the in scene's page is laid down over the out scene.
#pragma once

#include "base/CCGeometry.h"
#include "transitions/CCTransition.h"

namespace e2d {

class CCTransitionPageTurn : public CCTransitionScene {
public:
    CCTransitionPageTurn() : m_bBack(false) {}

    // Autoreleased; null when init fails.
    static CCTransitionPageTurn* create(float t, CCScene* scene, bool backwards);
    // Keeps the direction first: the base init asks sceneOrder, which reads it.
    virtual bool initWithDuration(float t, CCScene* scene, bool backwards);
    using CCTransitionScene::initWithDuration;

    // The page curl over the grid for the duration, reversed when turning
    // backwards (autoreleased).
    CCActionInterval* actionWithSize(const CCSize& vector);
    // In scene on top when turning backwards.
    void sceneOrder() override;
    void onEnter() override;

    bool isBack() const { return m_bBack; }

protected:
    bool m_bBack;
};

}  // namespace e2d
